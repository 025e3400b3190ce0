#!/usr/bin/env bash
# Our VST3 and LV2 next to Guitarix's amp and cabinet (Debian guitarix-lv2) in one headless
# Ardour 7 session (ardour7-lua, Dummy backend, noise on every input): each plug-in's own time per
# cycle as Ardour measures it (PluginInsert statistics). A benchmark, never a test.
#
#   bench/ardour/run-ardour-session.sh <build>/Pellmora_artefacts/Release [seconds] [runs]
#
# Needs ardour (7.x) and guitarix-lv2. The figures are only comparable within one run, on an
# otherwise idle machine.
set -euo pipefail

artefacts="$(cd "${1:?the Pellmora_artefacts/Release folder of a build}" && pwd)"
seconds="${2:-20}"
runs="${3:-3}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A home of its own: Ardour's configuration and plug-in cache start empty, and the VST3 scanner
# finds our bundle in the per-user VST3 folder.
mkdir -p "$scratch/home/.vst3" "$scratch/home/.lv2"
ln -s "$artefacts/VST3/PELLMORA.vst3" "$scratch/home/.vst3/PELLMORA.vst3"
ln -s "$artefacts/LV2/PELLMORA.lv2" "$scratch/home/.lv2/PELLMORA.lv2"

# Headless Ardour only reads the VST3 scanner's cache; its scanner is not on the library path.
HOME="$scratch/home" LD_LIBRARY_PATH=/usr/lib/ardour7 \
    /usr/lib/ardour7/ardour-vst3-scanner "$scratch/home/.vst3/PELLMORA.vst3" > /dev/null

for run in $(seq 1 "$runs"); do
    echo "run $run of $runs"
    HOME="$scratch/home" VST3_PATH="$scratch/home/.vst3" LV2_PATH="$scratch/home/.lv2:/usr/lib/lv2" \
    PELLMORA_SESSION_FOLDER="$scratch/session-$run" PELLMORA_SECONDS="$seconds" \
        timeout $((seconds + 300)) ardour7-lua "$here/plugin-cycle-times.lua" 2>&1 \
        | grep -E "^(cycle|error|warning)" || true
done
