#!/usr/bin/env bash
# Builds the game and plays it: in a window when a display is available, otherwise headless for 60
# seconds of game time. Extra arguments go to the game (e.g. --seed 7, --data-dir DIR).
# Works from any directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j"$(nproc)" --target busroute

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$root/build/busroute" "$@"
else
    # 60 seconds of game time unless the arguments say how long.
    length=(--seconds 60)
    for arg in "$@"; do
        case "$arg" in --frames|--frames=*|--seconds|--seconds=*) length=() ;; esac
    done
    echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless" >&2
    exec "$root/build/busroute" --headless "${length[@]}" "$@"
fi
