#!/usr/bin/env bash
# Installs the build dependencies, builds the plug-in with its tests, and runs the whole suite.
# The tests own the build's scratch development folder; editor tests need a display, so the
# suite runs under a virtual X server. Tests run side by side, one per core, where their
# RESOURCE_LOCKs allow (tests/CMakeLists.txt).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="$root/build-tests"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLMORA_BUILD_TESTS=ON "${launcher[@]}"
cmake --build "$build" -j"$jobs"

xvfb-run -a ctest --test-dir "$build" -j"$jobs" --output-on-failure
