#!/usr/bin/env bash
# Builds the libFuzzer harnesses with the sanitized core build (scripts/build-sanitized.sh) and
# runs each for the given seconds on a working copy of its seed corpus.
# `scripts/fuzz.sh SECONDS [--seeds-only]`: with --seeds-only each harness only runs its seeds
# once.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
mode=${2:-}
bash scripts/build-sanitized.sh
targets=()
for source in Fuzz/*Fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${targets[@]}"; do
    seeds="Fuzz/corpus/$name"
    work="build-sanitize/corpus/$name"
    mkdir -p "$work"
    echo "== $name"
    if [ "$mode" = "--seeds-only" ]; then
        "build-sanitize/Fuzz/$name" -runs=0 "$seeds"
    else
        "build-sanitize/Fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" "$seeds"
    fi
done
