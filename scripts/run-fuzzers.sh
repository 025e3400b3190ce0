#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time, from the tree scripts/run-sanitizer-tests.sh
# built (AddressSanitizer and UndefinedBehaviorSanitizer included), starting from the committed
# seeds in fuzz/corpus/<target>/. A crash, a sanitizer report, an input that runs longer than the
# timeout or an allocation over the ceiling fails the run; the input is kept in
# build-sanitizers/fuzz-findings/. New inputs go to build-sanitizers/fuzz-corpus/, never into the
# repository.
#   scripts/run-fuzzers.sh [seconds per target, default 60]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitizers"
seconds="${1:-60}"
findings="$build/fuzz-findings"
mkdir -p "$findings"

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

fuzz processor_state -dict="$root/fuzz/state.dict"
fuzz component_state -dict="$root/fuzz/state.dict"
# A cabinet response needs a few megabytes at most, resampled and partitioned; no single
# allocation may come near this ceiling.
fuzz impulse_response_file -malloc_limit_mb=64
