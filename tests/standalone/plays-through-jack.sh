#!/usr/bin/env bash
# The standalone app on real audio: a JACK server of its own on the dummy driver (48 kHz, 128-sample
# periods), the app on its JACK ports with the input unmuted, our client playing a phrase into it
# and recording what comes out, which must match an offline render of the same phrase with the
# same settings. Then the server stops under the app: the app must keep running and say in its
# title that it waits for the server. When the server starts again the app must come back by
# itself on the same ports, say so in its title, and play the phrase as before. Needs an X display.
#   plays-through-jack.sh APP JACK_LOOP RENDER RESPONSES_FOLDER
set -euo pipefail

app="$1"
loop="$2"
render="$3"
responses="$4"

# Our client also runs the server freewheeling while the phrase plays, so no cycle has a deadline.
source "$(dirname "${BASH_SOURCE[0]}")/app-on-jack.sh"
set_up_app_on_jack "$responses"
start_app_on_jack

"$loop" play PELLMORA "$scratch/input.wav" "$scratch/recorded.wav"
"$render" --quiet --block-size 128 "$scratch/input.wav" "$scratch/rendered.wav"
"$loop" compare "$scratch/recorded.wav" "$scratch/rendered.wav"

pid="$app_pid"
source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"
window="$(wait_for_window '^PELLMORA')"
echo "window title with JACK running: '$(xdotool getwindowname "$window")'"

connections="$(jack_lsp -c PELLMORA)"
stop_jack_server

title_says_waiting () { [[ "$(xdotool getwindowname "$window")" == *"waiting for the JACK server"* ]]; }
wait_for "the title to say that the app waits for the JACK server" title_says_waiting
kill -0 "$app_pid" 2>/dev/null || { echo "the app ended with the JACK server"; cat "$scratch/output.txt"; exit 1; }
echo "window title after the server stopped: '$(xdotool getwindowname "$window")'"

start_jack_server
title_says_reconnected () { [[ "$(xdotool getwindowname "$window")" == *"reconnected to system"* ]]; }
wait_for "the title to say that the app is back on the server" title_says_reconnected
echo "window title after the server came back: '$(xdotool getwindowname "$window")'"

if [[ "$(jack_lsp -c PELLMORA)" != "$connections" ]]; then
    echo "the app came back on other ports; before the server stopped:"
    echo "$connections"
    echo "after it came back:"
    jack_lsp -c PELLMORA
    exit 1
fi

"$loop" play PELLMORA "$scratch/input.wav" "$scratch/recorded-again.wav"
"$loop" compare "$scratch/recorded-again.wav" "$scratch/rendered.wav"
