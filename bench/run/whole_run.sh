#!/usr/bin/env bash
# A whole autoplay run, timed and weighed: the simulation speed of a headless run played as
# fast as it goes (simulated seconds per wall-clock second), and the peak resident memory
# (/usr/bin/time's %M, the largest resident set) headless and in a window.
#   bench/run/whole_run.sh [BINARY [ROUTE]]       (default build/App/twofloors, route 5)
# The window run plays in real time and needs a display: it runs under Xvfb when xvfb-run is
# installed, and is left out (said so) when it is not. TWOFLOORS_BENCH_NO_WINDOW=1 leaves it out.
set -euo pipefail
bin=${1:-$(dirname "$0")/../../build/App/twofloors}
route=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Headless runs repeat exactly: one traced run counts the frames, untraced ones are timed.
"$bin" --headless --trace --autoplay "$route" --data-dir "$work/count" 2>"$work/trace" >/dev/null
frames=$(( $(tail -n 1 "$work/trace" | sed -E 's/^\[f([0-9]+)\].*/\1/') + 1 ))
runs=()
peak=0
for i in 1 2 3 4 5; do
  rm -rf "$work/data"
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time" "$bin" --headless --autoplay "$route" --data-dir "$work/data" >/dev/null 2>&1
  end=$(date +%s%N)
  kb=$(cat "$work/time")
  runs+=($(( (end - start) / 1000 )))
  [ "$kb" -gt "$peak" ] && peak=$kb
done
printf '%s\n' "${runs[@]}" | sort -n | awk -v f="$frames" -v r="$route" '{ us[NR] = $1 } END {
  sim = f / 60; med = us[3] / 1e6; best = us[1] / 1e6
  printf "route %s headless: %d frames = %.1f simulated s; wall s of 5 runs: median %.3f, best %.3f: %.0f simulated s per wall s (median), %.0f (best)\n",
         r, f, sim, med, best, sim / med, sim / best }'
echo "route $route headless: peak resident memory $(awk -v k="$peak" 'BEGIN{printf "%.1f", k / 1024}') MiB (${peak} kB, the largest of 5 runs)"

if [ "${TWOFLOORS_BENCH_NO_WINDOW:-0}" = 1 ]; then exit 0; fi
if ! command -v xvfb-run >/dev/null; then echo "no xvfb-run: the window run is left out"; exit 0; fi
rm -rf "$work/data"
xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f '%e %M' -o "$work/time" \
  "$bin" --autoplay "$route" --data-dir "$work/data" >/dev/null 2>&1
read -r secs kb <"$work/time"
echo "route $route in a window (Xvfb, software renderer, 1280x720): ${secs} s wall, peak resident memory $(awk -v k="$kb" 'BEGIN{printf "%.1f", k / 1024}') MiB (${kb} kB)"
