#!/usr/bin/env bash
# Starts the standalone app on the X display it is given, the way a player starts it on a machine
# without a sound card: it must open its window, say that no audio device is open, and quit with
# exit status 0 when the window's close button is clicked.
#   starts-and-quits.sh PROGRAM
set -euo pipefail

program="$1"
scratch="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# Its own settings file, and no JACK server started on its behalf.
HOME="$scratch" JACK_NO_START_SERVER=1 "$program" >"$scratch/output.txt" 2>&1 &
pid=$!

window=""
for _ in $(seq 100); do
    window="$(xdotool search --pid "$pid" --onlyvisible --name '^PELLMORA' 2>/dev/null | head -n 1 || true)"
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || { echo "the app ended before showing its window:"; cat "$scratch/output.txt"; exit 1; }
    sleep 0.1
done
[[ -n "$window" ]] || { echo "no window within 10 s"; exit 1; }

title="$(xdotool getwindowname "$window")"
echo "window $window: '$title'"

if ! grep -q '^ *[0-9]' /proc/asound/cards 2>/dev/null; then
    [[ "$title" == *"no audio device"* ]] || { echo "the title does not say that no audio device is open"; exit 1; }
fi

# The close button sits at the right end of the title bar JUCE draws.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 12)) 12 click 1

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
    echo "still running 10 s after the close button was clicked"
    exit 1
fi

status=0
wait "$pid" || status=$?
echo "exit status $status"
[[ $status -eq 0 ]]
[[ -f "$scratch/.config/PELLMORA.settings" ]] || { echo "quit without saving its settings"; exit 1; }
