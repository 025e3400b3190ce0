#!/usr/bin/env bash
# Starts the standalone app on the X display it is given, the way a player starts it on a machine
# without a sound card: it must open its window, say that no audio device is open, and quit with
# exit status 0 when the window's close button is clicked.
#   starts-and-quits.sh PROGRAM
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"
start_app "$1"
window="$(wait_for_window '^PELLMORA')"

title="$(xdotool getwindowname "$window")"
echo "window $window: '$title'"

if ! grep -q '^ *[0-9]' /proc/asound/cards 2>/dev/null; then
    [[ "$title" == *"no audio device"* ]] || { echo "the title does not say that no audio device is open"; exit 1; }
fi

close_and_wait_for_exit "$window"

status=0
wait "$pid" || status=$?
echo "exit status $status"
[[ $status -eq 0 ]]
[[ -f "$scratch/.config/PELLMORA.settings" ]] || { echo "quit without saving its settings"; exit 1; }
