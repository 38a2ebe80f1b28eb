#!/usr/bin/env bash
# Installs the build as a desktop would get it and checks the result.
#
#   install_test.sh <check> <cmake> <cpack> <build folder> <portable folder> <version> <package version>
#                   <executable>...
#
#   tree      `cmake --install` into a temporary prefix: the program folder with its links to the data folder,
#             the launchers, the desktop entry, the icons, the AppStream metadata, the manual pages and the
#             Debian documentation, their modes, both validators, and the installed launcher starting the
#             program, which finds its catalogue through the links beside the real executable
#   package   `cpack -G DEB`: the two packages' fields and dependencies, what each holds, their files together
#             the same as the stripped install tree, and lintian (when installed) with no error or warning
#   settings  the installed program in a program folder it cannot write: its settings go to the configuration
#             folder, seeded from the file beside the executable, and are read from there at the next start
#
# <version> is the project's, <package version> the Debian packages' (the version and the Debian revision).
# <executable>... are the programs the build installs (brackora, and brackora-check when it is built).
# Exit 77 (skipped) when a tool the check needs is missing. Run after a full build: the portable folder's data
# is made by build steps.
set -uo pipefail

if (($# < 8)); then
    echo "usage: $0 tree|package|settings <cmake> <cpack> <build folder> <portable folder> <version>" \
        "<package version> <executable>..." >&2
    exit 2
fi
# A run that hangs must still remove its temporary prefix: the test runner's own time limit kills it outright.
if [[ -z ${BRACKORA_INSTALL_WATCHED:-} ]]; then
    limit=50
    [[ $1 == package ]] && limit=110
    BRACKORA_INSTALL_WATCHED=1 exec timeout "$limit" bash "$0" "$@"
fi
readonly CHECK=$1 CMAKE=$2 CPACK=$3 BUILD=$4 DIST=$5 VERSION=$6 PACKAGE_VERSION=$7
shift 7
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

# The checks write and remove a few hundred megabytes in some ten thousand files (the install trees, CPack's
# staging folders, lintian's unpacked packages): on a virtual disk shared with builds, that alone took half a
# minute. They go to the memory file system when it has room to spare, unless TMPDIR names a place.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]] &&
    (($(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1) > 2 * 1024 * 1024)); then
    export TMPDIR=/dev/shm
fi
TMP=$(mktemp -d) || exit 1
# cpack and lintian keep their own temporary files beside this run's.
export TMPDIR=$TMP
cleanup() {
    [[ -n ${LINTIAN_PID:-} ]] && kill "$LINTIAN_PID" 2>/dev/null && wait "$LINTIAN_PID" 2>/dev/null
    # The settings check takes write permission away; removal needs it back.
    chmod -R u+w -- "$TMP" 2>/dev/null
    rm -rf -- "$TMP"
}
trap cleanup EXIT

# Installs into prefix $1, with the output kept for a failure; further arguments go to cmake --install.
install_into() {
    local prefix=$1
    shift
    "$CMAKE" --install "$BUILD" --prefix "$prefix" "$@" >"$TMP/install.log" 2>&1 || {
        cat "$TMP/install.log" >&2
        fail "cmake --install into $prefix failed"
    }
}

# The names the portable folder's data goes by, one a line: its folders and its licence texts.
data_names() {
    (cd "$DIST" && find . -mindepth 1 -maxdepth 1 \( -type d -o -name 'license.*.txt' \) -printf '%P\n') | LC_ALL=C sort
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

    # The data folder: exactly the portable folder's data folders and licence texts.
    local data=$prefix/share/brackora
    local expected actual
    expected=$(cd "$DIST" && find . -mindepth 2 -type f -printf '%P\n' && find . -maxdepth 1 -name 'license.*.txt' -printf '%P\n')
    actual=$(cd "$data" && find . -type f -printf '%P\n')
    diff <(LC_ALL=C sort <<<"$expected") <(LC_ALL=C sort <<<"$actual") >"$TMP/data.diff" || {
        cat "$TMP/data.diff" >&2
        fail "share/brackora does not hold exactly the portable folder's data (< portable folder, > installed)"
    }
    [[ -z $(find "$data" -type l) ]] || fail "share/brackora holds links: $(find "$data" -type l)"
    # The program folder: the executables, and for each data folder and licence text a relative link to its
    # copy in share/brackora, so the program finds them beside its executable at any prefix.
    local name
    for name in "${EXECUTABLES[@]}"; do
        [[ -f $program/$name && ! -L $program/$name && -x $program/$name ]] ||
            fail "lib/brackora/$name is missing or not executable"
        [[ $(readlink "$prefix/bin/$name") == "../lib/brackora/$name" ]] ||
            fail "bin/$name is not the link ../lib/brackora/$name"
        [[ -x $prefix/bin/$name ]] || fail "bin/$name does not lead to the executable"
    done
    [[ $(data_names) == *license.EN.txt* && $(data_names) == *license.CS.txt* ]] || fail "the licence texts are missing"
    while read -r name; do
        [[ $(readlink "$program/$name") == "../../share/brackora/$name" ]] ||
            fail "lib/brackora/$name is not the link ../../share/brackora/$name"
        [[ -e $program/$name ]] || fail "lib/brackora/$name leads nowhere"
    done < <(data_names)
    diff <({ data_names && printf '%s\n' "${EXECUTABLES[@]}"; } | LC_ALL=C sort) \
        <(cd "$program" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort) >"$TMP/program.diff" || {
        cat "$TMP/program.diff" >&2
        fail "lib/brackora holds other entries than the executables and the links (< expected, > installed)"
    }
    [[ -z $(find "$prefix" -name 'brackora.ini*') ]] || fail "a settings file was installed"

    # What Debian wants of every package: the manual pages and each package's copyright and changelog,
    # compressed without a name or time stamp (gzip -n leaves bytes 4 to 7 of the header zero).
    local page doc
    for name in "${EXECUTABLES[@]}"; do
        page=$prefix/share/man/man1/$name.1.gz
        [[ -f $page ]] || fail "the manual page of $name is missing"
        gzip -dc "$page" | grep -q "^\.TH ${name^^}\b.*\"Brackora $VERSION\"" ||
            fail "the manual page of $name has no .TH line of version $VERSION"
    done
    for doc in brackora brackora-data; do
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
            "$prefix/share/doc/$doc/copyright" || fail "share/doc/$doc/copyright is missing or not machine-readable"
        [[ $(gzip -dc "$prefix/share/doc/$doc/changelog.Debian.gz" | head -n 1) == "brackora ($PACKAGE_VERSION) "* ]] ||
            fail "share/doc/$doc/changelog.Debian.gz does not begin with version $PACKAGE_VERSION"
    done
    for page in "$prefix"/share/man/man1/*.gz "$prefix"/share/doc/*/changelog.Debian.gz; do
        [[ $(od -An -tu1 -j4 -N4 "$page" | xargs) == "0 0 0 0" ]] || fail "$page was compressed with its time stamp"
    done
    # The licence the program shows is the one the copyright file declares.
    local licence
    licence=$(tail -n +4 "$data/license.EN.txt" | tr -s ' \n' ' ')
    [[ $(sed -n '/^License:/,/^Comment:/p' "$prefix/share/doc/brackora/copyright" | sed '1d;$d;s/^ \.\?//' |
        tr -s ' \n' ' ') == *"${licence# }"* ]] || fail "the copyright file's licence is not the one of license.EN.txt"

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
    local arch
    arch=$(dpkg --print-architecture)
    local program=$TMP/package/brackora_${PACKAGE_VERSION}_$arch.deb
    local data=$TMP/package/brackora-data_${PACKAGE_VERSION}_all.deb
    local debs=("$TMP"/package/*.deb)
    [[ ${#debs[@]} == 2 && -f $program && -f $data ]] ||
        fail "cpack did not make $(basename "$program") and $(basename "$data") alone: ${debs[*]}"
    # What an admin checks before trusting a package; it reads both packages whole, so it runs while the rest
    # is checked. Lintian warns when run as root (it never needs to be). The check for embedded JavaScript
    # libraries matches a hundred name patterns against each of the thousands of catalogue files, a third of
    # lintian's time, and these packages hold no JavaScript.
    local linted=0
    if command -v lintian >/dev/null 2>&1; then
        linted=1
        lintian --allow-root --fail-on error,warning --dont-check-part languages/javascript/embedded \
            "$program" "$data" >"$TMP/lintian.log" 2>&1 &
        LINTIAN_PID=$!
    fi

    local deb
    for deb in "$program" "$data"; do
        dpkg-deb -I "$deb" >"$TMP/info.log" || fail "dpkg-deb -I cannot read $deb"
        [[ -n $(dpkg-deb --field "$deb" Maintainer) && -n $(dpkg-deb --field "$deb" Section) &&
            -n $(dpkg-deb --field "$deb" Description) ]] || fail "Maintainer, Section or Description of $deb is empty"
        [[ $(dpkg-deb --field "$deb" Version) == "$PACKAGE_VERSION" ]] || fail "$deb is not of version $PACKAGE_VERSION"
    done
    field() { dpkg-deb --field "$program" "$1"; }
    [[ $(field Package) == brackora && $(field Architecture) == "$arch" ]] ||
        fail "the program's package is not brackora for $arch"
    [[ $(dpkg-deb --field "$data" Package) == brackora-data && $(dpkg-deb --field "$data" Architecture) == all ]] ||
        fail "the data package is not brackora-data for all architectures"
    # The one font the form fields of its PDFs name.
    [[ $(dpkg-deb --field "$data" Depends) == fonts-dejavu-core ]] ||
        fail "the data package depends on '$(dpkg-deb --field "$data" Depends)', not fonts-dejavu-core"
    # The package names of a relation field, one a line, without their versions.
    names() { field "$1" | sed -E 's/[,|]/\n/g' | sed -E 's/^ *//; s/[ (].*//'; }
    local dep
    # From the libraries the executables link, as dpkg-shlibdeps finds them.
    for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libpoppler-qt6-3 libqpdf29; do
        names Depends | grep -qxF "$dep" || fail "Depends lacks $dep: $(field Depends)"
    done
    # The data of exactly this build: another version's catalogue may lack what this program reads.
    field Depends | sed -E 's/, */\n/g' | grep -qxF "brackora-data (= $PACKAGE_VERSION)" ||
        fail "Depends lacks brackora-data (= $PACKAGE_VERSION): $(field Depends)"
    for dep in qt6-translations-l10n xdg-utils; do
        names Recommends | grep -qxF "$dep" || fail "Recommends lacks $dep: $(field Recommends)"
    done

    # The packages' files are the install tree under /usr, stripped as a package's are, owned by root, with
    # the same modes and sizes; the catalogue is in the data package alone, and the data package holds nothing
    # else (no executable, so nothing for CPack's library scan).
    install_into "$TMP/root/usr" --strip
    # The changelog the packages carry (the same files as this tree, below) is of their version.
    local doc
    for doc in brackora brackora-data; do
        [[ $(gzip -dc "$TMP/root/usr/share/doc/$doc/changelog.Debian.gz" | head -n 1) == "brackora ($PACKAGE_VERSION) "* ]] ||
            fail "the changelog of $doc is not of version $PACKAGE_VERSION"
    done
    for deb in "$program" "$data"; do
        dpkg-deb --fsys-tarfile "$deb" | tar -tv --quoting-style=literal >"$TMP/contents.log" ||
            fail "dpkg-deb cannot list $deb"
        local owners
        owners=$(awk '$2 != "root/root"' "$TMP/contents.log")
        [[ -z $owners ]] || fail "entries of $deb not owned by root: $owners"
        # tar: "mode owner size date time ./path[/][ -> target]"
        sed -E -e 's|^(\S+) \S+ +([0-9]+) \S+ \S+ \./(.*)$|\1 \2 \3|' -e '/^\S+ \S+ $/d' -e 's|/$||' \
            -e 's|^([dl]\S*) [0-9]+ |\1 - |' "$TMP/contents.log" >"$TMP/$(basename "$deb").list"
    done
    local stray
    stray=$(awk '$1 !~ /^d/ && $3 !~ /^usr\/share\/(brackora\/|doc\/brackora-data\/|lintian\/overrides\/brackora-data$)/' \
        "$TMP/$(basename "$data").list")
    [[ -z $stray ]] || fail "the data package holds more than the data: $stray"
    stray=$(awk '$3 ~ /^usr\/share\/brackora(\/|$)/' "$TMP/$(basename "$program").list")
    [[ -z $stray ]] || fail "the program's package holds data: $stray"
    tree_listing "$TMP/root" >"$TMP/tree.list"
    # Folders such as usr/share are in both packages.
    cat "$TMP"/*.deb.list | LC_ALL=C sort -u >"$TMP/package.list"
    diff "$TMP/tree.list" "$TMP/package.list" >"$TMP/contents.diff" || {
        head -n 40 "$TMP/contents.diff" >&2
        fail "the packages' files differ from the install tree (< tree, > packages)"
    }

    if ((linted)); then
        wait "$LINTIAN_PID"
        local status=$?
        LINTIAN_PID=
        if ((status != 0)) || grep -q '^[EW]:' "$TMP/lintian.log"; then
            cat "$TMP/lintian.log" >&2
            fail "lintian found errors or warnings (exit $status)"
        fi
    else
        log "lintian is not installed: the packages were not linted"
    fi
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
