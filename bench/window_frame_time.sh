#!/usr/bin/env bash
# Whole-process frame time of the window front end under Xvfb with Mesa's llvmpipe, on two cores,
# for the shipped gameplay scene (the window opens at 1280x720; it shows the bus behind the start
# panel) and for a copy with 10,000 extra coins in view ahead of the bus. Targets: 16 ms per frame shipped, 25 ms with 10,000 coins; the first
# frame within 300 ms of start with Mesa's shader cache warm (the cold figure is printed beside it).
# Then the shipped game played from its menu by the autopilot, timed while it drives the first level
# (the HUD, the route map and the road ahead), and the peak resident memory of every kind of run
# (target: 150 MB). The same figures follow at each further size of SIZES.
#
#   bash bench/window_frame_time.sh      BUILD_DIR=... CORES=0,1 FRAMES=300 ROUNDS=3 CONTENT_DIR=...
#                                        SIZES="1280x720 1920x1080" DRIVE_FROM=600 DRIVE_FRAMES=600
#
# CONTENT_DIR (default: content/ of this tree) lets an older build be timed on the content it knew.
# CORES=all runs on every core of the machine. SIZES lists the window sizes, each under an Xvfb
# screen of its own size (a build without --window-size times only 1280x720).
#
# A frame's cost is the difference between a run of FRAMES+1 frames and a run of 1, divided by
# FRAMES, so start-up and shut-down fall out; the median of ROUNDS is printed. The first-frame time
# is the whole run of `--frames 1` (start, first scene, first frame drawn, exit). Then one run per
# scene with BR_PASS_TIMES set prints where a frame's drawing time goes, pass by pass (each pass
# waited for, so their sum is a little above the frame time), and the same table for the driving
# frames, worked out from two such runs as the frame time is. The driving frame is the difference
# between runs of DRIVE_FROM+DRIVE_FRAMES and DRIVE_FROM frames with --autopilot, divided by
# DRIVE_FRAMES; by frame DRIVE_FROM the autopilot has been through the menu, the showroom and the
# start panel (about 400 frames) and the bus is on the road, so both runs start alike and the
# difference is DRIVE_FRAMES frames of driving (more than FRAMES by default, as the longer runs
# before them vary more; the first level takes about 3,400 frames to drive). A run's peak resident
# memory is its maximum resident set size, as /usr/bin/time reports it; the largest of each kind of
# run is printed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cores="${CORES:-0,1}"
[[ "$cores" == "all" ]] && cores="0-$(($(nproc --all) - 1))"
frames="${FRAMES:-300}"
rounds="${ROUNDS:-3}"
sizes="${SIZES:-1280x720 1920x1080}"
drive_from="${DRIVE_FROM:-600}"
drive_frames="${DRIVE_FRAMES:-600}"
content_src="${CONTENT_DIR:-$root/content}"
exe="$build/busroute"
[[ -x "$exe" ]] || { echo "window_frame_time: no busroute in $build (set BUILD_DIR)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "window_frame_time: /usr/bin/time is missing (package time)" >&2; exit 1; }

# Seconds of wall time for one run of busroute with the given content and frame count; any further
# arguments go to busroute (the first scene is the gameplay scene unless they say otherwise). Its
# peak resident memory in kB is added to the file $rss_file. With fresh_data set, the run starts on a
# data directory of its own, as a first start does, so what one run saved changes no other.
run_seconds() {
    local content="$1" count="$2" data="$work/data" start end
    shift 2
    if [[ -n "${fresh_data:-}" ]]; then
        data="$work/fresh-data"
        rm -rf "$data"
    fi
    [[ " $* " == *" --scene "* ]] || set -- --scene 1 "$@"
    start=$(date +%s.%N)
    if ! /usr/bin/time -a -o "$rss_file" -f %M taskset -c "$cores" "$exe" --content "$content" \
        --data-dir "$data" --offline --frames "$count" "${size_arguments[@]}" "$@" >"$work/run.log" 2>&1; then
        echo "window_frame_time: this run failed: busroute --frames $count $*" >&2
        tail -n 5 "$work/run.log" >&2
        return 1
    fi
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The per-frame cost of the `count` frames after the first `from`; any further arguments go to
# busroute. Each kind of run keeps its memory peaks in a file of its own, named by `tag`.
measure_from() {
    local label="$1" tag="$2" content="$3" from="$4" count="$5" per=() one many
    shift 5
    rss_file="$work/rss-$tag"
    for ((r = 0; r < rounds; ++r)); do
        one=$(run_seconds "$content" "$from" "$@")
        many=$(run_seconds "$content" $((from + count)) "$@")
        per+=("$(echo "($many - $one) * 1000 / $count" | bc -l)")
    done
    printf '%-26s %8.1f ms per frame\n' "$label" "$(printf '%s\n' "${per[@]}" | median)"
}

measure() { measure_from "$1" "$2" "$3" 1 "$frames"; }

# One run's table of pass times, each line "NAME|MS|FRAMES"; the arguments go to busroute.
pass_table() {
    BR_PASS_TIMES=1 taskset -c "$cores" "$exe" --content "$work/content" --data-dir "$work/fresh-data" --offline \
        "${size_arguments[@]}" "$@" 2>&1 >/dev/null | sed -n '/^pass times/,$p' |
        sed -E 's/^  (.*[^ ]) +([0-9.]+) ms  \(([0-9]+) frames\)$/\1|\2|\3/;t;d'
}

# Where a driving frame's time goes: the means of a run to DRIVE_FROM and of one to
# DRIVE_FROM+DRIVE_FRAMES, each weighed by its frames, leave the mean of the frames between.
driving_passes() {
    rm -rf "$work/fresh-data"
    pass_table --scene 0 --autopilot --frames "$drive_from" >"$work/passes-before"
    rm -rf "$work/fresh-data"
    pass_table --scene 0 --autopilot --frames $((drive_from + drive_frames)) >"$work/passes-through"
    awk -F'|' 'NR == FNR { sum[$1] = $2 * $3; count[$1] = $3; next }
        ($1 in sum) && $3 > count[$1] {
            ms = ($2 * $3 - sum[$1]) / ($3 - count[$1]); total += ms
            printf "  %-16s %8.2f ms  (%d frames)\n", $1, ms, $3 - count[$1]
        }
        END { printf "  %-16s %8.2f ms\n", "all", total }' "$work/passes-before" "$work/passes-through"
}

# The largest peak of one kind of run, in MB.
peak_line() {
    local label="$1" tag="$2"
    [[ -s "$work/rss-$tag" ]] || return 0
    printf '%-26s %8.0f MB peak resident\n' "$label" \
        "$(grep -E '^[0-9]+$' "$work/rss-$tag" | sort -n | tail -n 1 | awk '{print $1 / 1024}')"
}

if [[ "${1:-}" == "--inner" ]]; then
    work="$BR_FRAME_TIME_WORK"
    size="${BR_WINDOW_SIZE:-1280x720}"
    # The window opens at 1280x720 by itself, and a build older than --window-size knows no other.
    size_arguments=()
    [[ "$size" == "1280x720" ]] || size_arguments=(--window-size "$size")
    export MESA_SHADER_CACHE_DIR="$work/shader-cache" SDL_AUDIODRIVER=dummy
    rm -rf "$MESA_SHADER_CACHE_DIR" "$work"/rss-*
    rss_file="$work/rss-first"
    cold=$(run_seconds "$work/content" 1)
    warm=$(run_seconds "$work/content" 1)
    printf '%-26s %8.0f ms (cold shader cache %.0f ms)\n' "first frame, warm" \
        "$(echo "$warm * 1000" | bc -l)" "$(echo "$cold * 1000" | bc -l)"
    measure "shipped gameplay scene" shipped "$work/content"
    measure "with 10,000 coins" coins "$work/coins"
    if "$exe" --help | grep -q -- '--autopilot'; then
        fresh_data=1 measure_from "driving, autopilot" driving "$work/content" "$drive_from" "$drive_frames" \
            --scene 0 --autopilot
    else
        echo "driving, autopilot: this build has no --autopilot"
    fi
    for scene in content coins; do
        echo "passes, $scene:"
        BR_PASS_TIMES=1 taskset -c "$cores" "$exe" --content "$work/$scene" --data-dir "$work/data" --offline \
            --scene 1 --frames "$frames" "${size_arguments[@]}" 2>&1 >/dev/null | sed -n '/^pass times/,$p' |
            tail -n +2
    done
    if "$exe" --help | grep -q -- '--autopilot'; then
        echo "passes, driving:"
        driving_passes
    fi
    echo "memory:"
    peak_line "first frame" first
    peak_line "shipped gameplay scene" shipped
    peak_line "with 10,000 coins" coins
    peak_line "driving, autopilot" driving
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content_src" "$work/content"
cp -r "$content_src" "$work/coins"
python3 - "$work/coins/scenes/gameplay.scene.json" <<'EOF'
import json, os, sys
path = sys.argv[1]
doc = json.load(open(path))
# The coin's template lives in the level files now, where an including scene cannot name it: the
# gameplay scene is given a copy, as it held one itself before.
if "Coin" not in doc.get("templates", {}):
    levels = os.path.join(os.path.dirname(path), "..", "levels")
    with open(os.path.join(levels, "level01.scene.json")) as level:
        doc.setdefault("templates", {})["Coin"] = json.load(level)["templates"]["Coin"]
# At the scene's root, so they are drawn from the first frame (the levels wait for Play), in rows
# ahead of the bus where the camera sees them.
coins = [{"template": "Coin", "name": "Extra%d" % i,
          "position": [-99 + 2 * (i % 100), 0.5, 20 + 2 * (i // 100)]} for i in range(10000)]
doc["objects"].append({"name": "ExtraCoins", "children": coins})
json.dump(doc, open(path, "w"))
EOF

# xvfb-run is a POSIX shell script, which drops exported bash functions: this file runs again inside.
export BUILD_DIR="$build" CORES="$cores" FRAMES="$frames" ROUNDS="$rounds" DRIVE_FROM="$drive_from"
export DRIVE_FRAMES="$drive_frames"
export BR_FRAME_TIME_WORK="$work"
for size in $sizes; do
    [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "window_frame_time: SIZES holds \"$size\", not WIDTHxHEIGHT" >&2; exit 1; }
    if [[ "$size" != "1280x720" ]] && ! "$exe" --help | grep -q -- '--window-size'; then
        echo "window frame time at $size: this build has no --window-size"
        continue
    fi
    echo "window frame time at $size on cores ${cores}, $(cd "$root" && git rev-parse --short HEAD)"
    BR_WINDOW_SIZE="$size" xvfb-run -a -s "-screen 0 ${size}x24" bash "${BASH_SOURCE[0]}" --inner
done
