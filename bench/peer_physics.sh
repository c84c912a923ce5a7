#!/usr/bin/env bash
# Our physics beside the peer engine's, on the same three scenes (a ground, one raycast vehicle, and 0,
# 200 or 1,000 awake boxes), stepped at 60 frames per second. A shared machine is noisy, so the two are
# run in turn, scene by scene, for several rounds, and only the ratios of the mean frame times count.
#
#   bash bench/peer_physics.sh            ROUNDS=5 BUILD_DIR=... CORES=2-14 PEER_DIR=... override;
#                                         BENCH_BIN=path runs an already built bench_physics_peer
#
# Prints, per scene, the mean frame time of the peer, of our BulletWorld and of plain Bullet stepping
# the same world alone, then ours / peer, plain / peer and ours / plain.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
peer_dir="${PEER_DIR:-$root/../shared/peers/godot3}"
rounds="${ROUNDS:-5}"
cores="${CORES:-2-14}"
scenes=(0 200 1000)

if ! command -v godot3-server >/dev/null; then
    echo "peer_physics: installing godot3-server" >&2
    if [[ $(id -u) -eq 0 ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y godot3-server
    else
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y godot3-server
    fi
fi
if [[ ! -f "$peer_dir/b0.gd" ]]; then
    echo "peer_physics: the peer's scripts are not in $peer_dir (set PEER_DIR)" >&2
    exit 1
fi

if [[ -n "${BENCH_BIN:-}" ]]; then
    bench="$BENCH_BIN"
else
    # The build's own output is shown only when it fails.
    log="$(mktemp)"
    trap 'rm -f "$log"' EXIT
    if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
           cmake --build "$build" -j6 --target bench_physics_peer; } >"$log" 2>&1; then
        cat "$log" >&2
        echo "peer_physics: building bench_physics_peer failed" >&2
        exit 1
    fi
    bench="$build/bench/bench_physics_peer"
fi

# Mean microseconds per frame of one run of the peer on scene $1.
peer_frame() {
    local out
    out=$(cd "$peer_dir" && taskset -c "$cores" godot3-server --path "$peer_dir" -s "b$1.gd" --fixed-fps 60 2>&1)
    sed -n 's/.* \([0-9.]*\) us\/frame.*/\1/p' <<<"$out" | tail -1
}

# Mean microseconds per frame of benchmark $1 (Ours or PlainBullet) on scene $2.
our_frame() {
    taskset -c "$cores" "$bench" --benchmark_filter="^BM_PeerScene_$1/$2/" --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="BM_PeerScene_$1/$2/" 'index($1, name) { print $3 }'
}

declare -A sum
for ((r = 1; r <= rounds; ++r)); do
    for s in "${scenes[@]}"; do
        p=$(peer_frame "$s")
        o=$(our_frame Ours "$s")
        b=$(our_frame PlainBullet "$s")
        if [[ -z "$p" || -z "$o" || -z "$b" ]]; then
            echo "peer_physics: round $r, scene $s: a run printed no frame time (peer '$p', ours '$o', plain '$b')" >&2
            exit 1
        fi
        printf 'round %d, %4d boxes: peer %9.1f us  ours %9.1f us  plain Bullet %9.1f us\n' "$r" "$s" "$p" "$o" "$b"
        sum[$s,peer]=$(awk -v a="${sum[$s,peer]:-0}" -v b="$p" 'BEGIN { print a + b }')
        sum[$s,ours]=$(awk -v a="${sum[$s,ours]:-0}" -v b="$o" 'BEGIN { print a + b }')
        sum[$s,plain]=$(awk -v a="${sum[$s,plain]:-0}" -v b="$b" 'BEGIN { print a + b }')
    done
done

echo
printf '%-22s %12s %12s %12s %12s %12s %12s\n' "mean frame (us)" peer ours "plain Bullet" "ours/peer" "plain/peer" "ours/plain"
for s in "${scenes[@]}"; do
    awk -v s="$s" -v n="$rounds" -v p="${sum[$s,peer]}" -v o="${sum[$s,ours]}" -v b="${sum[$s,plain]}" 'BEGIN {
        p /= n; o /= n; b /= n
        printf "%-22s %12.1f %12.1f %12.1f %12.3f %12.3f %12.3f\n", s " boxes + 1 vehicle", p, o, b, o / p, b / p, o / b
    }'
done
