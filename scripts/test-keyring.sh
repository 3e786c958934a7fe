#!/usr/bin/env bash
# Runs the secret-store adapter tests against a real Secret Service: a private D-Bus session
# with gnome-keyring unlocked by a throwaway password and a throwaway home folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=${1:-build/Tests/VeldrinPlatformTests}
HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
exec dbus-run-session -- bash -c '
    echo -n throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$0" --gtest_filter="KeychainSecretStore*"' "$tests"
