#!/usr/bin/env bash
# Runs .ci/run the way CI does on a small machine: on a fresh clone of this checkout's HEAD in a
# temporary folder, pinned to two cores, with the shared compiler cache as it is now (or empty
# with --cold, which uses a throwaway cache). Prints the wall time of each stage and the cache's
# hit counts. `scripts/ci-budget.sh [--cold] [CORES]` (CORES defaults to "0,1").
set -euo pipefail
cd "$(dirname "$0")/.."
cold=0
if [ "${1:-}" = "--cold" ]; then
    cold=1
    shift
fi
cores=${1:-0,1}
clone=$(mktemp -d /tmp/veldrin-ci.XXXXXX)
trap 'rm -rf "$clone"' EXIT
git clone --quiet . "$clone/veldrin"
if [ $cold -eq 1 ]; then
    export CCACHE_DIR="$clone/ccache"
fi
ccache --zero-stats >/dev/null
log="$clone/ci.log"
started=$SECONDS
status=0
(cd "$clone/veldrin" && taskset -c "$cores" .ci/run) >"$log" 2>&1 || status=$?
total=$((SECONDS - started))
grep '^==== stage .* took' "$log" || true
echo "CI on cores $cores: $total s ($((total / 60)) min), exit $status"
ccache --show-stats | grep -Ei 'hits|misses|cacheable' || true
if [ $status -ne 0 ]; then
    echo "Last lines of the log:"
    tail -40 "$log"
fi
exit $status
