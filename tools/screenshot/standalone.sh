#!/usr/bin/env bash
# Photographs the standalone app's window at its opening size as a player sees it playing:
# docs/standalone.png. The app plays through a JACK server of its own (dummy driver) with a
# metronome's beeps on both inputs, so its strip's meters move, the strip's next button steps to
# the fifth factory preset, and the strip's tuner is opened with its mute off, so it names the
# beeps' note while the output meter still moves. Needs xvfb, jackd and jack_metro (jackd2), xdotool and
# ImageMagick's import.
#   tools/screenshot/standalone.sh [PROGRAM]    (default: build/…/Standalone/PELLMORA)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$(realpath "${1:-$root/build/Pellmora_artefacts/Release/Standalone/PELLMORA}")"

# On a virtual display of its own, large enough for the whole window.
if [[ -z "${PELLMORA_SCREENSHOT_DISPLAY:-}" ]]; then
    PELLMORA_SCREENSHOT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

scratch="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT
export HOME="$scratch" JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER="pellmora-screenshot-$$"
mkdir -p "$HOME/.config"
cat > "$HOME/.config/PELLMORA.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
SETTINGS

jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
pids+=($!)
until jack_lsp >/dev/null 2>&1; do sleep 0.1; done

"$program" >/dev/null 2>&1 &
pid=$!
pids+=($pid)

until window="$(xdotool search --pid "$pid" --onlyvisible --name '^PELLMORA' 2>/dev/null | head -n 1)"; do
    kill -0 "$pid" || { echo "the app ended before showing its window"; exit 1; }
    sleep 0.1
done

jack_metro --bpm 100 --frequency 330 --duration 550 --amplitude 0.9 >/dev/null 2>&1 &
pids+=($!)
until jack_lsp | grep -q '^metro:'; do sleep 0.1; done
for input in in_1 in_2; do jack_connect metro:100_bpm "PELLMORA:$input"; done

# The strip's next button, 139 by 16 strip units in, under the 26-pixel title bar inside the 4-pixel border.
sleep 1
for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$window" $((4 + 139)) $((4 + 26 + 16)) click 1
    sleep 0.3
done

# The tuner's MUTE and TUNER switches, 341 strip units in, 44 and 16 down.
xdotool mousemove --window "$window" $((4 + 341)) $((4 + 26 + 44)) click 1
sleep 0.3
xdotool mousemove --window "$window" $((4 + 341)) $((4 + 26 + 16)) click 1

sleep 1.5   # let the faceplate finish painting and a beep reach the meters and the tuner
import -window "$window" "$root/docs/standalone.png"
kill -INT "$pid"
wait "$pid" || true
echo "wrote docs/standalone.png"
