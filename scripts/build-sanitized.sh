#!/usr/bin/env bash
# Builds the Qt-free core, its tests and the libFuzzer harnesses once, in build-sanitize: clang
# with AddressSanitizer and UndefinedBehaviorSanitizer, and coverage instrumentation for the
# fuzzers. Line tables only, so the large test binaries link quickly and stacks still symbolize.
# No precompiled headers: clang's record the checkout's path, so every file using one would miss
# the compiler cache in another clone (the batched test files parse their headers once a batch).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DVELDRIN_WERROR=ON -DVELDRIN_SANITIZE=ON \
    -DVELDRIN_CORE_ONLY=ON -DVELDRIN_FUZZ=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
