#!/usr/bin/env bash
# A headless run repeats exactly: every route of the autoplay, run twice with the same seed,
# gives the same trace byte for byte, the state hash every 60 frames included (so the bodies,
# the team, the health and the countdown match at those frames, not only the events).
#   autoplay_repeats.sh <twofloors> <routes folder>
# Both runs use the same (emptied) data folder, so the save store's log lines name the same files.
set -uo pipefail
bin=$1
routes=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
count=0
for file in "$routes"/*.json; do
  route=$(basename "$file" .json)
  for run in first second; do
    rm -rf "$work/data"
    timeout 60 "$bin" --headless --autoplay "$route" --trace --state-hash --seed 7 --data-dir "$work/data" 2> "$work/$run"
    status=$?
    [ "$status" -eq 0 ] || { echo "route $route, $run run: exit status $status" >&2; tail -5 "$work/$run" >&2; exit 1; }
  done
  hashes=$(grep -c '^\[f[0-9]*\] hash [0-9a-f]\{16\}$' "$work/first")
  [ "$hashes" -gt 0 ] || { echo "route $route: no state hash in the trace" >&2; exit 1; }
  if ! cmp -s "$work/first" "$work/second"; then
    echo "route $route: the two runs' traces differ:" >&2
    diff "$work/first" "$work/second" | head -10 >&2
    exit 1
  fi
  echo "route $route: $(wc -l < "$work/first") trace lines ($hashes state hashes), identical"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no routes in $routes" >&2; exit 1; }
