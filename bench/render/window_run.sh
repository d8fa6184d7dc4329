#!/usr/bin/env bash
# Start-up and memory of the game in a window, under Xvfb: the time from start to the exit
# after the first drawn frame (an upper bound of start-up to the first frame), and the peak
# resident memory of a 5-second run on the main page.
#   bench/render/window_run.sh [build/App/twofloors]
set -euo pipefail
bin=${1:-$(dirname "$0")/../../build/App/twofloors}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    bin=$1; data=$2
    best=999999
    for i in 1 2 3 4 5; do
      s=$(date +%s%N); "$bin" --frames 1 --data-dir "$data" >/dev/null 2>&1; e=$(date +%s%N)
      ms=$(( (e - s) / 1000000 )); [ "$ms" -lt "$best" ] && best=$ms
    done
    echo "start-up to the first drawn frame (and exit), best of 5: ${best} ms (budget 250 ms)"
    "$bin" --seconds 5 --data-dir "$data" >/dev/null 2>&1 &
    pid=$!
    peak=0
    while kill -0 "$pid" 2>/dev/null; do
      kb=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status 2>/dev/null || echo 0)
      [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
      sleep 0.2
    done
    echo "peak resident memory in a window: $(( peak / 1024 )) MB (budget 60 MB)"
  ' _ "$bin" "$data"
}
run
