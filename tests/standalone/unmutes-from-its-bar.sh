#!/usr/bin/env bash
# The first start plays nothing until the input is unmuted: the bar across the window that says
# so unmutes it in one click, goes, and the app starts unmuted next time. Driven on the test
# run's X display.
#   unmutes-from-its-bar.sh APP
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/app-window.sh"
start_app "$1"
echo 'pcm.!default { type null }' > "$scratch/.asoundrc"   # a device that plays nowhere
window="$(wait_for_window '^PELLMORA')"
read_settled_geometry "$window"
muted_height=$HEIGHT

# JUCE's title bar is 26 pixels high inside a 4-pixel border; the bar lies under it, 30 high,
# with "Unmute input" (96 wide) left of "Settings…" (70), 5 from its right end.
sleep 1
xdotool mousemove --window "$window" $((WIDTH - 4 - 5 - 70 - 4 - 48)) $((4 + 26 + 15)) click 1

for _ in $(seq 100); do
    read_settled_geometry "$window"
    (( HEIGHT == muted_height - 30 )) && break
    sleep 0.1
done
(( HEIGHT == muted_height - 30 )) || { echo "the bar is still there: the window is $HEIGHT high, $muted_height when muted"; exit 1; }

close_and_wait_for_exit "$window"
grep -q '<VALUE name="shouldMuteInput" val="0"/>' "$scratch/.config/PELLMORA.settings" \
    || { echo "the input is still muted:"; cat "$scratch/.config/PELLMORA.settings"; exit 1; }
