#!/usr/bin/env bash
# The whole suite again, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer:
# any memory error, leak or undefined operation fails the run. The same tree builds the libFuzzer
# targets that scripts/run-fuzzers.sh runs afterwards, so every object also carries libFuzzer's
# coverage instrumentation and JUCE is compiled with sanitizers only once. Its debug information
# is the line tables a report's stack needs, not a debugger's.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="$root/build-sanitizers"
# The one undefined operation of JUCE's that we let pass, and why: tests/undefined-behaviour-ignorelist.txt.
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
sanitizers+=" -fsanitize-ignorelist=$root/tests/undefined-behaviour-ignorelist.txt"
instrumented="$sanitizers -fsanitize=fuzzer-no-link"

"$root/scripts/install-deps.sh"

# clang links its sanitizer runtime into executables only, statically, while the plug-in module
# must not leave symbols undefined. So every program and the module share the runtime's shared
# library instead, as with gcc; the module names it itself.
export CC=clang CXX=clang++
runtime="$("$CC" -print-file-name=libclang_rt.asan-x86_64.so)"
linked="$sanitizers -shared-libsan -Wl,-rpath,$(dirname "$runtime")"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
      -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
      -DPELLMORA_BUILD_TESTS=ON -DPELLMORA_BUILD_FUZZERS=ON -DPELLMORA_BUILD_PRESETS=OFF \
      -DCMAKE_C_FLAGS="$instrumented" -DCMAKE_CXX_FLAGS="$instrumented" \
      -DCMAKE_EXE_LINKER_FLAGS="$linked" -DCMAKE_SHARED_LINKER_FLAGS="$linked" \
      -DCMAKE_MODULE_LINKER_FLAGS="$linked $runtime" "${launcher[@]}"
cmake --build "$build" -j"$jobs"

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    xvfb-run -a ctest --test-dir "$build" -j"$jobs" --output-on-failure
