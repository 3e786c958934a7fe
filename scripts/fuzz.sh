#!/usr/bin/env bash
# Builds the libFuzzer harnesses with the sanitized core build (scripts/build-sanitized.sh) and
# runs each for the given seconds on a working copy of its seed corpus.
# `scripts/fuzz.sh SECONDS [--seeds-only | --repeatable]`: with --seeds-only each harness only
# runs its seeds once; with --repeatable each runs at most SECONDS × 2000 inputs, and at most
# SECONDS, from a fixed seed on a fresh copy of its seeds, so the same build tries the same
# inputs each time (what CI does: a finding shows up here first, not as a random failure
# there); only a harness too slow to finish its inputs in time stops at a varying point.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
mode=${2:-}
targets=()
for source in Fuzz/*Fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
bash scripts/build-sanitized.sh "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${targets[@]}"; do
    seeds="Fuzz/corpus/$name"
    work="build-sanitize/corpus/$name"
    mkdir -p "$work"
    echo "== $name"
    if [ "$mode" = "--seeds-only" ]; then
        "build-sanitize/Fuzz/$name" -runs=0 "$seeds"
    elif [ "$mode" = "--repeatable" ]; then
        rm -rf "$work" && mkdir -p "$work"
        "build-sanitize/Fuzz/$name" -seed=1 -runs=$((seconds * 2000)) \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            "$work" "$seeds"
    else
        "build-sanitize/Fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" "$seeds"
    fi
done
