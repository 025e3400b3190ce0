#!/usr/bin/env bash
# The app's Options menu on the test run's X display: Options → Factory presets → one preset, then
# the close button. The state the app saves on quitting must be the one the LV2 bundle carries for
# that preset (the lilv test checks those against the table), byte for byte.
#   chooses-factory-preset.sh APP LV2_MANIFEST PRESET_INDEX PRESET_NAME
set -euo pipefail

app="$1"
manifest="$2"
index="$3"
name="$4"

scratch="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT

HOME="$scratch" JACK_NO_START_SERVER=1 "$app" >"$scratch/output.txt" 2>&1 &
pid=$!

# The newest visible window of the app whose name matches, other than the ones given after it.
wait_for_window ()
{
    local pattern="$1"; shift
    for _ in $(seq 100); do
        found="$(xdotool search --pid "$pid" --onlyvisible --name "$pattern" 2>/dev/null | grep -v -x -F "$(printf '%s\n' none "$@")" | tail -n 1 || true)"
        [[ -n "$found" ]] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "no window named '$pattern' within 10 s" >&2
    cat "$scratch/output.txt" >&2
    return 1
}

window="$(wait_for_window '^PELLMORA')"

# JUCE's menus lay their items out in rows of one height, a separator half a row, inside a
# one-pixel border: Options lists Audio/MIDI Settings, a separator, Factory presets, the two
# state items, a separator and Reset. Resting on a submenu's row opens it.
xdotool mousemove --window "$window" 30 14 click 1
options="$(wait_for_window '^menu$' "$window")"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$options")"
xdotool mousemove --window "$options" 40 $((1 + (HEIGHT - 2) / 3))

presets="$(wait_for_window '^menu$' "$window" "$options")"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$presets")"
xdotool mousemove --window "$presets" 40 $((1 + (HEIGHT - 2) * (2 * index + 1) / 18)) click 1
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 12)) 12 click 1

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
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
