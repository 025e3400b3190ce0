#!/usr/bin/env bash
# The concurrency test, built with ThreadSanitizer: the audio thread processes without pause
# while the message thread changes the cabinet 10,000 times, restores states and opens and
# closes the editor, and a third thread automates every parameter. Any data race fails the
# run. Only that one test program is built, in a build tree of its own, with the debug
# information a report's stack needs (line tables), not a debugger's.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="$root/build-tsan"
sanitizer="-fsanitize=thread -fno-omit-frame-pointer"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMORA_BUILD_TESTS=ON \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DCMAKE_C_FLAGS="$sanitizer" -DCMAKE_CXX_FLAGS="$sanitizer" \
      -DCMAKE_EXE_LINKER_FLAGS="$sanitizer" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizer" \
      -DCMAKE_MODULE_LINKER_FLAGS="$sanitizer" "${launcher[@]}"
cmake --build "$build" -j"$jobs" --target PellmoraConcurrencyTests

# Reports inside JUCE that are JUCE's own are listed, each with its reason, in the
# suppressions file; nothing of ours is suppressed.
cd "$build/tests"
PELLMORA_CABINET_CHANGES=10000 \
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/thread-sanitizer.supp" \
    timeout 1200 xvfb-run -a ./PellmoraConcurrencyTests
