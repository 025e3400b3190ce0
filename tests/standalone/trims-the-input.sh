#!/usr/bin/env bash
# The app's input trim on real audio: with -6 dB of trim kept in the app's settings, the phrase
# our client plays through the app's JACK ports must come back exactly as an offline render of
# the phrase 6 dB quieter, so the trim acts in front of everything and nowhere else. The trim is
# still in the settings when the app has quit. Needs an X display.
#   trims-the-input.sh APP JACK_LOOP RENDER RESPONSES_FOLDER
set -euo pipefail

app="$1"
loop="$2"
render="$3"
responses="$4"

source "$(dirname "${BASH_SOURCE[0]}")/app-on-jack.sh"
set_up_app_on_jack "$responses" '<VALUE name="inputTrimDecibels" val="-6.0"/>'
start_app_on_jack

"$loop" play PELLMORA "$scratch/input.wav" "$scratch/recorded.wav"
"$loop" phrase "$scratch/trimmed-input.wav" -6
"$render" --quiet --block-size 128 "$scratch/trimmed-input.wav" "$scratch/rendered.wav"
"$loop" compare "$scratch/recorded.wav" "$scratch/rendered.wav"

pid="$app_pid"
source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"
window="$(wait_for_window '^PELLMORA')"
close_and_wait_for_exit "$window"
app_pid=""

grep -q '<VALUE name="inputTrimDecibels" val="-6\(\.0\)\?"/>' "$HOME/.config/PELLMORA.settings" \
    || { echo "the settings lost the trim:"; cat "$HOME/.config/PELLMORA.settings"; exit 1; }
