#!/usr/bin/env bash
# The app as a player leaves it and finds it again, driven on the test run's X display: a window
# moved and resized comes back at that place and size; the title names the factory preset or the
# player's own preset that plays until a knob moves off it; "Save as preset…" keeps the state in
# the player's presets folder (asking before it replaces one), where damaged and foreign files are
# listed but never played, and the saved preset is chosen from the preset menu and restored at the next start.
#   keeps-window-and-own-presets.sh APP
set -euo pipefail

app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"

scratch="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$scratch"; true' EXIT
export HOME="$scratch" JACK_NO_START_SERVER=1 XDG_DATA_HOME="$scratch/data"
presets="$XDG_DATA_HOME/pellmora/presets"
echo 'pcm.!default { type null }' > "$HOME/.asoundrc"   # a device that plays nowhere: nothing else in the title

start ()
{
    "$app" >"$scratch/output.txt" 2>&1 &
    pid=$!
    window="$(wait_for_window '^PELLMORA')"
}

wait_for_title ()
{
    for _ in $(seq 300); do
        [[ "$(xdotool getwindowname "$window")" == "$1" ]] && return 0
        sleep 0.1
    done
    echo "the title is '$(xdotool getwindowname "$window")', not '$1'"
    exit 1
}

# Opens Options and types each group of keys into the menu that has the focus then, letting a
# submenu open between groups (JUCE's menus take no key in their first moments).
options_menu ()
{
    xdotool mousemove --window "$window" 30 14 click 1
    wait_for_window '^menu$' "$window" >/dev/null
    local keys
    for keys in "$@"; do
        sleep 0.5
        xdotool key $keys
    done
    sleep 0.5
}

# Options lists Audio/MIDI Settings, Factory presets, Save as preset…, the two state items, Reset,
# Amp quality and Noise gate. The pointer may rest on its first item as it opens, so its items are counted
# from the last one, where Up lands either way. An opened submenu has its first item highlighted,
# and Up from there wraps round to its last.
choose_preset ()   { options_menu "Up Up Up Up Up Up Up Right" "$* Return"; }

# The Gain knob's centre, from the faceplate's proportions (1023 x 1537 picture pixels, the knob
# at 219, 1138): the faceplate fills the window's width inside a 4-pixel border, down to its bottom.
turn_gain_knob ()
{
    read_settled_geometry "$window"
    local faceplate=$((WIDTH - 8))
    local top=$((HEIGHT - 4 - faceplate * 1537 / 1023))
    xdotool mousemove --window "$window" $((4 + faceplate * 219 / 1023)) $((top + faceplate * 1138 / 1023)) click 4
}

start
xdotool windowmove "$window" 120 80 windowsize "$window" 600 900

choose_preset Down Down Down Down          # the fifth factory preset
wait_for_title "PELLMORA - Classic Crunch"
turn_gain_knob
wait_for_title "PELLMORA"

options_menu "Up Up Up Up Up Up Return"   # Save as preset…
wait_for_window '^Save as preset$' "$window" >/dev/null
sleep 0.3
xdotool type "My Crunch"
xdotool key Return
wait_for_title "PELLMORA - My Crunch"
saved="$presets/My Crunch.pellmorapreset"
[[ -f "$saved" ]] || { echo "no preset file in $presets"; ls -la "$presets" || true; exit 1; }

# Saving under that name again asks before it replaces the preset, and keeps one file.
options_menu "Up Up Up Up Up Up Return"
wait_for_window '^Save as preset$' "$window" >/dev/null
sleep 0.3
xdotool type "My Crunch"
xdotool key Return
wait_for_window '^Replace preset$' "$window" >/dev/null
sleep 0.3
xdotool key Return
for _ in $(seq 100); do
    [[ -z "$(xdotool search --pid "$pid" --onlyvisible --name '^Replace preset$' 2>/dev/null)" ]] && break
    sleep 0.1
done
[[ "$(ls "$presets")" == "My Crunch.pellmorapreset" ]] || { echo "not one preset file:"; ls -la "$presets"; exit 1; }

printf 'not a preset' > "$presets/Broken.pellmorapreset"
printf 'VC2!\x1f\x00\x00\x00<Other><PARAM id="x" value="1"/></Other>\x00' > "$presets/Foreign.pellmorapreset"

choose_preset                                # the first factory preset
wait_for_title "PELLMORA - Clean Sparkle"
choose_preset Up Up                          # the last of the player's presets, above "Delete"
wait_for_title "PELLMORA - My Crunch"

# Where the window is left: the size asked for above, as the app keeps its proportions (read
# only now, long after the app answered the resize, which a loaded machine may answer late).
read_settled_geometry "$window"
left="$X $Y $WIDTH $HEIGHT"
echo "window left at: $left"
[[ "$X $Y $WIDTH" == "120 80 600" ]] || { echo "the window is not where it was moved and as wide as it was made"; exit 1; }
close_and_wait_for_exit "$window"
wait "$pid"
pid=""

# The preset file is the state the app plays with the name typed kept on its root element.
name_kept=' presetName="My Crunch"'
grep -q -F "$name_kept" "$saved" || { echo "the preset file does not keep the name typed"; exit 1; }
state_size="$(sed -n 's/.*name="filterState" val="\([0-9]*\)\..*/\1/p' "$HOME/.config/PELLMORA.settings")"
[[ "$state_size" == "$(( $(stat -c %s "$saved") - ${#name_kept} ))" ]] || { echo "the app plays a state of $state_size bytes, not the preset's"; exit 1; }

# The window may show at its first size for a moment before the app puts it back (a slow build
# lets that moment outlast a settled read): it must be back within ten seconds.
start
for _ in $(seq 100); do
    read_settled_geometry "$window"
    [[ "$X $Y $WIDTH $HEIGHT" == "$left" ]] && break
    sleep 0.1
done
echo "window at the next start: $X $Y $WIDTH $HEIGHT"
[[ "$X $Y $WIDTH $HEIGHT" == "$left" ]] || { echo "the window did not come back where it was left"; exit 1; }
wait_for_title "PELLMORA - My Crunch"
close_and_wait_for_exit "$window"
wait "$pid"
pid=""
