#!/usr/bin/env bash
# Builds the core, the Linux adapters, the UI, their tests and the libFuzzer harnesses once, in
# build-sanitize: clang with AddressSanitizer and UndefinedBehaviorSanitizer, and coverage
# instrumentation for the fuzzers in the libraries they reach. Qt and the other system
# libraries stay uninstrumented. Line tables only, so the large test binaries link quickly and
# stacks still symbolize. No precompiled headers: clang's record the checkout's path, so every
# file using one would miss the compiler cache in another clone.
# `scripts/build-sanitized.sh [TARGET...]`: only the given targets (the fuzzers build only what
# they link); without any, everything but the app.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DVELDRIN_WERROR=ON \
    -DVELDRIN_SANITIZE=ON \
    -DVELDRIN_CORE_ONLY=OFF \
    -DVELDRIN_FUZZ=ON >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build-sanitize -j "$jobs" "${targets[@]}"
