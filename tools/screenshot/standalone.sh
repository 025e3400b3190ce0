#!/usr/bin/env bash
# Photographs the standalone app's window as a player first sees it on a machine without a
# sound card: docs/standalone.png. Needs xvfb, xdotool and ImageMagick's import.
#   tools/screenshot/standalone.sh [PROGRAM]    (default: build/…/Standalone/PELLMORA)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$(realpath "${1:-$root/build/Pellmora_artefacts/Release/Standalone/PELLMORA}")"

# On a virtual display of its own, large enough for the whole window.
if [[ -z "${PELLMORA_SCREENSHOT_DISPLAY:-}" ]]; then
    PELLMORA_SCREENSHOT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

scratch="$(mktemp -d)"
HOME="$scratch" JACK_NO_START_SERVER=1 "$program" >/dev/null 2>&1 &
pid=$!

until window="$(xdotool search --pid "$pid" --onlyvisible --name '^PELLMORA' 2>/dev/null | head -n 1)"; do
    kill -0 "$pid" || { echo "the app ended before showing its window"; exit 1; }
    sleep 0.1
done

sleep 2   # let the faceplate finish painting
import -window "$window" "$root/docs/standalone.png"
kill -INT "$pid"
wait "$pid" || true
rm -rf "$scratch"
echo "wrote docs/standalone.png"
