#!/usr/bin/env bash
# Installs the build as a desktop would get it and checks the result.
#
#   install_test.sh <check> <cmake> <cpack> <build folder> <portable folder> <version> <executable>...
#
#   tree      `cmake --install` into a temporary prefix: the program folder, the launchers, the desktop entry,
#             the icons and the AppStream metadata, their modes, both validators, and the installed launcher
#             starting the program, which finds its catalogue beside the real executable
#   package   `cpack -G DEB`: the package's fields and dependencies, and its files the same as the install tree
#   settings  the installed program in a program folder it cannot write: its settings go to the configuration
#             folder, seeded from the file beside the executable, and are read from there at the next start
#
# <executable>... are the programs the build installs (brackora, and brackora-check when it is built).
# Exit 77 (skipped) when a tool the check needs is missing. Run after a full build: the portable folder's data
# is made by build steps.
set -uo pipefail

if (($# < 7)); then
    echo "usage: $0 tree|package|settings <cmake> <cpack> <build folder> <portable folder> <version> <executable>..." >&2
    exit 2
fi
# A run that hangs must still remove its temporary prefix: the test runner's own time limit kills it outright.
if [[ -z ${BRACKORA_INSTALL_WATCHED:-} ]]; then
    limit=50
    [[ $1 == package ]] && limit=280
    BRACKORA_INSTALL_WATCHED=1 exec timeout "$limit" bash "$0" "$@"
fi
readonly CHECK=$1 CMAKE=$2 CPACK=$3 BUILD=$4 DIST=$5 VERSION=$6
shift 6
readonly EXECUTABLES=("$@")
readonly APP_ID=io.github.brackora.Brackora
readonly ICON_SIZES=(16 32 48 64 128 256)
# The program's start and stop take well under a second; this is for a loaded machine.
readonly RUN_TIMEOUT=20

log() { printf '%s: %s\n' "$CHECK" "$*"; }
fail() {
    printf '%s: FAIL: %s\n' "$CHECK" "$*" >&2
    exit 1
}
skip() {
    log "SKIP: $*"
    exit 77
}
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
    done
}

[[ -x $DIST/brackora ]] || fail "$DIST/brackora is missing: the install needs a full build"

TMP=$(mktemp -d) || exit 1
cleanup() {
    # The settings check takes write permission away; removal needs it back.
    chmod -R u+w -- "$TMP" 2>/dev/null
    rm -rf -- "$TMP"
}
trap cleanup EXIT

# Installs into prefix $1, with the output kept for a failure.
install_into() {
    "$CMAKE" --install "$BUILD" --prefix "$1" >"$TMP/install.log" 2>&1 || {
        cat "$TMP/install.log" >&2
        fail "cmake --install into $1 failed"
    }
}

# Starts the installed launcher $1 headless under its own HOME and configuration folder and waits for it to
# quit on the ready signal; any further arguments go before it (a wrapper such as setpriv).
run_program() {
    local launcher=$1
    shift
    mkdir -p "$TMP/home" "$TMP/config" "$TMP/runtime" && chmod 0700 "$TMP/runtime"
    env HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/config" XDG_RUNTIME_DIR="$TMP/runtime" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen BRACKORA_QUIT_WHEN_READY=1 \
        timeout "$RUN_TIMEOUT" "$@" "$launcher" >"$TMP/run.log" 2>&1
    local status=$?
    if ((status == 124)); then
        cat "$TMP/run.log" >&2
        fail "$launcher did not quit within $RUN_TIMEOUT s (a message box waiting for an answer?)"
    fi
    ((status == 0)) || {
        cat "$TMP/run.log" >&2
        fail "$launcher exited with $status"
    }
}

# "mode size path" for every entry below folder $1 (size - for all but regular files, links with their target).
tree_listing() {
    (cd "$1" && find . -mindepth 1 \( -type f -printf '%M %s %P\n' \) -o \( -type l -printf '%M - %P -> %l\n' \) \
        -o -printf '%M - %P\n') | LC_ALL=C sort
}

check_tree() {
    need desktop-file-validate appstreamcli
    local prefix=$TMP/prefix
    local program=$prefix/lib/brackora
    # A save of the settings cut short leaves such a file beside them; like the settings, it is never installed.
    local stray
    stray=$(mktemp "$DIST/brackora.ini.XXXXXX") || fail "cannot write into $DIST"
    install_into "$prefix"
    rm -f -- "$stray"

    # The program folder: the executables and exactly the portable folder's data folders and licence texts.
    local name
    for name in "${EXECUTABLES[@]}"; do
        [[ -f $program/$name && -x $program/$name ]] || fail "lib/brackora/$name is missing or not executable"
        [[ $(readlink "$prefix/bin/$name") == "../lib/brackora/$name" ]] ||
            fail "bin/$name is not the link ../lib/brackora/$name"
        [[ -x $prefix/bin/$name ]] || fail "bin/$name does not lead to the executable"
    done
    [[ -f $program/license.EN.txt && -f $program/license.CS.txt ]] || fail "the licence texts are missing"
    local expected actual
    expected=$(cd "$DIST" && find . -mindepth 2 -type f -printf '%P\n' && find . -maxdepth 1 -name 'license.*.txt' -printf '%P\n')
    actual=$(cd "$program" && find . -type f -printf '%P\n' | grep -vxF -f <(printf '%s\n' "${EXECUTABLES[@]}"))
    diff <(LC_ALL=C sort <<<"$expected") <(LC_ALL=C sort <<<"$actual") >"$TMP/data.diff" || {
        cat "$TMP/data.diff" >&2
        fail "lib/brackora does not hold exactly the portable folder's data (< portable folder, > installed)"
    }
    [[ -z $(find "$prefix" -name 'brackora.ini*') ]] || fail "a settings file was installed"

    local desktop=$prefix/share/applications/$APP_ID.desktop
    local metainfo=$prefix/share/metainfo/$APP_ID.metainfo.xml
    local icons=$prefix/share/icons/hicolor
    [[ -f $desktop ]] || fail "the desktop entry is missing"
    [[ -f $metainfo ]] || fail "the AppStream metadata is missing"
    [[ -f $icons/scalable/apps/$APP_ID.svg ]] || fail "the SVG icon is missing"
    local size
    for size in "${ICON_SIZES[@]}"; do
        local png=$icons/${size}x${size}/apps/$APP_ID.png
        [[ -f $png ]] || fail "the ${size}x$size icon is missing"
        # The PNG header: the signature, then the IHDR chunk with the width and height as 32-bit numbers.
        [[ $(od -An -tu1 -j0 -N8 "$png" | xargs) == "137 80 78 71 13 10 26 10" ]] || fail "$png is no PNG picture"
        [[ $(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs) == "$size $size" ]] ||
            fail "$png is not $size x $size pixels"
    done

    # Modes: folders and executables 0755, every other file 0644, whatever the umask of the build.
    local odd
    odd=$(cd "$prefix" && find . -mindepth 1 ! -type l -printf '%m %y %P\n' | awk -v executables="${EXECUTABLES[*]}" '
        BEGIN { n = split(executables, e, " "); for (i = 1; i <= n; i++) program["lib/brackora/" e[i]] = 1 }
        {
            path = substr($0, length($1) + length($2) + 3)
            if ($2 != "d" && $2 != "f") { print; next }
            if ($1 != (($2 == "d" || path in program) ? "755" : "644")) print
        }')
    [[ -z $odd ]] || fail "unexpected modes or file types: $odd"

    # What the validators cannot know: the entry names an icon and a launcher that are installed, and the
    # metadata names this entry, this version and every launcher.
    [[ $(sed -n 's/^Icon=//p' "$desktop") == "$APP_ID" ]] || fail "the desktop entry's Icon is not $APP_ID"
    [[ -e $prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop") ]] || fail "the desktop entry's Exec is not installed"
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "the metadata's launchable is not $APP_ID.desktop"
    [[ $(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1) == "<release version=\"$VERSION\"" ]] ||
        fail "the metadata's newest release is not $VERSION"
    for name in "${EXECUTABLES[@]}"; do
        grep -q "<binary>$name</binary>" "$metainfo" || fail "the metadata does not provide $name"
    done

    # desktop-file-validate reports errors and warnings with a non-zero status and hints with zero; a clean
    # entry has neither.
    desktop-file-validate "$desktop" >"$TMP/validate.log" 2>&1
    local status=$?
    [[ $status == 0 && ! -s $TMP/validate.log ]] || {
        cat "$TMP/validate.log" >&2
        fail "desktop-file-validate did not pass"
    }
    appstreamcli validate --no-net "$metainfo" >"$TMP/validate.log" 2>&1 || {
        cat "$TMP/validate.log" >&2
        fail "appstreamcli validate did not pass"
    }

    # The launcher in bin/ must lead the program to its real folder: a stored favourite naming no entry is
    # dropped at the close only when the catalogue beside the executable loaded.
    printf '[Settings]\r\nLanguage=EN\r\n\r\n[Favorites.EN]\r\n0=no\\such\\1\\1-EN-no-such\r\n' >"$program/brackora.ini"
    run_program "$prefix/bin/brackora"
    [[ ! -e $prefix/bin/brackora.ini ]] || fail "the program took bin/ for its folder"
    grep -q '^\[Main\]' "$program/brackora.ini" || fail "the program did not store its settings beside the executable"
    ! grep -q 'Favorites.EN' "$program/brackora.ini" || fail "the program did not load the catalogue beside the executable"
    log "PASS"
}

check_package() {
    # CPack finds the executables for dpkg-shlibdeps with file.
    need dpkg-deb dpkg-shlibdeps file
    "$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/package" >"$TMP/cpack.log" 2>&1 || {
        cat "$TMP/cpack.log" >&2
        # The build cpack runs first keeps its output apart, in a folder removed with this run's.
        find "$TMP/package" -name PreinstallOutput.log -exec tail -n 30 {} + >&2
        fail "cpack -G DEB failed"
    }
    local debs=("$TMP"/package/*.deb)
    if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
        fail "cpack made no single .deb: ${debs[*]}"
    fi
    local deb=${debs[0]}
    [[ $(basename "$deb") == brackora_${VERSION}_$(dpkg --print-architecture).deb ]] || fail "unexpected name $deb"

    dpkg-deb -I "$deb" >"$TMP/info.log" || fail "dpkg-deb -I cannot read $deb"
    field() { dpkg-deb --field "$deb" "$1"; }
    [[ $(field Package) == brackora && $(field Version) == "$VERSION" ]] || fail "wrong package name or version"
    [[ -n $(field Maintainer) && -n $(field Section) && -n $(field Description) ]] ||
        fail "Maintainer, Section or Description is empty"
    # The package names of a relation field, one a line, without their versions.
    names() { field "$1" | sed -E 's/[,|]/\n/g' | sed -E 's/^ *//; s/[ (].*//'; }
    local dep
    # From the libraries the executables link, as dpkg-shlibdeps finds them.
    for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
        names Depends | grep -qxF "$dep" || fail "Depends lacks $dep: $(field Depends)"
    done
    for dep in qt6-translations-l10n xdg-utils; do
        names Recommends | grep -qxF "$dep" || fail "Recommends lacks $dep: $(field Recommends)"
    done

    # The package's files are the install tree under /usr, owned by root, with the same modes and sizes.
    install_into "$TMP/root/usr"
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --quoting-style=literal >"$TMP/contents.log" ||
        fail "dpkg-deb cannot list $deb"
    local owners
    owners=$(awk '$2 != "root/root"' "$TMP/contents.log")
    [[ -z $owners ]] || fail "entries not owned by root: $owners"
    # tar: "mode owner size date time ./path[/][ -> target]"
    sed -E -e 's|^(\S+) \S+ +([0-9]+) \S+ \S+ \./(.*)$|\1 \2 \3|' -e '/^\S+ \S+ $/d' -e 's|/$||' \
        -e 's|^([dl]\S*) [0-9]+ |\1 - |' "$TMP/contents.log" | LC_ALL=C sort >"$TMP/package.list"
    tree_listing "$TMP/root" >"$TMP/tree.list"
    diff "$TMP/tree.list" "$TMP/package.list" >"$TMP/contents.diff" || {
        head -n 40 "$TMP/contents.diff" >&2
        fail "the package's files differ from the install tree (< tree, > package)"
    }
    log "PASS"
}

check_settings() {
    local prefix=$TMP/prefix
    local program=$prefix/lib/brackora
    install_into "$prefix"
    printf '[Settings]\r\nLanguage=EN\r\n\r\n[Carried]\r\nFrom=portable\r\n' >"$program/brackora.ini"
    chmod -R a-w "$program"
    # Root writes through permission bits: without CAP_DAC_OVERRIDE the program meets them as a person does.
    local wrapper=()
    if (($(id -u) == 0)); then
        need setpriv
        wrapper=(setpriv --bounding-set "-dac_override,-dac_read_search" --)
    fi
    if "${wrapper[@]}" touch "$program/probe" 2>/dev/null; then
        rm -f -- "$program/probe"
        skip "the program folder stays writable here"
    fi
    local before
    before=$(tree_listing "$program"; md5sum "$program/brackora.ini")

    run_program "$prefix/bin/brackora" "${wrapper[@]}"
    [[ $(tree_listing "$program"; md5sum "$program/brackora.ini") == "$before" ]] ||
        fail "the program changed its read-only folder"
    local files
    mapfile -t files < <(find "$TMP/config" -name brackora.ini)
    ((${#files[@]} == 1)) || fail "no single brackora.ini in the configuration folder: ${files[*]}"
    local config=${files[0]}
    grep -q '^\[Carried\]' "$config" || fail "the configuration file did not start from the one beside the executable"
    grep -q '^\[Main\]' "$config" || fail "the program did not store its settings in $config"

    # The next start reads the configuration file: the language chosen there is the one kept.
    sed -i 's/^Language=.*/Language=CS\r/' "$config"
    run_program "$prefix/bin/brackora" "${wrapper[@]}"
    grep -q '^Language=CS' "$config" || fail "the next start did not read $config"
    grep -q '^\[Carried\]' "$config" || fail "the next start lost what $config held"
    log "PASS"
}

case "$CHECK" in
tree) check_tree ;;
package) check_package ;;
settings) check_settings ;;
*) fail "unknown check $CHECK" ;;
esac
