#!/usr/bin/env bash
# Installs the build dependencies, builds the plug-in with its tests, and runs the whole suite.
# The tests own the build's scratch development folder; editor tests need a display, so the
# suite runs under a virtual X server.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-tests"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLMORA_BUILD_TESTS=ON
cmake --build "$build" -j2

xvfb-run -a ctest --test-dir "$build" --output-on-failure
