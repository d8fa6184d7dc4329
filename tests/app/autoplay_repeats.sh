#!/usr/bin/env bash
# A headless run repeats exactly: the same route and seed give the same trace, byte for byte.
#   autoplay_repeats.sh <twofloors> <route> [<route> ...]
# Both runs use the same (emptied) data folder, so the save store's log lines name the same files.
set -uo pipefail
bin=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
for route in "$@"; do
  for run in first second; do
    rm -rf "$work/data"
    timeout 60 "$bin" --headless --autoplay "$route" --trace --seed 7 --data-dir "$work/data" 2> "$work/$run"
    status=$?
    [ "$status" -eq 0 ] || { echo "route $route, $run run: exit status $status" >&2; tail -5 "$work/$run" >&2; exit 1; }
  done
  if ! cmp -s "$work/first" "$work/second"; then
    echo "route $route: the two runs' traces differ:" >&2
    diff "$work/first" "$work/second" | head -10 >&2
    exit 1
  fi
  echo "route $route: $(wc -l < "$work/first") trace lines, identical"
done
