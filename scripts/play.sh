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
    echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless for 60 s" >&2
    exec "$root/build/busroute" --headless --seconds 60 "$@"
fi
