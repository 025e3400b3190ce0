#!/usr/bin/env bash
# The app's first start (no settings saved yet) on a machine where ALSA has a default device, as
# on any desktop: with a JACK server running, the app must be the server's own client (so at its
# rate and period), on the first two system ports, and keep JACK's "system" without a rate or
# period of its own, so a later start follows the server again; without a server, ALSA's default
# device as before.
# Needs an X display.
#   first-start-prefers-jack.sh APP
set -euo pipefail
shopt -s inherit_errexit   # a check that fails inside $(first_start …) ends the test

app="$1"

scratch="$(mktemp -d)"
jackd_pid=""
pid=""
cleanup ()
{
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
    [[ -n "$jackd_pid" ]] && kill "$jackd_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

export JACK_DEFAULT_SERVER="pellmora-first-start-$$"
export JACK_NO_START_SERVER=1
logs=("$scratch/output.txt")
source "$(dirname "${BASH_SOURCE[0]}")/../jack-server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"

# Starts the app with a home of its own whose ALSA default is a device that plays nowhere, runs
# CHECK, closes the app and prints the audio setup it saved.
first_start ()
{
    export HOME="$scratch/home-$1"
    mkdir -p "$HOME"
    echo 'pcm.!default { type null }' > "$HOME/.asoundrc"

    "$app" >"$scratch/output.txt" 2>&1 &
    pid=$!
    window="$(wait_for_window '^PELLMORA')"
    "$2" >&2
    close_and_wait_for_exit "$window" >&2
    wait "$pid"
    pid=""
    grep -o '<DEVICESETUP[^>]*' "$HOME/.config/PELLMORA.settings" || true
}

# Lists each port of the app with the ports it is connected to, on one line.
app_connections () { jack_lsp -c PELLMORA | paste -sd ' ' | sed 's/ \+/ /g'; }

plays_on_jack ()
{
    wait_for "the app's own JACK ports" sh -c 'jack_lsp 2>/dev/null | grep -q "^PELLMORA:out_2$"'
    local expected="PELLMORA:in_1 system:capture_1 PELLMORA:in_2 system:capture_2 PELLMORA:out_1 system:playback_1 PELLMORA:out_2 system:playback_2"
    wait_for "the app's ports to be connected" sh -c "[ \"\$(jack_lsp -c PELLMORA | paste -sd ' ' | sed 's/ \\+/ /g')\" = '$expected' ]"
    echo "connections: $(app_connections)"
}

start_jack_server 44100 256
wait_for "the JACK server" jack_lsp >/dev/null 2>&1
with_jack="$(first_start jack plays_on_jack)"
echo "saved with a JACK server running: $with_jack"
for attribute in 'deviceType="JACK"' 'audioOutputDeviceName="system"' 'audioInputDeviceName="system"'; do
    [[ "$with_jack" == *"$attribute"* ]] || { echo "the app did not keep the server's device: no $attribute"; exit 1; }
done
[[ "$with_jack" != *"audioDeviceRate"* && "$with_jack" != *"audioDeviceBufferSize"* ]] \
    || { echo "the app fixed a rate or period of its own instead of following the server"; exit 1; }
stop_jack_server

plays_on_alsa ()
{
    local title
    title="$(xdotool getwindowname "$window")"
    echo "title without a JACK server: '$title'"
    [[ "$title" != *"no audio device"* ]] || { echo "the app opened no device"; exit 1; }
}
without_jack="$(first_start alsa plays_on_alsa)"
# JUCE's own choice is saved as no setup at all, so a later start chooses afresh.
[[ -z "$without_jack" ]] || { echo "the app saved a setup of its own without a JACK server: $without_jack"; exit 1; }
