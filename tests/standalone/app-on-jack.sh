# Sourced by the tests that play a phrase through the app on a JACK server of their own (dummy
# driver, 48 kHz, 128-sample periods). The sourcing script sets $app before calling these.

# A scratch folder, a server name of this run's own (so no other JACK server on the machine is
# touched), the app's settings with the input unmuted on the server's system ports and any more
# settings lines given, and the player's folder holding the default cabinet's response, in a home
# of its own; then the server, started.
#   set_up_app_on_jack RESPONSES_FOLDER [SETTINGS_LINE…]
set_up_app_on_jack ()
{
    local responses="$1"; shift
    scratch="$(mktemp -d)"
    jackd_pid=""
    app_pid=""
    trap clean_up_app_on_jack EXIT

    export JACK_DEFAULT_SERVER="pellmora-test-$$"
    export JACK_NO_START_SERVER=1
    export HOME="$scratch/home"
    export XDG_DATA_HOME="$scratch/home/data"
    mkdir -p "$HOME/.config" "$XDG_DATA_HOME/pellmora/ir sounds"
    cp "$responses/TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav" "$XDG_DATA_HOME/pellmora/ir sounds/"
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<PROPERTIES>'
        echo '  <VALUE name="shouldMuteInput" val="0"/>'
        if (( $# > 0 )); then printf '  %s\n' "$@"; fi
        echo '  <VALUE name="audioSetup">'
        echo '    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"'
        echo '                 audioDeviceRate="48000.0" audioDeviceBufferSize="128"/>'
        echo '  </VALUE>'
        echo '</PROPERTIES>'
    } > "$HOME/.config/PELLMORA.settings"

    logs=("$scratch/output.txt")
    source "$(dirname "${BASH_SOURCE[0]}")/../jack-server.sh"
    start_jack_server
    wait_for "the JACK server" jack_lsp >/dev/null 2>&1
}

# The server stops first, while the app is still its client: a server whose client was killed
# under it took 100 s to stop on two cores.
clean_up_app_on_jack ()
{
    [[ -n "$jackd_pid" ]] && stop_jack_server
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}

# Starts the app and waits for its ports on the server.
start_app_on_jack ()
{
    "$app" >"$scratch/output.txt" 2>&1 &
    app_pid=$!
    wait_for "the app's JACK ports" sh -c 'jack_lsp 2>/dev/null | grep -q "^PELLMORA:out_2$"'
}
