#!/usr/bin/env bash
# Renders the demo DI phrase through one factory preset of each amp voice into demo/out/.
#   scripts/render-demo.sh [BUILD_DIR]     (default: build; pellmora-render is built if missing)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="${1:-$root/build}"
renderer="$build/tools/render/pellmora-render"
input="$root/demo/clean-guitar-di.wav"
outputs="$root/demo/out"

if [[ ! -x "$renderer" ]]; then
    cmake --build "$build" --target pellmora-render -j"$jobs"
fi

mkdir -p "$outputs"

render ()
{
    local name="$1" preset="$2"
    "$renderer" --quiet --preset "$preset" "$input" "$outputs/$name.wav"
    echo "wrote demo/out/$name.wav (preset \"$preset\")"
}

# The factory presets (Source/Presets/FactoryPresets.h) play at about the same loudness.
render clean   "Clean Sparkle"
render full    "Classic Crunch"
render hi-gain "Singing Lead"
