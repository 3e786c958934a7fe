#!/usr/bin/env bash
# Installs the Debian packages Veldrin needs to build, test and run.
# Does nothing when every package is already present.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache lld
    nlohmann-json3-dev libicu-dev
    qt6-base-dev qt6-websockets-dev qt6-svg-dev qtkeychain-qt6-dev
    libasound2-dev libxtst-dev xvfb
    # a window manager for the tests of how the app's windows stack
    openbox
    # the sound server's client library; a private server with null sinks for its tests
    libpulse-dev pulseaudio
    openssl dbus
    libgtest-dev libgmock-dev libbenchmark-dev
    # the format check, the sanitized build and the fuzzers (clang with its runtimes), the
    # keyring tests' private session
    clang libclang-rt-14-dev clang-format dbus gnome-keyring
    # reads back the cheat sheet's PDF in its tests
    poppler-utils
    # the web server, and the browser its pages are tested in
    libmicrohttpd-dev chromium
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
