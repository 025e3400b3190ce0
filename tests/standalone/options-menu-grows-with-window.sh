#!/usr/bin/env bash
# The app's Options menu grows with the window, as the faceplate's menus do: opened in a window
# three times as wide, it is more than twice as wide. Driven on the test run's X display.
#   options-menu-grows-with-window.sh APP
set -euo pipefail

app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"

# Opens the Options menu in the app that runs, reads its width, closes the menu and the app.
read_menu_width ()
{
    local window menu
    window="$(wait_for_window '^PELLMORA')"
    sleep 1
    xdotool mousemove --window "$window" 30 14 click 1
    menu="$(wait_for_window '^menu$' "$window")"
    read_settled_geometry "$menu"
    menu_width=$WIDTH
    xdotool key Escape
    sleep 0.5
    close_and_wait_for_exit "$window"
    wait "$pid" || true
}

start_app "$app"
read_menu_width
small=$menu_width

# The faceplate at its largest, the window at the screen's corner so its Options button is on it.
sed -i -e 's/name="faceplateWidth" val="[0-9]*"/name="faceplateWidth" val="1200"/' \
       -e 's/name="faceplateHeight" val="[0-9]*"/name="faceplateHeight" val="1803"/' \
       -e 's/name="windowX" val="-\?[0-9]*"/name="windowX" val="0"/' \
       -e 's/name="windowY" val="-\?[0-9]*"/name="windowY" val="0"/' "$scratch/.config/PELLMORA.settings"
HOME="$scratch" JACK_NO_START_SERVER=1 "$app" >"$scratch/output.txt" 2>&1 &
pid=$!
read_menu_width
large=$menu_width

echo "the Options menu is $small wide at the opening size, $large wide at the largest"
(( large > 2 * small )) || { echo "the menu did not grow with the window"; exit 1; }
