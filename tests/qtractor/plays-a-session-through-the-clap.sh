#!/usr/bin/env bash
# Qtractor, a real DAW, playing a session that holds PELLMORA's CLAP on an audio track: a JACK
# server of the test's own on the dummy driver, Qtractor on the X display it is given, with a
# session file (.qts) the test writes and a settings file whose CLAP paths hold the folder of the
# .clap under test (the session names the plug-in by file name only, so Qtractor finds it through
# those paths). Our JACK client starts JACK's transport, which Qtractor follows, and records
# Qtractor's master output; it must match pellmora-render's offline render of the same phrase.
# Needs an X display; Debian's Qtractor runs here only with NoAlsaSequencer preloaded.
#   plays-a-session-through-the-clap.sh CLAP PRELOAD JACK_LOOP RENDER RESPONSES_FOLDER
set -euo pipefail

clap="$(realpath "$1")"
preload="$(realpath "$2")"
loop="$3"
render="$4"
responses="$5"

scratch="$(mktemp -d)"
jackd_pid=""
qtractor_pid=""
# Qtractor goes first, and is killed outright if it stays (it may ask whether to save the session):
# a JACK server stopped under a client that hangs on may end without taking its name out of
# JACK's registry of servers, which holds eight.
cleanup ()
{
    if [[ -n "$qtractor_pid" ]]; then
        kill "$qtractor_pid" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$qtractor_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$qtractor_pid" 2>/dev/null || true
        wait "$qtractor_pid" 2>/dev/null || true
    fi
    [[ -n "$jackd_pid" ]] && kill "$jackd_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A server name of this checkout's own, the same in every run (runs in one build tree never
# overlap: ctest's "jack" lock), so JACK reclaims the name should a server ever end without
# giving it back. Qtractor's settings, and the player's folder holding the default cabinet's
# response (which the render reads too), in a home of its own.
export JACK_DEFAULT_SERVER="pellmora-qtractor-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd | md5sum | cut -c1-8)"
export JACK_NO_START_SERVER=1
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/home/data"
mkdir -p "$HOME/.config/rncbc.org" "$XDG_DATA_HOME/pellmora/ir sounds"
cp "$responses/TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav" "$XDG_DATA_HOME/pellmora/ir sounds/"

cat > "$HOME/.config/rncbc.org/Qtractor.conf" <<CONF
[Plugins]
ClapPaths=$(dirname "$clap")

[Options]
Logging\\MessagesLog=true
Logging\\MessagesLogPath=$scratch/qtractor.log
CONF

"$loop" phrase "$scratch/input.wav"
frames=76800   # the phrase: 1.6 s at 48 kHz

cat > "$scratch/session.qts" <<SESSION
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session version="0.9.31" name="pellmora-session">
 <properties>
  <directory>$scratch</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <tracks>
  <track name="Guitar" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <state>
    <mute>0</mute><solo>0</solo><record>0</record><monitor>0</monitor><gain>1</gain><panning>0</panning>
   </state>
   <clips>
    <clip name="phrase">
     <properties>
      <name>phrase</name><start>0</start><offset>0</offset><length>$frames</length><gain>1</gain><panning>0</panning>
     </properties>
     <audio-clip><filename>$scratch/input.wav</filename></audio-clip>
    </clip>
   </clips>
   <plugins>
    <plugin type="CLAP">
     <filename>$(basename "$clap")</filename>
     <index>0</index>
     <activated>1</activated>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
SESSION

# Qtractor plays nothing while the server freewheels (it keeps freewheeling for its own export),
# so the server runs in real time.
logs=("$scratch/qtractor.txt" "$scratch/qtractor.log")
source "$(dirname "${BASH_SOURCE[0]}")/../jack-server.sh"
start_jack_server
wait_for "the JACK server" jack_lsp >/dev/null 2>&1

LD_PRELOAD="$preload" qtractor "$scratch/session.qts" >"$scratch/qtractor.txt" 2>&1 &
qtractor_pid=$!

# Qtractor names its main window after the session once the session, its plug-in included, is
# loaded; its master bus's ports are there by then.
session_is_open () { xdotool search --pid "$qtractor_pid" --name '^pellmora-session' >/dev/null 2>&1; }
wait_for "Qtractor to open the session" session_is_open
wait_for "Qtractor's master outputs" sh -c 'jack_lsp 2>/dev/null | grep -q "^Qtractor:Master/out_2$"'

if grep -q "plugin not found" "$scratch/qtractor.log"; then
    echo "Qtractor did not find the plug-in:"; cat "$scratch/qtractor.log"; exit 1
fi

"$loop" record-transport Qtractor:Master/out_1 Qtractor:Master/out_2 "$scratch/recorded.wav"
"$render" --quiet --block-size 128 "$scratch/input.wav" "$scratch/rendered.wav"

# The dry phrase must not pass for the plug-in's output: the comparison has to tell them apart.
if "$loop" compare "$scratch/recorded.wav" "$scratch/input.wav" 1e-2 >/dev/null; then
    echo "Qtractor played the phrase without the plug-in"; cat "$scratch/qtractor.log"; exit 1
fi

"$loop" compare "$scratch/recorded.wav" "$scratch/rendered.wav" 1e-4 || { echo "-- qtractor's messages:"; cat "$scratch/qtractor.log"; exit 1; }
