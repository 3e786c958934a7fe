#!/usr/bin/env bash
# Runs every test of a build with ctest; a test that fails is run once more, and the run fails
# only if it fails again. Every test that needed the second run is listed loudly at the end:
# a test that fails now and then is a fault to find, not something to retry away.
# `scripts/run-tests.sh BUILD_DIR [JOBS]`
set -uo pipefail
build=${1:?build folder}
jobs=${2:-$(nproc)}
cd "$build"

if ctest --output-on-failure -j "$jobs"; then
    exit 0
fi
failed_first=$(cut -d: -f2- Testing/Temporary/LastTestsFailed.log 2>/dev/null)
echo
echo "Running the failed tests once more:"
ctest --output-on-failure --rerun-failed -j "$jobs"
status=$?
echo
echo "########################################################################"
echo "# FLAKY OR FAILING: these tests failed on the first run:"
while IFS= read -r name; do
    [ -n "$name" ] && echo "#   $name"
done <<<"$failed_first"
if [ $status -eq 0 ]; then
    echo "# They passed when run again: each is a fault to find (a race, a time"
    echo "# limit, a shared resource), not load."
fi
echo "########################################################################"
exit $status
