#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time, from the tree scripts/run-sanitizer-tests.sh
# built (AddressSanitizer and UndefinedBehaviorSanitizer included), starting from the committed
# seeds in fuzz/corpus/<target>/. A crash, a sanitizer report, an input that runs longer than the
# timeout or an allocation over the ceiling fails the run; the input is kept in
# build-sanitizers/fuzz-findings/. New inputs go to build-sanitizers/fuzz-corpus/, never into the
# repository. Each target fuzzes for the whole time on a core of its own, as many at once as
# there are cores (or PELLMORA_JOBS); their reports follow one another when all have ended.
#   scripts/run-fuzzers.sh [seconds per target, default 60]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-settings.sh"
build="$root/build-sanitizers"
seconds="${1:-60}"
findings="$build/fuzz-findings"
reports="$build/fuzz-reports"
mkdir -p "$findings" "$reports"

# libFuzzer brings the C++ library in ahead of the shared sanitizer runtime the tree links
# against; preloading the runtime puts it first, where it must be.
export LD_PRELOAD="$(clang -print-file-name=libclang_rt.asan-x86_64.so)"

fuzz()
{
    local name="$1"
    shift
    local corpus="$build/fuzz-corpus/$name"
    mkdir -p "$corpus"

    echo "== fuzz_$name, ${seconds} s"
    "$build/fuzz/fuzz_$name" "$corpus" "$root/fuzz/corpus/$name" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$@"
}

# In the background once a core is free; the target's report and exit status go to files.
names=()
start_fuzzing ()
{
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done

    local name="$1"
    names+=("$name")
    { if fuzz "$@" > "$reports/$name.txt" 2>&1; then echo 0; else echo 1; fi > "$reports/$name.status"; } &
}

start_fuzzing processor_state -dict="$root/fuzz/state.dict"
start_fuzzing component_state -dict="$root/fuzz/state.dict"
# A cabinet response needs a few megabytes at most, resampled and partitioned; no single
# allocation may come near this ceiling.
start_fuzzing impulse_response_file -malloc_limit_mb=64
wait

failed=()
for name in "${names[@]}"; do
    cat "$reports/$name.txt"
    [ "$(cat "$reports/$name.status" 2>/dev/null)" = 0 ] || failed+=("fuzz_$name")
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "failed: ${failed[*]} (inputs in $findings)"
    exit 1
fi
