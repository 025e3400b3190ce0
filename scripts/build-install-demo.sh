#!/usr/bin/env bash
# Installs the build dependencies, builds the VST3 bundle, installs it into ~/.vst3 where Linux
# hosts look for plug-ins, and renders the demo phrase through the three amp voices.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target Pellmora_VST3 pellmora-render -j2

bundle="$build/Pellmora_artefacts/Release/VST3/PELLMORA.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/PELLMORA.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/PELLMORA.vst3"

"$root/scripts/render-demo.sh" "$build"
