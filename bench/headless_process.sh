#!/usr/bin/env bash
# Times the headless game as whole processes, this build against another (BASE_BIN), run by run in
# turn on one pinned core: start to the first frame (`--headless --frames 1`, on a data folder made
# by a first run) and a long run (`--headless --seconds 600`, a fresh data folder each run) with its
# peak resident memory. Prints min / median / max of each and the ratio this / base pair by pair.
#
#   BASE_BIN=/path/to/old/busroute bash bench/headless_process.sh
#
# Settings: BUILD_DIR (build), BASE_BIN (none: this build alone), CORE (5), RUNS (21),
# DATA_ROOT (a folder of /tmp; a tmpfs such as /dev/shm leaves the disk's flushes out of the start).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
this_bin="$build/busroute"
base_bin="${BASE_BIN:-}"
core="${CORE:-5}"
runs="${RUNS:-21}"
data_root="$(mktemp -d "${DATA_ROOT:-/tmp}/headless-process.XXXXXX")"
trap 'rm -rf "$data_root"' EXIT

# The script and every run it starts keep to one core.
taskset -pc "$core" $$ >/dev/null

# one BIN LABEL FIGURE DATA FRESH ARGS...: runs BIN on the data folder DATA (emptied first when FRESH
# is 1) and appends "wall_seconds peak_kB" to $data_root/LABEL.FIGURE: the wall time taken around
# the process itself (bash's clock, no process of its own), the peak by time(1) in a second run alike.
one() {
    local bin="$1" label="$2" figure="$3" data="$4" fresh="$5" start end
    shift 5
    [[ "$fresh" == 1 ]] && rm -rf "$data"
    start=$EPOCHREALTIME
    "$bin" "$@" --data-dir "$data" >/dev/null
    end=$EPOCHREALTIME
    [[ "$fresh" == 1 ]] && rm -rf "$data"
    /usr/bin/time -f "%M" -o "$data_root/peak" "$bin" "$@" --data-dir "$data" >/dev/null
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.5f", b - a}') $(cat "$data_root/peak")" \
        >>"$data_root/$label.$figure"
}

# stats FILE COLUMN: min / median / max of one column.
stats() { sort -g -k"$2","$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {printf "%s / %s / %s", v[1], v[int((NR+1)/2)], v[NR]}'; }

labels=(this)
[[ -n "$base_bin" ]] && labels+=(base)
bin_of() { [[ "$1" == this ]] && echo "$this_bin" || echo "$base_bin"; }

for label in "${labels[@]}"; do
    "$(bin_of "$label")" --headless --frames 1 --data-dir "$data_root/start-$label" >/dev/null
done
for ((i = 0; i < runs; i++)); do
    for label in "${labels[@]}"; do
        one "$(bin_of "$label")" "$label" start "$data_root/start-$label" 0 --headless --frames 1
        one "$(bin_of "$label")" "$label" long "$data_root/long-$label" 1 --headless --seconds 600
    done
done

for figure in start long; do
    for label in "${labels[@]}"; do
        echo "$figure, $label: wall s $(stats "$data_root/$label.$figure" 1); peak kB $(stats "$data_root/$label.$figure" 2)"
    done
    if [[ -n "$base_bin" ]]; then
        paste "$data_root/this.$figure" "$data_root/base.$figure" | awk '{print ($3 > 0 ? $1 / $3 : 0)}' >"$data_root/ratio"
        echo "$figure, this / base, pair by pair: $(stats "$data_root/ratio" 1)"
    fi
done
