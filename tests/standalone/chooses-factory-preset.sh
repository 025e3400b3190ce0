#!/usr/bin/env bash
# The app's Options menu on the test run's X display: Options → Factory presets → one preset, then
# the close button. The state the app saves on quitting must be the one the LV2 bundle carries for
# that preset (the lilv test checks those against the table), byte for byte.
#   chooses-factory-preset.sh APP LV2_MANIFEST PRESET_INDEX PRESET_NAME
set -euo pipefail

manifest="$2"
index="$3"
name="$4"

source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"
start_app "$1"
window="$(wait_for_window '^PELLMORA')"

# JUCE's menus lay their items out in rows of one height, a separator half a row, inside a
# one-pixel border: Options lists Audio/MIDI Settings, a separator, Factory presets, Save as
# preset, the two state items, a separator, Reset, a separator, Amp quality and Noise gate
# (9.5 rows).
# Resting on a submenu's row opens it.
xdotool mousemove --window "$window" 30 14 click 1
options="$(wait_for_window '^menu$' "$window")"
sleep 0.3   # JUCE's menus take no click in their first moments
read_settled_geometry "$options"
xdotool mousemove --window "$options" 40 $((1 + (HEIGHT - 2) * 4 / 19))

presets="$(wait_for_window '^menu$' "$window" "$options")"
sleep 0.3
read_settled_geometry "$presets"
xdotool mousemove --window "$presets" 40 $((1 + (HEIGHT - 2) * (2 * index + 1) / 18)) click 1
sleep 0.5

close_and_wait_for_exit "$window"
wait "$pid"

saved="$(sed -n 's/.*name="filterState" val="\([^"]*\)".*/\1/p' "$scratch/.config/PELLMORA.settings")"
expected="$(sed -n "/rdfs:label \"$name\"/{n;s/.*StateString> \"\\([^\"]*\\)\".*/\\1/p}" "$manifest")"
[[ -n "$expected" ]] || { echo "the manifest has no preset '$name'"; exit 1; }
if [[ "$saved" != "$expected" ]]; then
    echo "the app saved a state other than '$name':"
    echo "  saved:    $saved"
    echo "  expected: $expected"
    exit 1
fi
echo "the app saved the state of '$name'"
