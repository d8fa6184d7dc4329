#!/usr/bin/env bash
# The start-up's end is traced once: "first-menu-frame" in the very frame that showed the main
# page, right after its "page mainMenu", never before it and never a second time, also in a
# traced autoplay run (whose trace sink is the autoplay's).
#   first_menu_frame.sh BINARY
set -euo pipefail
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
check() {  # trace file, what the run was
  local page marks
  page=$(grep -n '] page mainMenu$' "$1" | head -n 1 || true)
  marks=$(grep -n '] first-menu-frame' "$1" || true)
  [ -n "$page" ] || { echo "$2: no page mainMenu traced"; exit 1; }
  [ "$(printf '%s\n' "$marks" | grep -c first-menu-frame)" = 1 ] || { echo "$2: first-menu-frame traced $(printf '%s' "$marks" | grep -c first-menu-frame) times"; exit 1; }
  local pline=${page%%:*} mline=${marks%%:*}
  [ "$mline" -gt "$pline" ] || { echo "$2: first-menu-frame (line $mline) before the page (line $pline)"; exit 1; }
  local pframe mframe
  pframe=$(sed -E 's/^[0-9]+:\[f([0-9]+)\].*/\1/' <<<"$page")
  mframe=$(sed -E 's/^[0-9]+:\[f([0-9]+)\].*/\1/' <<<"$marks")
  [ "$pframe" = "$mframe" ] || { echo "$2: first-menu-frame in frame $mframe, the page in frame $pframe"; exit 1; }
  grep -q '] first-menu-frame headless$' "$1" || { echo "$2: not marked headless: $marks"; exit 1; }
}
"$bin" --headless --trace --frames 120 --data-dir "$data" 2>"$data/plain.trace" >/dev/null
check "$data/plain.trace" "a headless start"
"$bin" --headless --trace --autoplay 2 --frames 400 --data-dir "$data" 2>"$data/autoplay.trace" >/dev/null
check "$data/autoplay.trace" "an autoplay start"
# Without --trace nothing is printed, the mark included.
if "$bin" --headless --frames 30 --data-dir "$data" 2>&1 | grep -q first-menu-frame; then
  echo "first-menu-frame printed without --trace"; exit 1
fi
echo "first-menu-frame: traced once, in the main page's frame"
