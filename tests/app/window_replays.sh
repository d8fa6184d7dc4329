#!/usr/bin/env bash
# A recording made in a window plays the same run back headless: the window's frames last as
# long as they take, the recording writes each one's length (`frame-time`), and the headless
# playback runs every frame that long, so its trace and state hashes are the window's.
#   window_replays.sh <twofloors> <assets folder>
# The window is on SDL's dummy video driver, which needs no display. 200 frames of the first
# route (the menu, fades, the opening talks, the first steps and the countdown), paced at 0.03 s a
# frame: one fixed step in some frames and two in others, and the window's own jitter besides.
# Exit status 77 (skipped) when no window can be opened here at all.
set -uo pipefail
bin=$1
assets=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
fail() {
  echo "$*" >&2
  exit 1
}
route=$(find "$assets/Routes" -maxdepth 1 -name '*.json' | sort | head -n 1)
[ -n "$route" ] || fail "no routes in $assets/Routes"
route=$(basename "$route" .json)

SDL_VIDEODRIVER=dummy timeout 60 "$bin" --trace --state-hash --seed 7 --data-dir "$work/window-data" \
  --autoplay "$route" --frames 200 --frame-time 0.03 --record "$work/window.txt" 2> "$work/window.trace"
status=$?
if [ "$status" -ne 0 ] && grep -q 'no display to open a window on\|cannot open the window\|cannot make a renderer' "$work/window.trace"; then
  echo "skipped: no window opens here, not even on SDL's dummy video driver: $(grep -m1 'window\|renderer' "$work/window.trace")"
  exit 77
fi
[ "$status" -eq 0 ] || { tail -5 "$work/window.trace" >&2; fail "window: exit status $status, expected 0"; }
lengths=$(grep -c '^frame-time ' "$work/window.txt")
[ "$lengths" -gt 1 ] || fail "window: the recording has $lengths frame-time lines; a window's frames vary"

timeout 60 "$bin" --headless --trace --state-hash --seed 7 --data-dir "$work/playback-data" \
  --script "$work/window.txt" 2> "$work/playback.trace"
status=$?
[ "$status" -eq 0 ] || { tail -5 "$work/playback.trace" >&2; fail "playback: exit status $status, expected 0"; }

# The window's trace but for the bot's own lines, the log lines of its devices and where the
# first menu frame was shown, which the playback traces as headless.
window_trace() { grep '^\[f[0-9]*\] ' "$work/window.trace" | grep -v '^\[f[0-9]*\] autoplay \|^\[f[0-9]*\] first-menu-frame '; }
playback_trace() { grep -v '^\[f[0-9]*\] first-menu-frame ' "$work/playback.trace"; }
if ! cmp -s <(window_trace) <(playback_trace); then
  echo "the headless playback's trace differs from the window's:" >&2
  diff <(window_trace) <(playback_trace) | head -10 >&2
  exit 1
fi
hashes=$(grep -c '^\[f[0-9]*\] hash ' "$work/playback.trace")
[ "$hashes" -eq 3 ] || fail "$hashes state hashes traced in 200 frames, not 3"
echo "route $route in a window: $(tail -n 1 "$work/playback.trace" | sed 's/^\[f\([0-9]*\)\].*/\1/') frames, $lengths frame lengths recorded, played back headless to the same $(wc -l < "$work/playback.trace") trace lines and $hashes state hashes"
