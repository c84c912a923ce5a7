#!/usr/bin/env bash
# Records every replay the suite plays back (tests/session/replay/shipped_replays_test.cpp), in one
# go: the autopilot plays headless from a fresh data folder and the best run of each level it
# completes is copied here; the keyboard driver of `busroute check --drive --driver keys` drives
# Level1 with Bus0 from seed 1 and its run is copied here too. Run it after a deliberate change of
# physics or content has made the old ones differ, look at what `busroute replay` says of each, and
# commit them with the change.
#   bash tests/replays/record.sh [build folder, default build]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# 150 s of game time: the first levels, each well under a minute.
"$build/busroute" --headless --seconds 150 --seed 1 --data-dir "$data" > "$data/run.log"
mkdir "$data/keys"
"$build/busroute" check --drive --driver keys --levels 1 --vehicles 1 --seeds 1 --record-dir "$data/keys" \
    > "$data/keys.log" || { cat "$data/keys.log"; exit 1; }
rm -f "$here"/*.replay
cp "$data"/best-runs/*.replay "$here"/
cp "$data"/keys/*--keys-seed1.replay "$here"/
for f in "$here"/*.replay; do "$build/busroute" replay "$f"; done
