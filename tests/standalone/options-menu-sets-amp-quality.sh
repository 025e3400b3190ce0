#!/usr/bin/env bash
# Chooses Options > Amp quality > "High quality" in the standalone app with the keyboard, as a
# player could, closes the app, and checks that the state it saved on quitting holds the choice:
# exactly the bytes of ' quality="high"' more than the state it saves when nothing was chosen.
# Then the same for Options > Noise gate > "Medium" and ' gate="medium"'.
# The app never renders offline, so its quality submenu ends with High quality: its last item
# gives the same state.
#   options-menu-sets-amp-quality.sh PROGRAM
set -euo pipefail

program="$1"
pid=""
scratch=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "$scratch" ]] && rm -rf "$scratch"' EXIT

# The app's window as it is now: JUCE may replace the first one it shows while it starts.
app_window() {
    local window=""
    for _ in $(seq 300); do
        window="$(xdotool search --pid "$pid" --onlyvisible --name '^PELLMORA' 2>/dev/null | tail -n 1 || true)"
        [[ -n "$window" ]] && xdotool getwindowgeometry "$window" >/dev/null 2>&1 && break
        window=""
        sleep 0.1
    done
    [[ -n "$window" ]] || { echo "no window within 30 s" >&2; exit 1; }
    echo "$window"
}

# Runs the app with settings of its own; CHOOSE="keys" picks an item with those keys, from the
# Options menu's first item, before closing. Prints the size of the plug-in state saved in its
# settings.
saved_state_size() {
    scratch="$(mktemp -d)"
    HOME="$scratch" JACK_NO_START_SERVER=1 "$program" >/dev/null 2>&1 &
    pid=$!
    app_window >/dev/null
    sleep 2

    if [[ -n "${CHOOSE:-}" ]]; then
        # The Options button sits at the left end of the title bar.
        xdotool mousemove --window "$(app_window)" 30 12 click 1
        sleep 1
        for key in $CHOOSE; do
            xdotool key "$key"
            sleep 0.5
        done
        sleep 1
    fi

    local window
    window="$(app_window)"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH - 12)) 12 click 1
    wait "$pid" || true
    pid=""

    sed -n 's/.*name="filterState" val="\([0-9]*\)\..*/\1/p' "$scratch/.config/PELLMORA.settings"
    rm -rf "$scratch"
    scratch=""
}

untouched="$(saved_state_size)"
# The two submenus are the last items: up to the one before last, into it, past Standard.
quality="$(CHOOSE="Up Up Right Down Return" saved_state_size)"
# The same submenu, round from its first item to its last.
last="$(CHOOSE="Up Up Right Up Return" saved_state_size)"
# Up to the last, into it, past Off and Light.
gate="$(CHOOSE="Up Right Down Down Return" saved_state_size)"
echo "state saved untouched: $untouched bytes; with High quality chosen: $quality bytes; with the quality menu's last item: $last bytes; with the Medium gate: $gate bytes"

[[ -n "$untouched" && -n "$quality" && -n "$last" && -n "$gate" ]] || { echo "the app saved no state"; exit 1; }
property=' quality="high"'
[[ "$quality" -eq $((untouched + ${#property})) ]] || { echo "the saved state does not hold the quality chosen in the menu"; exit 1; }
[[ "$last" -eq "$quality" ]] || { echo "the amp-quality menu offers more than Standard and High quality"; exit 1; }
property=' gate="medium"'
[[ "$gate" -eq $((untouched + ${#property})) ]] || { echo "the saved state does not hold the gate chosen in the menu"; exit 1; }
