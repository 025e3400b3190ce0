#!/usr/bin/env bash
# Renders the demo DI phrase through each of the three amp voices into demo/out/.
#   scripts/render-demo.sh [BUILD_DIR]     (default: build; pellmora-render is built if missing)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
renderer="$build/tools/render/pellmora-render"
input="$root/demo/clean-guitar-di.wav"
outputs="$root/demo/out"

if [[ ! -x "$renderer" ]]; then
    cmake --build "$build" --target pellmora-render -j2
fi

mkdir -p "$outputs"

render ()
{
    local name="$1"
    shift
    "$renderer" --quiet "$@" "$input" "$outputs/$name.wav"
    echo "wrote demo/out/$name.wav"
}

# Each voice with the settings a player might start from, at about the same loudness
# (around -21 dBFS RMS): the Clean voice adds little gain of its own, so it needs more Volume.
render clean   --amp clean   --gain 6 --bass 5 --mid 5 --treble 6 --cab "2x12 Blue"  --volume 9.5
render full    --amp full    --gain 5 --bass 6 --mid 6 --treble 5 --cab "4x12 Green" --volume 6
render hi-gain --amp hi-gain --gain 7 --bass 6 --mid 4 --treble 6 --cab "4x12 V30"   --volume 6.5
