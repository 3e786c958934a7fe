#!/usr/bin/env bash
# Runs every GoogleTest executable in a build's Tests folder, each split into SHARDS processes
# that run side by side. One process per shard instead of one per test: under the sanitizers a
# test process takes seconds to start, which one-test-per-process ctest pays a thousand times.
# Then, as ctest does, the secret-store tests on a throwaway keyring and the tray's windows on
# an X server of their own, where those programs are installed, and last, alone, the tests
# that time what they check (Tests/timed-tests.txt). The Qt tests draw offscreen.
# `scripts/run-test-shards.sh BUILD_DIR [SHARDS]`; exits non-zero when any shard fails, after
# printing that shard's output.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
# The tests run in the build folder, as under ctest: the pictures they write go there.
cd "$build"
shards=${2:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

executables=()
for candidate in "$build"/Tests/*Tests; do
    [ -x "$candidate" ] && [ -f "$candidate" ] && executables+=("$candidate")
done
if [ ${#executables[@]} -eq 0 ]; then
    echo "No test executables in $build/Tests" >&2
    exit 1
fi

# The timed tests as one GoogleTest filter ("A*:B*").
timed=$(grep -v '^#' "$root/Tests/timed-tests.txt" | grep . | paste -sd: -)

failed=0
for executable in "${executables[@]}"; do
    name=$(basename "$executable")
    pids=()
    for ((index = 0; index < shards; index++)); do
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$index \
            "$executable" --gtest_brief=1 --gtest_filter="-$timed" >"$logs/$name.$index" 2>&1 &
        pids+=($!)
    done
    for index in "${!pids[@]}"; do
        if ! wait "${pids[$index]}"; then
            failed=1
            echo "== $name, shard $index of $shards, failed:"
            cat "$logs/$name.$index"
        fi
    done
done

# Runs one more check whose output is shown only when it fails.
extra() {
    local name=$1
    shift
    if "$@" >"$logs/$name" 2>&1; then
        echo "$name: passed"
    else
        failed=1
        echo "== $name failed:"
        cat "$logs/$name"
    fi
}
platform="$build/Tests/VeldrinPlatformTests"
if [ -x "$platform" ] && command -v dbus-run-session >/dev/null &&
    command -v gnome-keyring-daemon >/dev/null; then
    extra KeychainSecretStoreOnATestKeyring bash "$root/scripts/test-keyring.sh" "$platform"
fi
if [ -x "$build/Tests/VeldrinUITests" ] && command -v xvfb-run >/dev/null; then
    extra ShellWindowsUnderXvfb xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
        "$build/Tests/VeldrinUITests" --gtest_brief=1 \
        --gtest_filter='StatusItemController.*:EditActions.*'
fi
if [ -x "$platform" ] && [ -n "$timed" ]; then
    extra TimedTestsAlone "$platform" --gtest_brief=1 --gtest_filter="$timed"
fi

for executable in "${executables[@]}"; do
    name=$(basename "$executable")
    passed=$(cat "$logs/$name".* | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' |
        awk '{ total += $1 } END { print total + 0 }')
    echo "$name: $passed tests passed in $shards shards"
done
exit $failed
