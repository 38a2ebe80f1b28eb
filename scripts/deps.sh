#!/usr/bin/env bash
# Installs the Debian packages Brackora needs, only those that are missing,
# so a machine that already has them pays nothing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev qt6-image-formats-plugins qt6-translations-l10n
    libgl-dev libbenchmark-dev
    libgif-dev libzip-dev zlib1g-dev
    # Reading, filling and saving a template's form fields; the sample generator writes them with qpdf.
    libpoppler-qt6-dev libqpdf-dev
    # The font the fields name; fontconfig finds it and harfbuzz cuts it down for the preview's and the
    # printer's flat copies.
    fonts-dejavu-core libfontconfig-dev libharfbuzz-dev
    # localedef: the tests of writing in an 8-bit locale make one for themselves.
    locales
    # The preview benchmark's reference renderer; the installation checks and the Debian package.
    poppler-utils desktop-file-utils appstream dpkg-dev file
)
# What only the test suite runs: lintian on the Debian packages (tests/install); a real browser that loads
# the exported HTML fragment (tests/browser/test_exportinbrowser).
if [[ "${BRACKORA_WITH_TESTS:-0}" == 1 ]]; then
    packages+=(lintian chromium)
fi
# tests/e2e: an X server, a window manager, the keyboard and mouse, and xdg-open with a MIME type detector.
if [[ "${BRACKORA_WITH_X:-0}" == 1 ]]; then
    packages+=(xvfb xauth xdotool openbox xdg-utils file)
fi
# fuzz/run.sh: clang and its libFuzzer and sanitizer runtimes.
if [[ "${BRACKORA_WITH_FUZZ:-0}" == 1 ]]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
