#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and UndefinedBehaviorSanitizer, core
# only) and runs each for the given seconds on a working copy of its seed corpus.
# `scripts/fuzz.sh SECONDS [--seeds-only]`: with --seeds-only each harness only runs its seeds
# once (what CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
mode=${2:-}
jobs=${JOBS:-$(nproc)}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DVELDRIN_SANITIZE=ON -DVELDRIN_CORE_ONLY=ON \
    -DVELDRIN_FUZZ=ON >/dev/null
targets=()
for source in Fuzz/*Fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${targets[@]}"; do
    seeds="Fuzz/corpus/$name"
    work="build-fuzz/corpus/$name"
    mkdir -p "$work"
    echo "== $name"
    if [ "$mode" = "--seeds-only" ]; then
        "build-fuzz/Fuzz/$name" -runs=0 "$seeds"
    else
        "build-fuzz/Fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" "$seeds"
    fi
done
