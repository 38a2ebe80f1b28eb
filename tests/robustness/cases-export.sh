# Bad-input cases of the second round: the export, the checker's output, the settings location and stored geometry.
# Sourced by try-bad-input.sh, which defines the helpers used here.
# shellcheck shell=bash

CASES+=(
    "export_hostile_kind|kind names X%27);hostile(1);// and X%5C');hostile(2);// (LF, U+2028), a group </td><img onerror>, a <script> name; Ctrl+Shift+F12, the file clicked through in chromium"
    "export_relative_folder|ExportFolder=web/export (relative), the program started from another folder that has web/export too; Ctrl+Shift+F12"
    "geometry_30000_main|[Main] Left=0 Top=0 Right=30000 Bottom=30000"
    "geometry_30000_preview|[Preview] Left=0 Top=0 Right=30000 Bottom=30000, the preview opened with Space"
)

# Sets key $3 of section [$2] in the settings file of folder $1 (added at the section's end when missing; the
# section is added when it is missing too).
set_setting() {
    python3 - "$1/brackora.ini" "$2" "$3" "$4" <<'PY'
import re, sys
path, section, key, value = sys.argv[1:]
text = open(path, encoding="utf-8-sig").read().replace("\r\n", "\n")
head = re.search(r"^\[%s\]\n" % re.escape(section), text, re.M)
if not head:
    text = text.rstrip("\n") + "\n\n[%s]\n%s=%s\n" % (section, key, value)
else:
    end = text.find("\n[", head.end())
    end = len(text) if end < 0 else end + 1
    body = text[head.end():end]
    line = re.compile(r"^%s=.*$" % re.escape(key), re.M)
    body = line.sub("%s=%s" % (key, value), body, 1) if line.search(body) else \
        body.rstrip("\n") + "\n%s=%s\n\n" % (key, value)
    text = text[:head.end()] + body + text[end:]
open(path, "w", encoding="utf-8-sig", newline="\r\n").write(text)
PY
}

# Shows every template in window $1, presses Ctrl+Shift+F12 there and waits until file $2 is there (at most
# 10 s); false when it is not.
export_into() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    xdotool key ctrl+shift+F12
    for _ in $(seq 40); do
        [[ -f $2 ]] && wait_settled "$APP_PID" && return 0
        sleep 0.25
    done
    return 1
}

# The program's peak memory, as the kernel counts it.
peak_memory() { awk '/^VmHWM:/{printf "%d MB", $2 / 1024}' "/proc/$APP_PID/status" 2>/dev/null; }

# [section] Left/Top/Right/Bottom of the settings file $1, as one line.
stored_rectangle() {
    python3 - "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8-sig").read().replace("\r\n", "\n")
head = re.search(r"^\[%s\]\n((?:[^\[\n][^\n]*\n)*)" % sys.argv[2], text, re.M)
values = dict(l.split("=", 1) for l in head.group(1).splitlines() if "=" in l) if head else {}
print(" ".join("%s=%s" % (k, values.get(k, "-")) for k in ("Left", "Top", "Right", "Bottom")))
PY
}

apply_export_hostile_kind() {
    $MAKE hostile-kind "$1/EN/templates.xml" "$DIST/EN/templates.xml" || return 1
    mkdir -p "$1/export"
    set_setting "$1" Settings ExportFolder "$1/export"
}
look_export_hostile_kind() {
    local file="$APP/export/Test.EN.htm" profile
    if ! export_into "$1" "$file"; then
        NOTES+=("no Test.EN.htm after Ctrl+Shift+F12")
        return
    fi
    cp "$file" "$OUT/export_hostile_kind.htm"
    NOTES+=("links: $(grep -c '^<li>' "$file"); %27 in a link: $(grep -c "^<li>.*%27" "$file")")
    # The fragment in a page as a site embeds it, every link clicked, in a real browser without network.
    if ! command -v chromium >/dev/null; then
        NOTES+=("chromium missing: the page was not tried")
        return
    fi
    $MAKE export-page "$WORK/page.html" "$file"
    profile=$(mktemp -d)
    timeout 90 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --host-resolver-rules='MAP * ~NOTFOUND' --user-data-dir="$profile" --virtual-time-budget=10000 \
        --dump-dom "file://$WORK/page.html" >"$WORK/page.dump" 2>/dev/null
    timeout 90 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --host-resolver-rules='MAP * ~NOTFOUND' --user-data-dir="$profile" --window-size=1200,900 \
        --screenshot="$OUT/export_hostile_kind-page.png" "file://$WORK/page.html" >/dev/null 2>&1
    rm -rf "$profile"
    $MAKE export-verdict "$WORK/verdict.txt" "$WORK/page.dump"
    NOTES+=("$(cat "$WORK/verdict.txt")")
}

# The program is started from a folder of its own that also has web/export: only the program folder's may
# get the file. launch puts ./brackora after the wrapper's arguments; the wrapper takes it as $0 too.
apply_export_relative_folder() {
    mkdir -p "$1/web/export" "$WORK/started-from/web/export"
    set_setting "$1" Settings ExportFolder "web/export"
    # shellcheck disable=SC2016,SC2034 # expanded by that shell; WRAPPER is standard_run's
    WRAPPER=(sh -c 'program=$(realpath "$0"); cd "$1" && exec "$program"' ./brackora "$WORK/started-from")
}
look_export_relative_folder() {
    if export_into "$1" "$APP/web/export/Test.EN.htm"; then
        NOTES+=("written: <program folder>/web/export/Test.EN.htm")
    else
        NOTES+=("nothing in <program folder>/web/export")
    fi
    [[ -n $(ls -A "$WORK/started-from/web/export") ]] && NOTES+=("written below the start folder too")
    NOTES+=("ExportFolder kept: $(grep -c '^ExportFolder=web/export' "$APP/brackora.ini") line")
}

apply_geometry_30000_main() {
    local key value
    for key in Left=0 Top=0 Right=30000 Bottom=30000 State=0; do
        value=${key#*=}
        set_setting "$1" Main "${key%%=*}" "$value"
    done
}
look_geometry_30000_main() {
    NOTES+=("window $(xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')")
    NOTES+=("peak memory $(peak_memory)")
}
run_geometry_30000_main() { run_geometry geometry_30000_main Main; }

apply_geometry_30000_preview() {
    local key
    for key in Left=0 Top=0 Right=30000 Bottom=30000 State=0; do
        set_setting "$1" Preview "${key%%=*}" "${key#*=}"
    done
}
look_geometry_30000_preview() {
    local window
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$1" "${TEXT_ROW1[@]}"
    xdotool key space
    sleep 1
    wait_settled "$APP_PID"
    for window in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        [[ $window == "$1" ]] && continue
        is_override_redirect "$window" && continue
        NOTES+=("preview $(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')")
    done
    shoot geometry_30000_preview-open
    NOTES+=("peak memory $(peak_memory)")
}
run_geometry_30000_preview() { run_geometry geometry_30000_preview Preview; }

# The common run, then what the settings file holds for the section afterwards.
run_geometry() {
    local name=$1 section=$2
    KEEP=1 standard_run "$name"
    printf '%-24s | saved [%s] %s\n' "" "$section" "$(stored_rectangle "$OUT/work/$name/app/brackora.ini" "$section")"
    [[ ${KEEP:-0} == 1 ]] || rm -rf "$OUT/work/$name"
}
