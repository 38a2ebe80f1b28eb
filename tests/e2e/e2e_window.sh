#!/usr/bin/env bash
# Drives the real program of the portable folder in a real X server, as a person would, and checks what it
# leaves behind: the settings file, the file the desktop was asked to open, the exported fragment and the
# file a row dragged onto a stand-in for a file manager was copied to.
#
#   e2e_window.sh <portable folder> <output folder> <drop target program>
#
# Runs on a fresh copy of the portable folder, under a temporary HOME with its own XDG folders, on an Xvfb
# display of its own with openbox as the window manager. openbox because the window needs an EWMH manager
# that honours the position a program asks for (the settings restore it) and closes on Alt+F4, and openbox
# does both with its stock configuration, no session and no panel; matchbox would maximise every window.
#
# Exit 77 (skipped) when Xvfb, xauth, xdotool, openbox, xdg-utils or a MIME type detector is missing. On a
# failure the screen, the program's output and the files it wrote go to <output folder>/last-failure/.
set -uo pipefail

if (($# != 3)); then
    echo "usage: $0 <portable folder> <output folder> <drop target program>" >&2
    exit 2
fi
# A run that hangs must still end in time to clean up: a test runner that kills it on its own timeout may
# not reach the X server and the window manager it started.
if [[ -z ${BRACKORA_E2E_WATCHED:-} ]]; then
    BRACKORA_E2E_WATCHED=1 exec timeout 100 bash "$0" "$@"
fi
readonly DIST=$1
readonly FAILURE_DIR=$2/last-failure
readonly DROP_TARGET=$3
rm -rf -- "$FAILURE_DIR" # what an earlier run left must not pass for this one's

# Any one condition may take this long on a loaded machine before the run counts as failed.
readonly TIMEOUT=20

log() { printf 'e2e_window: %s\n' "$*"; }

missing=()
for tool in Xvfb xauth xdotool openbox xdg-open xdg-mime; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
# xdg-open's generic mode tells a PDF by one of these.
if ! command -v mimetype >/dev/null 2>&1 && ! command -v file >/dev/null 2>&1; then
    missing+=("file")
fi
if ((${#missing[@]})); then
    log "SKIPPED: not installed: ${missing[*]} (BRACKORA_WITH_X=1 scripts/deps.sh installs them)"
    exit 77
fi

if [[ ! -x $DIST/brackora || ! -f $DIST/EN/templates.xml || ! -f $DIST/CS/templates.xml ]]; then
    log "FAILED: no portable folder with the sample catalogue in $DIST (build the brackora target first)"
    exit 1
fi

# The program resolves its own folder through /proc, so every path it reports is a real path.
T=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/brackora-e2e.XXXXXX")") || exit 1
readonly T
readonly APP=$T/app
readonly INI=$APP/brackora.ini
readonly EXPORT_DIR=$T/export
readonly OPENED=$T/opened.txt
readonly DROPPED=$T/dropped

xvfb_pid=
wm_pid=
app_pid=
drop_pid=
win=

cleanup() {
    local pid
    for pid in "$drop_pid" "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [[ -n $pid ]] && kill "$pid" 2>/dev/null
    done
    for pid in "$drop_pid" "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [[ -n $pid ]] && wait "$pid" 2>/dev/null
    done
    # Whatever the desktop started for the program (xdg-open, the recorder) names the temporary folder.
    local stray
    stray=$(pgrep -f -- "$T" || true)
    if [[ -n $stray ]]; then
        log "ending processes left behind: $stray"
        for pid in $stray; do kill "$pid" 2>/dev/null; done
    fi
    rm -rf -- "$T"
}
trap cleanup EXIT

save_failure() {
    rm -rf -- "$FAILURE_DIR"
    mkdir -p -- "$FAILURE_DIR" || return
    if command -v import >/dev/null 2>&1 && [[ -n ${DISPLAY:-} ]]; then
        import -window root "$FAILURE_DIR/screen.png" 2>/dev/null
    fi
    local file
    for file in "$T"/*.log "$INI" "$OPENED" "$EXPORT_DIR"/*; do
        [[ -f $file ]] && cp -- "$file" "$FAILURE_DIR/"
    done
    log "the screen, the program's output and its files are in $FAILURE_DIR"
}

fail() {
    log "FAILED: $*"
    save_failure
    exit 1
}
trap 'fail "stopped by a signal (more than 100 s?)"' INT TERM

# wait_for <what> <command...>: polls the command until it succeeds.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + TIMEOUT))
    until "$@"; do
        ((SECONDS <= deadline)) || fail "timed out after ${TIMEOUT}s waiting for $what"
        sleep 0.1
    done
}

# --- What the sample catalogue makes of the steps below -------------------------------------------------

# Entries of a language: one per template of templates.xml and style and theme whose folder holds files.
count_entries() {
    local data=$1 id style theme count=0
    local styles themes
    styles=$(grep -o '<style id="[^"]*"' "$data/styles.xml" | cut -d'"' -f2)
    themes=$(grep -o '<theme id="[^"]*"' "$data/themes.xml" | cut -d'"' -f2)
    while read -r id; do
        for style in $styles; do
            for theme in $themes; do
                if [[ -n $(find "$data/$style/$theme/$id" -maxdepth 1 -type f -print -quit 2>/dev/null) ]]; then
                    ((++count))
                fi
            done
        done
    done < <(grep -o '<template id="[^"]*"' "$data/templates.xml" | cut -d'"' -f2)
    echo "$count"
}

# The fragment's category links, one per kind in catalogue order, captioned with the kind's label or name.
# The sample's captions need no escaping beyond what XML already did.
category_links() {
    sed -n 's/.*<kind name="\([^"]*\)"\( label="\([^"]*\)"\)\{0,1\}.*/\1|\3/p' "$1/templates.xml" |
        while IFS='|' read -r name label; do
            printf '<li><a href="javascript:filter('"'"'%s'"'"');">%s</a></li>\n' "$name" "${label:-$name}"
        done
}

# The Bracket templates whose texts hold "navy" and "8" are de08 and se08 in Classic and Modern; the list
# sorts by the Template column, so End lands on se08, Modern, Navy blue. Without the kind's filter it would
# land on rr08 (Round-robin sorts after Bracket and Group stage).
readonly SEARCH_TEXT='navy 8'
readonly FAVOURITE='modern\navy\se08\se08-EN-modern-navy'
readonly EXPECTED_OPEN=$APP/EN/modern/navy/se08/se08-EN-modern-navy-A4-L.pdf
# The format chosen after the first opening, so the second run shows whether the window restored it: ODT,
# Tag 4 in the settings.
readonly EXPECTED_REOPEN=$APP/EN/modern/navy/se08/se08-EN-modern-navy-A4-L.odt

# --- The desktop --------------------------------------------------------------------------------------------

cp -R -- "$DIST" "$APP" || fail "cannot copy $DIST"
rm -f -- "$INI" # settings a person left in the build's folder by running it
mkdir -p "$EXPORT_DIR" "$T/home/.config" "$T/home/.local/share/applications" "$T/home/.cache" "$T/runtime"
chmod 700 "$T/runtime"
for file in "$EXPECTED_OPEN" "$EXPECTED_REOPEN"; do
    [[ -f $file ]] || fail "the sample catalogue has no $file any more: choose another template"
done
# Only the export folder is set beforehand: nothing in the window sets it.
printf '[Settings]\r\nExportFolder=%s\r\n' "$EXPORT_DIR" >"$INI"

EN_ENTRIES=$(count_entries "$APP/EN")
CS_ENTRIES=$(count_entries "$APP/CS")
readonly EN_ENTRIES CS_ENTRIES
((EN_ENTRIES > 0 && CS_ENTRIES > 0)) || fail "the sample catalogue has no entries"

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes every cookie of its file, whatever display it names; clients look theirs up by display,
# so that entry follows once the server has picked a free display.
xauth -q -f "$T/xauth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null || fail "xauth cannot write $T/xauth"
Xvfb -displayfd 3 -auth "$T/xauth" -nolisten tcp -screen 0 1280x1024x24 3>"$T/display" >"$T/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() {
    [[ -s $T/display ]] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended"
    return 1
}
wait_for "Xvfb to open a display" display_known
DISPLAY=":$(head -n 1 "$T/display")"
XAUTHORITY=$T/xauth
export DISPLAY XAUTHORITY
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

# Everything the desktop and the program see: nothing of the caller's session, its HOME or its Qt platform.
desktop_env=(
    PATH="$PATH" LANG=C.UTF-8 DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY"
    HOME="$T/home" XDG_CONFIG_HOME="$T/home/.config" XDG_DATA_HOME="$T/home/.local/share"
    XDG_CACHE_HOME="$T/home/.cache" XDG_RUNTIME_DIR="$T/runtime"
    XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share
)
# A sanitizer build keeps its report settings.
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [[ -n ${!name:-} ]] && desktop_env+=("$name=${!name}")
done

env -i "${desktop_env[@]}" openbox --sm-disable >"$T/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() {
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended"
    xdotool get_num_desktops >/dev/null 2>&1
}
wait_for "openbox to manage the display" wm_ready

# The desktop's program for PDF and ODT records the path it was given.
cat >"$T/recorder" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$OPENED"
EOF
chmod +x "$T/recorder"
cat >"$T/home/.local/share/applications/recorder.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$T/recorder %f
MimeType=application/pdf;application/vnd.oasis.opendocument.text;
NoDisplay=true
EOF
cat >"$T/home/.config/mimeapps.list" <<EOF
[Default Applications]
application/pdf=recorder.desktop
application/vnd.oasis.opendocument.text=recorder.desktop
EOF

for file in "$EXPECTED_OPEN" "$EXPECTED_REOPEN"; do
    probe=$T/probe.${file##*.}
    cp -- "$file" "$probe"
    env -i "${desktop_env[@]}" XDG_UTILS_DEBUG_LEVEL=2 timeout "$TIMEOUT" xdg-open "file://$probe" \
        >"$T/xdg-open.log" 2>&1 || fail "xdg-open failed on $probe"
    grep -q '^Selected DE generic$' "$T/xdg-open.log" || fail "xdg-open did not use its generic mode"
    [[ $(cat "$OPENED" 2>/dev/null) == "$probe" ]] || fail "xdg-open did not hand $probe to the recorder"
    rm -f -- "$OPENED"
done

# --- The window -------------------------------------------------------------------------------------------

start_program() {
    env -i "${desktop_env[@]}" "$APP/brackora" >"$T/$1.log" 2>&1 &
    app_pid=$!
    win=
    window_shown() {
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start (see its output)"
        win=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Brackora$' 2>/dev/null | head -n 1)
        [[ -n $win ]]
    }
    wait_for "the window" window_shown
    timeout "$TIMEOUT" xdotool windowactivate --sync "$win" || fail "cannot activate the window"
}

stop_program() {
    xdotool key alt+F4
    ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    wait_for "the program to end after Alt+F4" ended
    wait "$app_pid"
    local status=$?
    app_pid=
    ((status == 0)) || fail "the program ended with status $status"
}

# Positions inside the window, from the layout's fixed sizes: header 120 px, sidebar 175 px, page margins
# 8 px, footer 65 px, detail panel 292 px wide below a 340 px preview, the right margin 12 + 8 px. Where a
# text decides (the 11 px interface font), the offset is the middle of the target as drawn.
click_at() {
    xdotool mousemove --window "$win" "$1" "$2" click 1
    # Out of the way, where no hint pops up over the next target: the logo in the header.
    xdotool mousemove --window "$win" 250 60
}

# x y width height, as xdotool reports them.
geometry() {
    local -A geo
    local key value
    while IFS='=' read -r key value; do
        geo[$key]=$value
    done < <(xdotool getwindowgeometry --shell "$win")
    echo "${geo[X]} ${geo[Y]} ${geo[WIDTH]} ${geo[HEIGHT]}"
}

window_size() {
    local geo
    read -r -a geo <<<"$(geometry)"
    width=${geo[2]}
    height=${geo[3]}
}

# fragment_complete <file> <entries> <data folder>: the whole catalogue of that language, links first.
fragment_complete() {
    [[ -f $1 ]] || return 1
    (($(grep -c '<tr' "$1") == $2)) || return 1
    local links
    links=$(category_links "$3")
    [[ $(head -n "$(wc -l <<<"$links")" "$1" | tr -d '\r') == "$links" ]]
}

# Ctrl+Shift+F12 until the fragment of that language is whole. The shortcut is refused while a catalogue
# loads, and one taken in a pause of a language switch can write what was loaded before, so a whole fragment
# of the language also tells that the window has settled in it.
export_until_complete() {
    local lang=$1 entries=$2
    local file=$EXPORT_DIR/Test.$lang.htm
    local deadline=$((SECONDS + TIMEOUT))
    until fragment_complete "$file" "$entries" "$APP/$lang"; do
        ((SECONDS <= deadline)) || fail "no whole Test.$lang.htm after ${TIMEOUT}s of Ctrl+Shift+F12"
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended (see its output)"
        xdotool key ctrl+shift+F12
        sleep 0.3
    done
}

ini_has() { tr -d '\r' 2>/dev/null <"$INI" | grep -qxF -- "$1"; }

# Section.Key=value lines of the settings file, sorted, for comparing.
ini_keys() {
    sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r' | awk '
        /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
        /=/ { print section "." $0 }' | sort
}

# First run: choose, open, mark, switch languages, export, close.
start_program run1
export_until_complete EN "$EN_ENTRIES"
rm -f -- "$EXPORT_DIR/Test.EN.htm"
window_size

# The Brackets quick button: the first of the welcome page's grid, right of its 221 px text column.
click_at $((175 + 8 + 8 + 221 + 12 + 75)) 240
xdotool key ctrl+f
xdotool type --delay 40 "$SEARCH_TEXT"
# The list filters 300 ms after the last key, and nothing outside the window shows when it has: Enter
# before then would focus the rows of the kind alone.
sleep 1
xdotool key Return End # Enter in the search box focuses the list

# Landscape, the second item of the orientation box beside the paper sizes, below the preview.
click_at $((width - 100)) $((120 + 2 + 340 + 4 + 40))

xdotool key ctrl+f Return Return # back to the list, where Enter opens the focused template
opened_once() { [[ -f $OPENED && $(wc -l <"$OPENED") -ge 1 ]]; }
wait_for "the desktop to be asked to open a file" opened_once

# The list's popup menu: Open, Save as, Preview, Fill in (the sample's PDFs have fields), Print, then Add to
# favorites.
xdotool key Menu Down Down Down Down Down Down Return

# ODT, the first of the format box's second row of four, below the paper and orientation boxes.
click_at $((width - 20 - 292 + 292 / 8)) 645

# Česky, the right one of the footer's language links, left of the maker's logo.
click_at $((width - 181)) $((height - 44))
export_until_complete CS "$CS_ENTRIES"
# English; the click saves the settings before it switches.
click_at $((width - 229)) $((height - 44))
language_saved() { ini_has "Language=CS"; }
wait_for "the settings saved in Czech at the switch back" language_saved
export_until_complete EN "$EN_ENTRIES"

geometry_before=$(geometry)
stop_program

# What the first run left.
opened=$(head -n 1 "$OPENED")
[[ $opened == "$EXPECTED_OPEN" ]] || fail "opened '$opened', expected the landscape PDF '$EXPECTED_OPEN'"
[[ $(head -c 4 "$opened") == %PDF ]] || fail "the opened file is no PDF"

fragment=$EXPORT_DIR/Test.EN.htm
lines=$(wc -l <"$fragment")
crlf_lines=$(grep -c $'\r$' "$fragment")
((lines > 0 && lines == crlf_lines)) || fail "Test.EN.htm: $crlf_lines of $lines lines end in CR LF"
[[ $(tail -c 2 "$fragment" | od -An -tx1 | tr -d ' ') == 0d0a ]] || fail "Test.EN.htm does not end in CR LF"

for line in "Language=EN" "PaperSize=1" "PaperOrient=1" "FileFormat=4" "ExportFolder=$EXPORT_DIR" \
    "[Main]" "[Favorites.EN]"; do
    ini_has "$line" || fail "the settings file lacks '$line' after the first run"
done
ini_keys "$INI" | grep -E '^Favorites\.EN\.[0-9]+=' | cut -d= -f2- | grep -qxF -- "$FAVOURITE" ||
    fail "the favourite $FAVOURITE is not in [Favorites.EN]"
ini_lines=$(wc -l <"$INI")
ini_crlf=$(grep -c $'\r$' "$INI")
((ini_lines == ini_crlf)) || fail "the settings file: $ini_crlf of $ini_lines lines end in CR LF"

# Second run: the window comes back where it was, with the choices and the favourite.
cp -- "$INI" "$T/settings-before-run2.ini"
start_program run2
export_until_complete EN "$EN_ENTRIES"
geometry_after=$(geometry)
read -r x1 y1 w1 h1 <<<"$geometry_before"
read -r x2 y2 w2 h2 <<<"$geometry_after"
for delta in $((x2 - x1)) $((y2 - y1)) $((w2 - w1)) $((h2 - h1)); do
    ((delta >= -2 && delta <= 2)) ||
        fail "the window came back at $geometry_after (x y width height), it was closed at $geometry_before"
done

# The header's star shows the favourites and focuses the list; Enter opens the one favourite in the
# restored orientation and format.
window_size
click_at $((width - 12 - 48 - 8 - 24)) 36
# Enter at once: the command must not wait for the detail panel's pause to pick the right file.
xdotool key Return
opened_twice() { [[ -f $OPENED && $(wc -l <"$OPENED") -ge 2 ]]; }
wait_for "the favourite to be opened" opened_twice
opened=$(sed -n 2p "$OPENED")
[[ $opened == "$EXPECTED_REOPEN" ]] ||
    fail "the favourites opened '$opened', expected the favourite in the restored choices '$EXPECTED_REOPEN'"

# The one row, the favourite, dragged onto a stand-in for a file manager right of the window: it is offered
# the same file, for a copy only, and the catalogue keeps its file.
mkdir -p -- "$DROPPED"
env -i "${desktop_env[@]}" "$DROP_TARGET" "$DROPPED" >"$T/drop-target.log" 2>&1 &
drop_pid=$!
drop_win=
drop_target_shown() {
    kill -0 "$drop_pid" 2>/dev/null || fail "the drop target ended at start"
    drop_win=$(xdotool search --onlyvisible --pid "$drop_pid" --name '^drop-target$' 2>/dev/null | head -n 1)
    [[ -n $drop_win ]]
}
wait_for "the drop target's window" drop_target_shown
read -r win_x win_y win_width _ <<<"$(geometry)"
xdotool windowmove --sync "$drop_win" $((win_x + win_width + 4)) $((win_y + 40))
# The row's text, right of the star strip, below the list's header.
xdotool mousemove --window "$win" $((175 + 8 + 150)) $((120 + 8 + 22 + 17)) mousedown 1
for _ in 1 2 3 4 5 6; do
    xdotool mousemove_relative --sync 15 0
    sleep 0.05
done
xdotool mousemove --window "$drop_win" 60 150
sleep 0.3
xdotool mousemove --window "$drop_win" 65 155
sleep 0.3
xdotool mouseup 1
dropped_copy() { [[ -f $DROPPED/${EXPECTED_REOPEN##*/} ]]; }
wait_for "the dragged row's file to be copied by the drop target" dropped_copy
cmp -s -- "$EXPECTED_REOPEN" "$DROPPED/${EXPECTED_REOPEN##*/}" || fail "the dropped copy differs from the file"
grep -qx "offered actions 1, proposed 1" "$T/drop-target.log" ||
    fail "the drag offered more than a copy: $(head -n 1 "$T/drop-target.log")"
(($(grep -c '^copied ' "$T/drop-target.log") == 1)) || fail "the drag offered other files than the favourite's"
[[ -f $EXPECTED_REOPEN ]] || fail "the catalogue's file is gone after the drag"
kill "$drop_pid" 2>/dev/null
wait "$drop_pid" 2>/dev/null
drop_pid=

xdotool windowactivate --sync "$win"
stop_program
changed=$(diff <(ini_keys "$T/settings-before-run2.ini") <(ini_keys "$INI"))
[[ -z $changed ]] || fail "a run without changes changed the settings:"$'\n'"$changed"

log "passed"
