#!/usr/bin/env bash
# Whole-process frame time of the window front end under Xvfb with Mesa's llvmpipe, on two cores,
# for the shipped gameplay scene (the window opens at 1280x720; it shows the bus behind the start
# panel) and for a copy with 10,000 extra coins in view ahead of the bus. Targets: 16 ms per frame shipped, 25 ms with 10,000 coins; the first
# frame within 300 ms of start with Mesa's shader cache warm (the cold figure is printed beside it).
#
#   bash bench/window_frame_time.sh      BUILD_DIR=... CORES=0,1 FRAMES=300 ROUNDS=3 CONTENT_DIR=...
#
# CONTENT_DIR (default: content/ of this tree) lets an older build be timed on the content it knew.
#
# A frame's cost is the difference between a run of FRAMES+1 frames and a run of 1, divided by
# FRAMES, so start-up and shut-down fall out; the median of ROUNDS is printed. The first-frame time
# is the whole run of `--frames 1` (start, first scene, first frame drawn, exit). Then one run per
# scene with BR_PASS_TIMES set prints where a frame's drawing time goes, pass by pass (each pass
# waited for, so their sum is a little above the frame time).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cores="${CORES:-0,1}"
frames="${FRAMES:-300}"
rounds="${ROUNDS:-3}"
content_src="${CONTENT_DIR:-$root/content}"
exe="$build/busroute"
[[ -x "$exe" ]] || { echo "window_frame_time: no busroute in $build (set BUILD_DIR)" >&2; exit 1; }

# Seconds of wall time for one run of busroute with the given content and frame count.
run_seconds() {
    local content="$1" count="$2" start end
    start=$(date +%s.%N)
    taskset -c "$cores" "$exe" --content "$content" --data-dir "$work/data" --offline --scene 1 --frames "$count" \
        >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {
    local label="$1" content="$2" per=() one many
    for ((r = 0; r < rounds; ++r)); do
        one=$(run_seconds "$content" 1)
        many=$(run_seconds "$content" $((frames + 1)))
        per+=("$(echo "($many - $one) * 1000 / $frames" | bc -l)")
    done
    printf '%-26s %8.1f ms per frame\n' "$label" "$(printf '%s\n' "${per[@]}" | median)"
}

if [[ "${1:-}" == "--inner" ]]; then
    work="$BR_FRAME_TIME_WORK"
    export MESA_SHADER_CACHE_DIR="$work/shader-cache" SDL_AUDIODRIVER=dummy
    rm -rf "$MESA_SHADER_CACHE_DIR"
    cold=$(run_seconds "$work/content" 1)
    warm=$(run_seconds "$work/content" 1)
    printf '%-26s %8.0f ms (cold shader cache %.0f ms)\n' "first frame, warm" \
        "$(echo "$warm * 1000" | bc -l)" "$(echo "$cold * 1000" | bc -l)"
    measure "shipped gameplay scene" "$work/content"
    measure "with 10,000 coins" "$work/coins"
    for scene in content coins; do
        echo "passes, $scene:"
        BR_PASS_TIMES=1 taskset -c "$cores" "$exe" --content "$work/$scene" --data-dir "$work/data" --offline \
            --scene 1 --frames "$frames" 2>&1 >/dev/null | sed -n '/^pass times/,$p' | tail -n +2
    done
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content_src" "$work/content"
cp -r "$content_src" "$work/coins"
python3 - "$work/coins/scenes/gameplay.scene.json" <<'EOF'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
# At the scene's root, so they are drawn from the first frame (the levels wait for Play), in rows
# ahead of the bus where the camera sees them.
coins = [{"template": "Coin", "name": "Extra%d" % i,
          "position": [-99 + 2 * (i % 100), 0.5, 20 + 2 * (i // 100)]} for i in range(10000)]
doc["objects"].append({"name": "ExtraCoins", "children": coins})
json.dump(doc, open(path, "w"))
EOF

echo "window frame time at 1280x720 on cores ${cores}, $(cd "$root" && git rev-parse --short HEAD)"
# xvfb-run is a POSIX shell script, which drops exported bash functions: this file runs again inside.
export BUILD_DIR="$build" CORES="$cores" FRAMES="$frames" ROUNDS="$rounds" BR_FRAME_TIME_WORK="$work"
xvfb-run -a -s "-screen 0 1280x720x24" bash "${BASH_SOURCE[0]}" --inner
