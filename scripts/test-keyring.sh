#!/usr/bin/env bash
# Runs the secret-store adapter tests against a real Secret Service: a private D-Bus session
# with gnome-keyring unlocked by a throwaway password, and a throwaway home folder. The user's
# own keyring is never reached.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=${1:-build/Tests/VeldrinPlatformTests}
HOME=$(mktemp -d)
export HOME XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config" XDG_CACHE_HOME="$HOME/cache"
export XDG_RUNTIME_DIR="$HOME/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export VELDRIN_TEST_KEYRING=1
trap 'rm -rf "$HOME"' EXIT
dbus-run-session -- bash -c '
    echo -n throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$0" --gtest_filter="KeychainSecretStore*"' "$tests"
