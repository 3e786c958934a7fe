#!/usr/bin/env bash
# Runs a command on a private X server with a real window manager (openbox), as a plain desktop
# session has it: the windows' stacking, frames and owners are then the window manager's. The
# server picks its own display number and writes it out, so runs side by side never share one.
# The screen is 1280 × 720, low enough that the settings window's content fills its height.
# The command waits for the window manager itself (its tests look for it on the root window);
# both are stopped when the command ends, and its exit status is this script's.
set -euo pipefail
work=$(mktemp -d)
server=""
manager=""
cleanup() {
    if [ -n "$manager" ]; then kill "$manager" 2>/dev/null || true; fi
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>"$work/display" 2>"$work/server.log" &
server=$!
# The number comes once the server listens; it gives up within 10 s.
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "The X server didn't start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A home of its own, so no user settings reach the window manager.
HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/manager.log" 2>&1 &
manager=$!

export VELDRIN_TEST_WINDOW_MANAGER=openbox
status=0
"$@" || status=$?
exit "$status"
