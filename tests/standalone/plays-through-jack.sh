#!/usr/bin/env bash
# The standalone app on real audio: a JACK server of its own on the dummy driver (48 kHz, 128-sample
# periods), the app on its JACK ports with the input unmuted, our client playing a phrase into it
# and recording what comes out, which must match an offline render of the same phrase with the
# same settings. Then the server stops under the app: the app must keep running and say in its
# title that it has no audio device. When the server starts again the app must come back by
# itself on the same ports, say so in its title, and play the phrase as before. Needs an X display.
#   plays-through-jack.sh APP JACK_LOOP RENDER RESPONSES_FOLDER
set -euo pipefail

app="$1"
loop="$2"
render="$3"
responses="$4"

scratch="$(mktemp -d)"
jackd_pid=""
app_pid=""
# The server stops first, while the app is still its client: a server whose client was killed
# under it took 100 s to stop on two cores.
cleanup ()
{
    [[ -n "$jackd_pid" ]] && stop_jack_server
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A server name of this run's own, so no other JACK server on the machine is touched; the app's
# settings, and the player's folder holding the default cabinet's response, in a home of its own.
export JACK_DEFAULT_SERVER="pellmora-test-$$"
export JACK_NO_START_SERVER=1
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/home/data"
mkdir -p "$HOME/.config" "$XDG_DATA_HOME/pellmora/ir sounds"
cp "$responses/TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav" "$XDG_DATA_HOME/pellmora/ir sounds/"
cat > "$HOME/.config/PELLMORA.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="128"/>
  </VALUE>
</PROPERTIES>
SETTINGS

# Our client also runs the server freewheeling while the phrase plays, so no cycle has a deadline.
logs=("$scratch/output.txt")
source "$(dirname "${BASH_SOURCE[0]}")/../jack-server.sh"
start_jack_server
wait_for "the JACK server" jack_lsp >/dev/null 2>&1

"$app" >"$scratch/output.txt" 2>&1 &
app_pid=$!
wait_for "the app's JACK ports" sh -c 'jack_lsp 2>/dev/null | grep -q "^PELLMORA:out_2$"'

"$loop" play PELLMORA "$scratch/input.wav" "$scratch/recorded.wav"
"$render" --quiet --block-size 128 "$scratch/input.wav" "$scratch/rendered.wav"
"$loop" compare "$scratch/recorded.wav" "$scratch/rendered.wav"

pid="$app_pid"
source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"
window="$(wait_for_window '^PELLMORA')"
echo "window title with JACK running: '$(xdotool getwindowname "$window")'"

connections="$(jack_lsp -c PELLMORA)"
stop_jack_server

title_says_no_device () { [[ "$(xdotool getwindowname "$window")" == *"no audio device"* ]]; }
wait_for "the title to say that no audio device is open" title_says_no_device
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
