#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for a bounded time.
#   bash fuzz/run.sh              # 25 seconds per target (what CI runs)
#   bash fuzz/run.sh 1800         # half an hour per target: an hour in all
#   FUZZ_JOBS=4 bash fuzz/run.sh 3600   # four fuzzing processes per target
# The corpus grows in build-fuzz/corpus/<target>/ from run to run; a crash, leak or timeout stops
# the run with a non-zero exit and leaves the input in build-fuzz/findings/ (see docs/fuzzing.md).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-25}"
jobs="${FUZZ_JOBS:-1}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBR_FUZZ=ON -DBR_WERROR=ON \
    -DBR_BUILD_TESTS=OFF -DBR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_scene_reader fuzz_scene_list

mkdir -p "$build/findings"
run() {
    local target="$1"
    shift
    mkdir -p "$build/corpus/$target"
    echo "fuzz: $target for ${seconds} s" >&2
    # The first folder receives what the fuzzer finds; the seed folders are only read.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/fuzz_$target" "$build/corpus/$target" "$@" -dict="$root/fuzz/scene.dict" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        $( ((jobs > 1)) && echo "-fork=$jobs" )
}
# Seeds: the shipped content as it is today, and a few small files of our own that reach templates,
# bindings and the scene list's refusals.
mkdir -p "$build/seeds/scene_list"
cp "$root/content/scenes.json" "$build/seeds/scene_list/shipped.json"
run scene_reader "$root/content/scenes" "$root/fuzz/seeds/scene"
run scene_list "$build/seeds/scene_list" "$root/fuzz/seeds/scene_list"
