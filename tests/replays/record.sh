#!/usr/bin/env bash
# Records the replays the suite plays back (tests/session/replay/shipped_replays_test.cpp): the
# autopilot plays headless from a fresh data folder and the best run of each level it completes
# is copied here. Run it after a deliberate change of physics or content has made the old ones
# differ, look at what `busroute replay` says of each, and commit them with the change.
#   bash tests/replays/record.sh [build folder, default build]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# 150 s of game time: the first levels, each well under a minute.
"$build/busroute" --headless --seconds 150 --seed 1 --data-dir "$data" > "$data/run.log"
rm -f "$here"/*.replay
cp "$data"/best-runs/*.replay "$here"/
for f in "$here"/*.replay; do "$build/busroute" replay "$f"; done
