#!/usr/bin/env bash
# Tries the built program against bad input, one case at a time, the way a person meets it: files edited by
# hand, drives that come and go, a second copy of the program, a killed process. Each case gets a fresh copy
# of the portable folder with a known settings file (real favourites), applies its bad input, starts the
# program on a virtual display, takes a screenshot, asks the window to close and compares the settings file
# before and after. It prints one line per case. A tool for people, not part of CTest: it starts the real
# program on a real (virtual) X display, mounts, changes file attributes and runs a copy as `nobody`.
#
# Usage: tests/robustness/try-bad-input.sh [-l] [CASE...]     (no case: every case; -l lists them)
# Needs root (mount, chattr, setpriv), Xvfb, xdotool, ImageMagick's import, python3, strace.
# Environment:
#   BRACKORA_DIST       the portable folder (default: build-r/dist of this working tree)
#   ROBUSTNESS_DISPLAY  the number of the X display the script starts Xvfb on (default: 57)
#   ROBUSTNESS_OUT      screenshots, program logs and work folders (default: /tmp/robustness)
#   KEEP=1              keep each case's program folder under $ROBUSTNESS_OUT/work/
set -u -o pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
DIST=${BRACKORA_DIST:-$REPO/build-r/dist}
DISPLAY_NUMBER=${ROBUSTNESS_DISPLAY:-57}
OUT=${ROBUSTNESS_OUT:-/tmp/robustness}
MAKE="python3 $HERE/make-bad-input.py"

START_LIMIT=30   # seconds until the window must be on screen
SETTLE_LIMIT=180 # seconds a load may keep the program busy before the case is marked as busy
CLOSE_LIMIT=15   # seconds between the close request and the end of the process

# The favourites of the known settings file: real entries of the sample catalogue, two of them in the classic
# style folder that the unreadable-folder cases hide.
FAVOURITES=(
    'classic\field\badminton\badminton-EN-classic-field'
    'classic\mono\rr04\rr04-EN-classic-mono'
    'modern\navy\se16\se16-EN-modern-navy'
    'modern\mono\darts501\darts501-EN-modern-mono'
)
CS_FAVOURITE='classic\field\badminton\badminton-CS-classic-field'
# The first two rows of "All templates" (sorted by template): the rows the cases click.
ROW1_FILEBASE='classic\mono\de16\de16-EN-classic-mono'
ROW2_FILEBASE='classic\field\de08\de08-EN-classic-field'

# Points of the window the cases click, relative to its top-left corner (the window's designed size).
ALL_TEMPLATES_BUTTON=(656 380)
ABOUT_BUTTON=(956 36)
STAR_ROW1=(194 163)
STAR_ROW2=(194 201)
TEXT_ROW1=(300 163)
TEXT_ROW2=(300 201)
TREE_KIND5=(58 208)
SEARCH_BOX=(75 545)
TREE_KIND1_GROUP2=(74 156)
PAPER_A3=(695 475)
PAPER_A4=(695 494)
PAPER_A5=(695 513)
PAPER_LETTER=(776 475)
PAPER_LEGAL=(776 494)
ORIENT_PORTRAIT=(873 481)
ORIENT_LANDSCAPE=(873 506)
NEXT_PAGE=(959 207)

# name | the bad input (the names are the screenshots' names too)
CASES=(
    "baseline|nothing bad: the known settings file and the sample catalogue as built"
    "templates_truncated|EN/templates.xml cut off after 1,500 bytes, in the middle of an element"
    "templates_garbage|EN/templates.xml replaced by 4 KiB of random bytes"
    "templates_invalid_utf8|a template name in EN/templates.xml holds bytes that are no UTF-8 (0x80, C0 AF, FF)"
    "catalogue_50mb|EN/templates.xml of 50 MB: the real templates plus ~100,000 bulk templates without folders"
    "catalogue_70mb|EN/templates.xml of 70 MB, above the 64 MiB limit"
    "ids_with_separators|template ids ../x, a/b, a\\b, .. and style ids ../EN, a/b; bait files where they lead"
    "deep_nesting|500,000 nested elements inside the first template"
    "templates_fifo|EN/templates.xml is a FIFO nobody writes to"
    "licence_fifo|license.EN.txt is a FIFO nobody writes to"
    "licence_devzero|license.EN.txt is a symbolic link to /dev/zero"
    "markup_texts|<b>, <i>, <u>, <h1>, <font>, <a href>, <img src=...> in a kind label, a group, names, a style"
    "lang_utf16be|CS/res/Langs/main.CS.lng in UTF-16 BE with byte-order mark, language CS"
    "lang_utf16be_unmarked|CS/res/Langs/main.CS.lng in UTF-16 BE without byte-order mark, language CS"
    "lang_lone_surrogates|main.EN.lng in UTF-16 BE with lone surrogates in the title, a caption and a constant"
    "lang_100k_sections|main.EN.lng followed by 100,000 sections of one entry each"
    "lang_1000_dots|main.EN.lng with entries whose key paths hold 1,000 dots"
    "lang_too_large|an extra language file EN/res/Langs/big.EN.lngu of 17 MB (above the 16 MiB limit)"
    "lang_files_missing|the folder EN/res/Langs is gone (the language's files cannot be found)"
    "settings_garbage|brackora.ini replaced by 4 KiB of random bytes"
    "settings_garbage_inside|1 KiB of random bytes between [Settings] and the favourites sections of brackora.ini"
    "settings_section_1000|[Favorites.EN] written 1,000 times, one entry each"
    "settings_directory|brackora.ini is a directory (cannot be read or written)"
    "settings_immutable|brackora.ini with the immutable attribute (chattr +i): readable, cannot be replaced"
    "folder_read_only|the program folder bind-mounted read-only (private mount namespace)"
    "style_unreadable|EN/classic mode 000, program run as nobody on a copy owned by nobody"
    "style_link_loop|EN/classic is a symbolic link to itself"
    "thumbs_not_gif|thumbnails of de08 classic/field: text, PNG, empty, FIFO, link to /dev/zero, cut-off GIF"
    "page_series_1000|a thumbnail series of 1,000 pages for de16 classic/mono A4"
    "two_copies|two copies on one folder, each marks another favourite, closed one after the other"
    "kill_during_load|kill -9 while the 50 MB catalogue loads, then a normal start"
    "close_during_load|the window closed (close button) while the 50 MB catalogue loads"
    "kill_save_unlinked|kill -9 in the save after the data is written, before the file is linked in (fdatasync)"
    "kill_save_unrenamed|kill -9 in the save between linking the temporary file and renaming it, then a normal start"
)

# ---------------------------------------------------------------------------------------------------------
# The display and the program

X_PID=
start_display() {
    export DISPLAY=":$DISPLAY_NUMBER"
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
        echo "display $DISPLAY is taken: choose another number with ROBUSTNESS_DISPLAY" >&2
        exit 1
    fi
    # -noreset: by default the server resets when its last client leaves, and a program started in that
    # moment cannot connect.
    Xvfb "$DISPLAY" -screen 0 1400x1000x24 -nolisten tcp -noreset >"$OUT/xvfb.log" 2>&1 &
    X_PID=$!
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $DISPLAY (see $OUT/xvfb.log)" >&2
    exit 1
}

stop_display() {
    [[ -n $X_PID ]] && kill "$X_PID" 2>/dev/null
}

# Starts the program of folder $1, its output going to file $2, through the wrapper command in the remaining
# arguments; sets PID. The wrappers exec the program, so PID is the program's own, except under strace (see
# program_pid).
launch() {
    local app=$1 log=$2
    shift 2
    (cd "$app" && exec env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$RUNTIME_DIR" "$@" ./brackora) >"$log" 2>&1 &
    PID=$!
}

program_pid() {
    local pid=$1
    if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == brackora ]]; then
        echo "$pid"
    else
        pgrep -P "$pid" -x brackora | head -1
    fi
}

alive() { kill -0 "$1" 2>/dev/null; }

is_override_redirect() { xwininfo -id "$1" -all 2>/dev/null | grep -q 'Override Redirect State: yes'; }

# Visible top-level windows of the program but its main window and tool tips: message boxes and dialogs.
dialogs_of() {
    local pid=$1 main=$2 window
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [[ $window == "$main" ]] && continue
        is_override_redirect "$window" || echo "$window"
    done
}

# Waits for the first visible window of launched process $1; sets MAIN and APP_PID. False when none came.
find_main() {
    local launched=$1 pid windows
    MAIN=
    APP_PID=
    for _ in $(seq $((START_LIMIT * 4))); do
        alive "$launched" || return 1
        pid=$(program_pid "$launched")
        if [[ -n $pid ]]; then
            windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
            if [[ -n $windows ]]; then
                APP_PID=$pid
                # shellcheck disable=SC2086
                MAIN=$(largest_window $windows)
                return 0
            fi
        fi
        sleep 0.25
    done
    return 1
}

largest_window() {
    local window best='' best_area=-1 width height
    for window in "$@"; do
        read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
        if ((width * height > best_area)); then
            best=$window
            best_area=$((width * height))
        fi
    done
    echo "$best"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }

# Waits until the program has used no processor time for 1.5 s (the load ended, or it waits for input).
# False when it was still busy after SETTLE_LIMIT seconds.
wait_settled() {
    local pid=$1 last=-1 now quiet=0
    for _ in $(seq $((SETTLE_LIMIT * 4))); do
        alive "$pid" || return 0
        now=$(cpu_ticks "$pid")
        if [[ $now == "$last" ]]; then
            ((++quiet >= 6)) && return 0
        else
            quiet=0
        fi
        last=$now
        sleep 0.25
    done
    return 1
}

shoot() { import -window root "$OUT/$1.png" 2>/dev/null; }

# Moves the pointer to the point $2,$3 of window $1.
point_at() {
    local window=$1 x=$2 y=$3 wx wy
    read -r wx wy < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x, y}')
    xdotool mousemove --sync $((wx + x)) $((wy + y))
}

# Clicks the point $2,$3 of window $1, then waits until the program has dealt with it.
click() {
    point_at "$@"
    xdotool click 1
    sleep 0.3
    wait_settled "$APP_PID"
}

# Rests the pointer on the point $2,$3 of window $1 long enough for a tool tip.
hover() {
    point_at "$@"
    sleep 1.5
}

park_mouse() { xdotool mousemove --sync 1 1 2>/dev/null; }

close_windows() { python3 "$HERE/wm-close.py" "$@"; }

# Message boxes on screen are shot ("<case>-<when>.png") and answered, as a person would answer them.
answer_dialogs() {
    local pid=$1 main=$2 shot=$3 found
    found=$(dialogs_of "$pid" "$main")
    [[ -z $found ]] && return 1
    sleep 0.5
    shoot "$shot"
    # shellcheck disable=SC2086
    close_windows $found
    sleep 0.3
    return 0
}

# Asks the main window to close as the window manager's close button would, answers message boxes that
# come up while it closes, and waits for the process. Sets EXIT ("exit N", "killed by signal N" or "hung").
close_program() {
    local launched=$1 pid=$2 main=$3 name=$4 status
    # A modal message box holds back the close request to the window behind it, as it does a person's click.
    answer_dialogs "$pid" "$main" "$name-message" && wait_settled "$pid"
    close_windows "$main"
    local asked=$EPOCHREALTIME
    if [[ -n ${SHOT_AFTER_CLOSE:-} ]]; then
        sleep 0.5
        shoot "$SHOT_AFTER_CLOSE"
    fi
    for _ in $(seq $((CLOSE_LIMIT * 4))); do
        alive "$launched" || break
        if answer_dialogs "$pid" "$main" "$name-closing"; then
            NOTES+=("message at close")
        fi
        sleep 0.25
    done
    if alive "$launched"; then
        shoot "$name-hung"
        kill -9 "$pid" "$launched" 2>/dev/null
        wait "$launched" 2>/dev/null
        EXIT="hung: no end ${CLOSE_LIMIT}s after the close request, killed"
        return
    fi
    wait "$launched" 2>/dev/null
    status=$?
    if ((status > 128)); then
        EXIT="killed by signal $((status - 128))"
    else
        EXIT="exit $status"
    fi
    EXIT+=$(awk -v a="$asked" -v b="$EPOCHREALTIME" 'BEGIN{printf " %.1fs after the close request", b - a}')
}

# ---------------------------------------------------------------------------------------------------------
# One case's folder and verdict

# A fresh copy of the portable folder with the known settings file; sets APP and LOG.
fresh_folder() {
    local name=$1
    WORK="$OUT/work/$name"
    rm -rf "$WORK"
    mkdir -p "$WORK"
    chmod 755 "$WORK"
    cp -a "$DIST" "$WORK/app"
    APP="$WORK/app"
    cp "$KNOWN" "$APP/brackora.ini"
    LOG="$OUT/$name.log"
}

# The settings file as it is now, kept for the comparison after the run (a directory is noted as such).
keep_before() {
    rm -rf "$WORK/before.ini"
    if [[ -f $APP/brackora.ini ]]; then
        cp "$APP/brackora.ini" "$WORK/before.ini"
    elif [[ -d $APP/brackora.ini ]]; then
        mkdir "$WORK/before.ini"
    fi
}

settings_verdict() {
    python3 "$HERE/compare-settings.py" "$WORK/before.ini" "$APP/brackora.ini" --clean "$KNOWN" "${FAVOURITES[@]}" "$@"
}

stderr_note() {
    local lines
    lines=$(grep -cv '^$' "$LOG" 2>/dev/null)
    ((lines > 0)) && NOTES+=("stderr: $lines line(s), see $(basename "$LOG")")
}

report() {
    local name=$1 settings=$2 notes=
    ((${#NOTES[@]})) && notes=$(printf '%s; ' "${NOTES[@]}") && notes=${notes%; }
    printf '%-24s | %s | %s | %s\n' "$name" "$EXIT" "$settings" "$notes"
}

cleanup_folder() {
    chattr -R -i "$APP" 2>/dev/null
    [[ ${KEEP:-0} == 1 ]] || rm -rf "$WORK"
}

# The common run: apply the case's bad input, start, shoot, let the case look around, close, compare.
standard_run() {
    local name=$1
    NOTES=()
    EXIT="no window"
    WRAPPER=()
    fresh_folder "$name"
    if ! "apply_$name" "$APP"; then
        EXIT="not run"
        report "$name" "the bad input could not be made"
        cleanup_folder
        return
    fi
    keep_before
    park_mouse
    local started=$EPOCHREALTIME
    launch "$APP" "$LOG" "${WRAPPER[@]}"
    if find_main "$PID"; then
        wait_settled "$APP_PID" || NOTES+=("still busy after ${SETTLE_LIMIT}s")
        # The 1.5 s of quiet that tell the end of the load are not part of it.
        NOTES+=("$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN{printf "ready after %.1fs", b - a - 1.5}')")
        shoot "$name"
        if answer_dialogs "$APP_PID" "$MAIN" "$name-message"; then
            NOTES+=("message at start")
            wait_settled "$APP_PID"
            shoot "$name-after-message"
        fi
        [[ $(xdotool getwindowname "$MAIN" 2>/dev/null) == Brackora ]] ||
            NOTES+=("title: $(xdotool getwindowname "$MAIN" 2>/dev/null | cat -v)")
        if declare -F "look_$name" >/dev/null; then
            "look_$name" "$MAIN"
            park_mouse
        fi
        close_program "$PID" "$APP_PID" "$MAIN" "$name"
    else
        alive "$PID" && kill -9 "$PID"
        wait "$PID" 2>/dev/null
        EXIT="no window within ${START_LIMIT}s (status $?)"
    fi
    stderr_note
    report "$name" "$(settings_verdict)"
    cleanup_folder
}

# A start and a close with nothing looked at; used to prepare and to check a folder after a case.
plain_run() {
    local app=$1 log=$2 tag=$3
    NOTES=()
    EXIT="no window"
    launch "$app" "$log"
    if find_main "$PID"; then
        wait_settled "$APP_PID"
        shoot "$tag"
        answer_dialogs "$APP_PID" "$MAIN" "$tag-message" && NOTES+=("message at start")
        close_program "$PID" "$APP_PID" "$MAIN" "$tag"
    else
        alive "$PID" && kill -9 "$PID"
        wait "$PID" 2>/dev/null
    fi
}

# The known settings file: what the program itself writes after a first start, with favourites marked in
# both languages by editing the file, and normalised by one more start and close.
prepare_known_settings() {
    local work="$OUT/work/_known" favourite n=0
    rm -rf "$work"
    mkdir -p "$work"
    cp -a "$DIST" "$work/app"
    rm -f "$work/app/brackora.ini"
    plain_run "$work/app" "$OUT/_known-first.log" _known-first
    [[ $EXIT == "exit 0 "* && -f $work/app/brackora.ini ]] || {
        echo "the first start wrote no settings file ($EXIT, see $OUT/_known-first.log)" >&2
        exit 1
    }
    {
        printf '[Favorites.CS]\r\n0=%s\r\n\r\n[Favorites.EN]\r\n' "$CS_FAVOURITE"
        for favourite in "${FAVOURITES[@]}"; do
            printf '%d=%s\r\n' $((n++)) "$favourite"
        done
        printf '\r\n'
    } >>"$work/app/brackora.ini"
    plain_run "$work/app" "$OUT/_known-second.log" _known-second
    [[ $EXIT == "exit 0 "* ]] || {
        echo "the second start failed ($EXIT, see $OUT/_known-second.log)" >&2
        exit 1
    }
    KNOWN="$OUT/known.ini"
    cp "$work/app/brackora.ini" "$KNOWN"
    local check
    check=$(python3 "$HERE/compare-settings.py" "$KNOWN" "$KNOWN" "${FAVOURITES[@]}")
    [[ $check == *"favourites kept ${#FAVOURITES[@]}/${#FAVOURITES[@]}"* ]] || {
        echo "the known settings file lost favourites: $check" >&2
        exit 1
    }
    rm -rf "$work"
}

# Large files are made once and kept in $OUT/cache: cached NAME KIND ARGUMENTS... prints the file's path.
cached() {
    local file="$OUT/cache/$1" kind=$2
    shift 2
    if [[ ! -f $file ]]; then
        mkdir -p "$OUT/cache"
        $MAKE "$kind" "$file.part" "$@" && mv "$file.part" "$file"
    fi
    echo "$file"
}

# ---------------------------------------------------------------------------------------------------------
# The cases: apply_<case> changes the fresh folder $1; look_<case> (optional) works the window $1 after the
# first screenshot; run_<case> (optional) replaces the common run.

apply_baseline() { :; }
look_baseline() {
    click "$1" "${ABOUT_BUTTON[@]}"
    shoot baseline-about
}

apply_templates_truncated() { $MAKE truncated "$1/EN/templates.xml" "$DIST/EN/templates.xml" 1500; }

apply_templates_garbage() { $MAKE garbage "$1/EN/templates.xml" 4096 1; }

apply_templates_invalid_utf8() { $MAKE invalid-utf8 "$1/EN/templates.xml" "$DIST/EN/templates.xml"; }

apply_catalogue_50mb() {
    cp "$(cached templates-50mb.xml bulk-catalogue "$DIST/EN/templates.xml" 50000000)" "$1/EN/templates.xml"
}
look_catalogue_50mb() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot catalogue_50mb-list
}

apply_catalogue_70mb() {
    cp "$(cached templates-70mb.xml bulk-catalogue "$DIST/EN/templates.xml" 70000000)" "$1/EN/templates.xml"
}

apply_ids_with_separators() {
    local app=$1
    $MAKE path-ids "$app/EN/templates.xml" "$DIST/EN/templates.xml"
    $MAKE path-styles "$app/EN/styles.xml" "$DIST/EN/styles.xml"
    # Files where the ids would lead, were they used as path segments: any of them found makes an entry.
    mkdir -p "$app/EN/classic/x" "$app/EN/classic/field/a/b/a" "$app/EN/classic/field/a/b/_thumbs" \
        "$app/EN/field/se04/se04-EN-.."
    touch "$app/EN/classic/x-EN-classic-field-A4.pdf" "$app/EN/classic/field/a/b/a/b-EN-classic-field-A4.pdf" \
        "$app/EN/field/se04/se04-EN-../EN-field-A4.pdf"
}
look_ids_with_separators() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot ids_with_separators-list
    # The fifth kind holds only the templates with separators in their ids.
    click "$1" "${TREE_KIND5[@]}"
    shoot ids_with_separators-kind
}

apply_deep_nesting() { $MAKE deep-nesting "$1/EN/templates.xml" "$DIST/EN/templates.xml" 500000; }

apply_templates_fifo() {
    rm "$1/EN/templates.xml"
    mkfifo "$1/EN/templates.xml"
}

apply_licence_fifo() {
    rm "$1/license.EN.txt"
    mkfifo "$1/license.EN.txt"
}
look_licence_fifo() {
    click "$1" "${ABOUT_BUTTON[@]}"
    shoot licence_fifo-about
}

apply_licence_devzero() { ln -sf /dev/zero "$1/license.EN.txt"; }
look_licence_devzero() {
    click "$1" "${ABOUT_BUTTON[@]}"
    shoot licence_devzero-about
}

apply_markup_texts() {
    $MAKE markup "$1/EN/templates.xml" "$DIST/EN/templates.xml" "$1/EN/res/img/QBtnFavs.EN.png"
    $MAKE markup-styles "$1/EN/styles.xml" "$DIST/EN/styles.xml"
}
look_markup_texts() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot markup_texts-list
    # The second group of the first kind holds the names with <b>, <font>, <h1>, <a href> and <img>.
    click "$1" "${TREE_KIND1_GROUP2[@]}"
    shoot markup_texts-group
    hover "$1" "${TEXT_ROW1[@]}"
    shoot markup_texts-hint
}

# The English file sets texts the window has already, so the encodings are tried on the Czech one.
use_czech() { sed -i 's/^Language=EN\r$/Language=CS\r/' "$1/brackora.ini"; }

apply_lang_utf16be() {
    use_czech "$1"
    $MAKE lang-utf16be "$1/CS/res/Langs/main.CS.lng" "$DIST/CS/res/Langs/main.CS.lng"
}

apply_lang_utf16be_unmarked() {
    use_czech "$1"
    $MAKE lang-utf16be-unmarked "$1/CS/res/Langs/main.CS.lng" "$DIST/CS/res/Langs/main.CS.lng"
}

apply_lang_lone_surrogates() { $MAKE lang-surrogates "$1/EN/res/Langs/main.EN.lng" "$DIST/EN/res/Langs/main.EN.lng"; }
look_lang_lone_surrogates() {
    # The empty-list text is one of the damaged constants: a search that finds nothing shows it.
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$1" "${SEARCH_BOX[@]}"
    xdotool type --delay 20 "zzzz-nothing"
    sleep 1
    wait_settled "$APP_PID"
    shoot lang_lone_surrogates-empty
}

apply_lang_100k_sections() {
    $MAKE lang-sections "$1/EN/res/Langs/main.EN.lng" "$DIST/EN/res/Langs/main.EN.lng" 100000
}

apply_lang_1000_dots() { $MAKE lang-dots "$1/EN/res/Langs/main.EN.lng" "$DIST/EN/res/Langs/main.EN.lng" 1000; }

apply_lang_too_large() {
    # Comment lines only: read whole, the file would change nothing.
    head -c 17000000 < <(yes '; padding line of a language file that is far too large') >"$1/EN/res/Langs/big.EN.lngu"
}

apply_lang_files_missing() { rm -r "$1/EN/res/Langs"; }

apply_settings_garbage() { $MAKE garbage "$1/brackora.ini" 4096 3; }

apply_settings_garbage_inside() { $MAKE ini-garbage-inside "$1/brackora.ini" "$KNOWN" 1024 2; }

apply_settings_section_1000() { $MAKE ini-repeat-section "$1/brackora.ini" "$KNOWN" 1000; }

apply_settings_directory() {
    rm "$1/brackora.ini"
    mkdir "$1/brackora.ini"
}

apply_settings_immutable() {
    chattr +i "$1/brackora.ini" || NOTES+=("chattr +i failed: case not meaningful")
}

apply_folder_read_only() {
    # A private mount namespace: the read-only view exists for the program only and ends with it.
    # shellcheck disable=SC2016
    WRAPPER=(unshare --mount --propagation private sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$1")
}

apply_style_unreadable() {
    # Permission bits do not stop root: the program runs as nobody on a copy that nobody owns.
    chown -R nobody:nogroup "$1"
    chmod 000 "$1/EN/classic"
    mkdir -p "$OUT/runtime-nobody"
    chown nobody:nogroup "$OUT/runtime-nobody"
    chmod 700 "$OUT/runtime-nobody"
    WRAPPER=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$OUT/runtime-nobody"
        XDG_RUNTIME_DIR="$OUT/runtime-nobody")
}
look_style_unreadable() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot style_unreadable-list
}

apply_style_link_loop() {
    rm -rf "$1/EN/classic"
    ln -s classic "$1/EN/classic"
}
look_style_link_loop() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot style_link_loop-list
}

apply_thumbs_not_gif() {
    local thumbs="$1/EN/classic/field/de08/_thumbs" base=de08-EN-classic-field
    printf 'GIF89a? no, only text\n' >"$thumbs/$base-A4.gif"
    cp "$1/EN/res/img/QBtnFavs.EN.png" "$thumbs/$base-A3.gif"
    : >"$thumbs/$base-A5.gif"
    rm "$thumbs/$base-Letter.gif"
    mkfifo "$thumbs/$base-Letter.gif"
    ln -sf /dev/zero "$thumbs/$base-Legal.gif"
    head -c 200 "$DIST/EN/classic/field/de08/_thumbs/$base-A4-L.gif" >"$thumbs/$base-A4-L.gif"
}
look_thumbs_not_gif() {
    local window=$1
    click "$window" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$window" "${TEXT_ROW2[@]}"
    shoot thumbs_not_gif-A4-text
    click "$window" "${PAPER_A3[@]}"
    shoot thumbs_not_gif-A3-png
    click "$window" "${PAPER_A5[@]}"
    shoot thumbs_not_gif-A5-empty
    click "$window" "${PAPER_LETTER[@]}"
    shoot thumbs_not_gif-Letter-fifo
    click "$window" "${PAPER_LEGAL[@]}"
    shoot thumbs_not_gif-Legal-devzero
    click "$window" "${PAPER_A4[@]}"
    click "$window" "${ORIENT_LANDSCAPE[@]}"
    shoot thumbs_not_gif-A4-L-cut
    # Back to the stored choices, so the settings file can stay as it was.
    click "$window" "${ORIENT_PORTRAIT[@]}"
}

apply_page_series_1000() {
    local thumbs="$1/EN/classic/mono/de16/_thumbs" base=de16-EN-classic-mono-A4 page
    for page in $(seq 3 1000); do
        ln "$thumbs/$base#$((1 + page % 2)).gif" "$thumbs/$base#$page.gif"
    done
}
look_page_series_1000() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot page_series_1000-first
    click "$1" "${NEXT_PAGE[@]}"
    click "$1" "${NEXT_PAGE[@]}"
    shoot page_series_1000-third
}

run_two_copies() {
    local name=two_copies launched_a pid_a main_a exit_a
    NOTES=()
    fresh_folder "$name"
    keep_before
    park_mouse
    launch "$APP" "$OUT/$name-a.log"
    launched_a=$PID
    find_main "$PID" || {
        report "$name" "first copy: no window"
        return
    }
    pid_a=$APP_PID main_a=$MAIN
    wait_settled "$pid_a"
    launch "$APP" "$OUT/$name-b.log"
    find_main "$PID" || {
        report "$name" "second copy: no window"
        return
    }
    wait_settled "$APP_PID"
    # The second copy lies over the first: it marks row 1, then the first copy, raised, marks row 2.
    click "$MAIN" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$MAIN" "${STAR_ROW1[@]}"
    shoot "$name-b"
    xdotool windowraise "$main_a"
    sleep 0.5
    APP_PID=$pid_a click "$main_a" "${ALL_TEMPLATES_BUTTON[@]}"
    APP_PID=$pid_a click "$main_a" "${STAR_ROW2[@]}"
    shoot "$name-a"
    close_program "$launched_a" "$pid_a" "$main_a" "$name-a"
    exit_a=$EXIT
    close_program "$PID" "$APP_PID" "$MAIN" "$name-b"
    EXIT="first: $exit_a, second: $EXIT"
    LOG="$OUT/$name-a.log"
    stderr_note
    report "$name" "$(settings_verdict "$ROW1_FILEBASE" "$ROW2_FILEBASE")"
    cleanup_folder
}

# The 50 MB catalogue keeps the program loading for a while after its window shows; $2 is done to it then.
during_load() {
    local name=$1 action=$2
    NOTES=()
    EXIT="no window"
    fresh_folder "$name"
    apply_catalogue_50mb "$APP"
    keep_before
    park_mouse
    launch "$APP" "$LOG"
    if ! find_main "$PID"; then
        report "$name" "no window"
        cleanup_folder
        return 1
    fi
    sleep 1.5
    shoot "$name"
    if [[ $action == kill ]]; then
        kill -9 "$APP_PID"
        wait "$PID" 2>/dev/null
        EXIT="killed (status $?)"
    else
        SHOT_AFTER_CLOSE="$name-closed" close_program "$PID" "$APP_PID" "$MAIN" "$name"
    fi
}

run_kill_during_load() {
    local name=kill_during_load first
    during_load "$name" kill || return
    first="$(settings_verdict)"
    # The next start on the same folder, closed normally after its whole load.
    local killed=$EXIT
    plain_run "$APP" "$OUT/$name-restart.log" "$name-restart"
    EXIT="$killed; next start: $EXIT"
    report "$name" "after the kill: $first; after the next start: $(settings_verdict)"
    cleanup_folder
}

run_close_during_load() {
    during_load close_during_load close || return
    LOG="$OUT/close_during_load.log"
    stderr_note
    report close_during_load "$(settings_verdict)"
    cleanup_folder
}

# What a save through QSaveFile leaves when it dies after naming its temporary file: brackora.ini.XXXXXX.
save_leftovers() {
    local file
    for file in "$1"/brackora.ini.??????; do
        [[ -f $file && $(basename "$file") =~ ^brackora\.ini\.[A-Za-z]{6}$ ]] && basename "$file"
    done
    return 0
}

# Starts the program under strace, which delivers SIGKILL when the save reaches system call $2, after a
# favourite was marked so that the save has something to write. Sets LEFTOVERS.
kill_in_save() {
    local name=$1 call=$2
    NOTES=()
    EXIT="no window"
    fresh_folder "$name"
    keep_before
    park_mouse
    launch "$APP" "$LOG" strace -qq -o "$OUT/$name.strace" -e trace="$call" -e inject="$call":signal=KILL
    if ! find_main "$PID"; then
        report "$name" "no window"
        return 1
    fi
    wait_settled "$APP_PID"
    click "$MAIN" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$MAIN" "${STAR_ROW1[@]}"
    close_program "$PID" "$APP_PID" "$MAIN" "$name"
    LEFTOVERS=$(save_leftovers "$APP")
}

run_kill_save_unlinked() {
    kill_in_save kill_save_unlinked fdatasync || return
    report kill_save_unlinked "$(settings_verdict); left beside it: ${LEFTOVERS:-nothing}"
    cleanup_folder
}

run_kill_save_unrenamed() {
    local name=kill_save_unrenamed file first killed
    kill_in_save "$name" rename || return
    first="$(settings_verdict); left beside it: ${LEFTOVERS:-nothing}"
    # A temporary file older than a minute is a dead save's, which the next save removes. Aged by hand here.
    for file in $LEFTOVERS; do touch -d '2 minutes ago' "$APP/$file"; done
    killed=$EXIT
    plain_run "$APP" "$OUT/$name-restart.log" "$name-restart"
    EXIT="$killed; next start: $EXIT"
    file=$(save_leftovers "$APP")
    report "$name" "after the kill: $first; after the next start: $(settings_verdict), left: ${file:-nothing}"
    cleanup_folder
}

# ---------------------------------------------------------------------------------------------------------
# The second round's cases live beside this script, one file a surface (language files, pages and printing,
# the export, checker and settings); each appends to CASES and defines its apply_/look_/run_ functions with
# the helpers above.
for cases_file in "$HERE"/cases-*.sh; do
    # shellcheck source=/dev/null
    source "$cases_file"
done

# ---------------------------------------------------------------------------------------------------------

list_cases() {
    local entry
    for entry in "${CASES[@]}"; do printf '%-24s %s\n' "${entry%%|*}" "${entry#*|}"; done
}

main() {
    if [[ ${1:-} == -l ]]; then
        list_cases
        return 0
    fi
    [[ -x $DIST/brackora ]] || {
        echo "no program at $DIST/brackora: build the brackora target first" >&2
        return 1
    }
    mkdir -p "$OUT/work"
    RUNTIME_DIR="$OUT/runtime-root"
    mkdir -p "$RUNTIME_DIR"
    chmod 700 "$RUNTIME_DIR"
    start_display
    trap stop_display EXIT
    # Bash reports each program the script kills on purpose ("line N: PID Killed ..."); those lines go.
    exec 2> >(grep --line-buffered -Ev '^[^ ]+: line [0-9]+: +[0-9]+ Killed ' >&2)
    prepare_known_settings

    local selected=("$@") entry name
    if ((${#selected[@]} == 0)); then
        for entry in "${CASES[@]}"; do selected+=("${entry%%|*}"); done
    fi
    printf '%-24s | %s | %s | %s\n' case run "settings file before -> after" notes
    for name in "${selected[@]}"; do
        if declare -F "run_$name" >/dev/null; then
            "run_$name"
        elif declare -F "apply_$name" >/dev/null; then
            standard_run "$name"
        else
            echo "unknown case: $name (see -l)" >&2
        fi
    done
}

main "$@"
