#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, test and run. Does nothing when all of
# them are already installed, so every other script can call it first.
set -euo pipefail

PACKAGES=(
    cmake g++ pkg-config
    libsdl2-dev libsdl2-ttf-dev libepoxy-dev libimgui-dev libstb-dev libtinygltf-dev libbullet-dev libglm-dev
    nlohmann-json3-dev libsimdjson-dev libsqlite3-dev libcli11-dev libglib2.0-dev dbus-daemon
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth mesa-utils libgl1-mesa-dri fonts-dejavu-core imagemagick
    dpkg-dev
    python3
    time bc
    clang libfuzzer-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    echo "install-deps: installing ${missing[*]}" >&2
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
    echo "install-deps: these packages are missing; install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
fi
