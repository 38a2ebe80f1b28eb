#!/usr/bin/env bash
# Retakes the README's screenshots (docs/screenshots/) from the portable folder that ./run.sh builds, on a
# copy of it, in Xvfb with openbox, driven with xdotool; needs imagemagick and x11-utils besides what
# BRACKORA_WITH_X=1 scripts/deps.sh installs.
#   scripts/screenshots.sh [build folder] [output folder]
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-build}
mkdir -p "${2:-docs/screenshots}"
OUT=$(realpath "${2:-docs/screenshots}")
T=$(mktemp -d)
trap 'kill $APP $WM $XV 2>/dev/null; rm -rf "$T"' EXIT
cp -r "$BUILD/dist" "$T/app"; mkdir -p "$T/home"
rm -f "$T/app/brackora.ini"
# What the fill-in panel starts with, as a person who filled in a sheet before left it.
printf '%s\n' '[FillIn]' 'Event=Spring Open 2027' 'Date=17. 4. 2027' 'Place=Brno, Sportovní hala' \
    'Participants=Anna Nováková\nBára Černá\nČeněk Žďárský\nDavid Říha\nEva Šťastná\nFrantišek Ůlehla\nGita Dvořáková\nHynek Kříž\nIvana Malá\nJiří Horák\nKlára Veselá\nLukáš Beneš' \
    'Seeded=1' >"$T/app/brackora.ini"
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config LANG=C.UTF-8 LC_ALL=C.UTF-8
Xvfb :55 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & XV=$!
sleep 1; export DISPLAY=:55
openbox --sm-disable >/dev/null 2>&1 & WM=$!
sleep 1
"$T/app/brackora" >"$T/app.log" 2>&1 & APP=$!
for i in $(seq 50); do win=$(xdotool search --onlyvisible --pid $APP --name '^Brackora$' 2>/dev/null | head -n1); [[ -n $win ]] && break; sleep 0.2; done
xdotool windowactivate --sync $win; xdotool windowmove --sync $win 0 0; sleep 2
shot() {
    sleep ${2:-1}
    local info x y w h
    info=$(xwininfo -id "$win")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info"); y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info"); h=$(sed -n 's/.*Height: *//p' <<<"$info")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$OUT/$1.png"
}
shot welcome 1
# Search: Ctrl+F, a text, the hint of a row under the mouse.
xdotool key ctrl+f; xdotool type --delay 40 "elimination 16"; sleep 1.2
eval "$(xdotool getwindowgeometry --shell $win)"
xdotool mousemove --window $win 420 300; sleep 2.5
shot search 0.2
# Detail: Enter focuses the list, Down to a row; the panel follows.
xdotool mousemove --window $win 900 900
xdotool key Return; sleep 0.3; xdotool key Down; sleep 1.2
shot detail 0.5
# Preview: Space.
xdotool key space; sleep 2.5
pw=$(xdotool search --onlyvisible --pid $APP --name . 2>/dev/null | grep -v "^$win$" | tail -n1)
if [[ -n $pw ]]; then sv=$win; win=$pw; xdotool windowactivate --sync $win; shot preview 1.5; xdotool key Escape; win=$sv; fi
sleep 0.5; xdotool windowactivate --sync $win
# Fill in: a single-elimination bracket for 16, Ctrl+E; the panel starts from the values remembered.
xdotool key ctrl+f ctrl+a; xdotool type --delay 40 "single elimination bracket, 16"; sleep 1.2
xdotool key Return; sleep 0.3; xdotool key Down; sleep 1.2; xdotool key ctrl+e; sleep 3
pw=$(xdotool search --onlyvisible --pid $APP --name . 2>/dev/null | grep -v "^$win$" | tail -n1)
if [[ -n $pw ]]; then
    sv=$win; win=$pw; xdotool windowmove --sync $win 0 0; xdotool windowsize --sync $win 1180 980
    shot filled 2.5; xdotool key Escape; win=$sv
fi
sleep 0.5; xdotool windowactivate --sync $win
# Filter: all templates, a style from the box by keyboard.
xdotool key ctrl+f ctrl+a BackSpace; sleep 1
xdotool key Tab; sleep 0.3; xdotool key alt+Down; sleep 0.6; xdotool key Down; sleep 0.6; shot filter 0.6
xdotool key Return; sleep 1.2
xdotool mousemove --window $win 55 662 click 1; sleep 1
# Czech: the footer's Czech link.
xdotool key ctrl+f; sleep 0.3
eval "$(xdotool getwindowgeometry --shell $win)"
xdotool mousemove --window $win 832 $((HEIGHT - 44)) click 1; sleep 3
xdotool mousemove --window $win 900 900
xdotool key ctrl+f; xdotool type --delay 40 "pavouk 16"; sleep 1.5
shot czech 0.5
xdotool key alt+F4; sleep 1
