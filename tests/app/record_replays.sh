#!/usr/bin/env bash
# A recording plays the run back: the input script that --record writes, run with --script,
# gives the recorded run's trace again, state hashes included.
#   record_replays.sh <twofloors> <assets folder>
# 1. Every route of the autoplay, recorded and played back without the bot. The only lines
#    that differ are the bot's own "autoplay ROUTE WAYPOINT", which the playback has no bot to
#    trace; they are left out of the comparison.
# 2. A scripted run pressing keys and a pad, ended by SIGTERM at a frame of its own: the file
#    is complete (no .part left), and its playback runs to that same frame.
# 3. A run ended by a broken data file (a menu that does not load): the recording is written too.
# 4. A scripted run with two fingers and the mouse: the recording writes the fingers as fingers.
set -uo pipefail
bin=$1
assets=$(realpath "$2")
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
fail() {
  echo "$*" >&2
  exit 1
}
# run NAME STATUS ARGS...: the game headless, tracing with state hashes, on an emptied data folder.
run() {
  local name=$1 expected=$2
  shift 2
  rm -rf "$work/data"
  timeout 60 "$bin" --headless --trace --state-hash --seed 7 --data-dir "$work/data" "$@" 2> "$work/$name.trace"
  local status=$?
  [ "$status" -eq "$expected" ] || { tail -5 "$work/$name.trace" >&2; fail "$name: exit status $status, expected $expected"; }
}
# recorded NAME: the recording is there under its name, and nothing is left beside it.
recorded() {
  [ -s "$work/$1.txt" ] || fail "$1: no recording written"
  [ ! -e "$work/$1.txt.part" ] || fail "$1: the recording's .part file was left behind"
}
# same NAME PLAYBACK: the traces match but for the bot's own lines; `hashed`: 60 frames ran.
same() {
  if ! cmp -s <(grep -v '^\[f[0-9]*\] autoplay ' "$work/$1.trace") "$work/$2.trace"; then
    echo "$1: the playback's trace differs from the recorded run's:" >&2
    diff <(grep -v '^\[f[0-9]*\] autoplay ' "$work/$1.trace") "$work/$2.trace" | head -10 >&2
    exit 1
  fi
  [ "${3:-}" != hashed ] || grep -q '^\[f[0-9]*\] hash ' "$work/$2.trace" || fail "$1: no state hash in the trace"
}

# --- 1. every route ---
count=0
for file in "$assets"/Routes/*.json; do
  route=$(basename "$file" .json)
  run "route$route" 0 --autoplay "$route" --record "$work/route$route.txt"
  recorded "route$route"
  # Headless frames have the fixed length the playback has too: no frame-time is written.
  ! grep -q '^frame-time ' "$work/route$route.txt" || fail "route$route: a headless recording has frame-time lines"
  # A recording holds the input, not the version: a route played in the arcade version is
  # played back in it too.
  version=()
  if grep -q '"arcade": *true' "$file"; then version=(--arcade); fi
  run "route$route-playback" 0 --script "$work/route$route.txt" "${version[@]}"
  same "route$route" "route$route-playback" hashed
  echo "route $route: $(grep -vc '^#' "$work/route$route.txt") recorded lines, played back to the same $(wc -l < "$work/route$route-playback.trace") trace lines"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no routes in $assets/Routes"

# --- 2. ended by a signal ---
printf '%s\n' 'key space down' 'frames 1' 'key space up' 'pad plug' 'pad stick 0.5 -0.25' 'pad a down' 'frames 2' \
  'pad a up' 'pad unplug' 'frames 5184000' > "$work/long.txt"
rm -rf "$work/data"
: > "$work/signal.trace"  # there before the run opens it, for the look below
"$bin" --headless --trace --state-hash --seed 7 --data-dir "$work/data" --script "$work/long.txt" \
  --record "$work/signal.txt" 2> "$work/signal.trace" &
pid=$!
for _ in $(seq 300); do  # the menu is up and hashed: the run is in its loop
  grep -q '^\[f[0-9]*\] hash ' "$work/signal.trace" && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 143 ] || fail "signal: exit status $status, expected 143 (128 + SIGTERM)"
recorded signal
grep -q '^pad stick 0.5 -0.25$' "$work/signal.txt" || fail "signal: the pad's stick is not in the recording"
run signal-playback 0 --script "$work/signal.txt"
same signal signal-playback hashed
echo "signal: $(awk '/^frames /{n += $2} END {print n + 1}' "$work/signal.txt") frames recorded, played back to the same trace"

# --- 3. a broken data file ---
mkdir -p "$work/broken/Scenes"
cp "$assets"/Scenes/*.json "$work/broken/Scenes/"
ln -s "$assets/Resources" "$work/broken/Resources"
echo '{' > "$work/broken/Scenes/MainMenu.json"
run broken 1 --assets "$work/broken" --frames 600 --script "$work/long.txt" --record "$work/broken.txt"
recorded broken
run broken-playback 1 --assets "$work/broken" --script "$work/broken.txt"
same broken broken-playback
echo "broken data: recorded and played back to the same trace"

# --- 4. two thumbs ---
# Fingers of their own beside the mouse: one slides off 开始游戏 (which starts nothing), the
# mouse starts the run, the left thumb walks while the right one taps the talk box.
printf '%s\n' 'frames 60' 'finger 1 down 460 965' 'frames 1' 'finger 2 down 1700 300' 'finger 1 move 560 965' 'frames 2' \
  'finger 2 up' 'finger 1 up' 'frames 5' 'tap 460 965' 'frames 600' 'key space down' 'frames 1' 'key space up' 'frames 300' \
  'finger 1 down 150 700' 'frames 1' 'finger 1 move 150 610' 'frames 60' 'finger 2 down 960 930' 'frames 1' 'finger 2 up' \
  'frames 60' 'finger 2 down 960 930' 'finger 2 move 1100 930' 'frames 30' 'finger 2 up' 'finger 1 up' 'frames 30' > "$work/thumbs.txt"
run thumbs 0 --script "$work/thumbs.txt" --record "$work/thumbs-recorded.txt"
mv "$work/thumbs-recorded.txt" "$work/thumbs.txt.rec"
grep -q '^finger 2 down 960 930$' "$work/thumbs.txt.rec" || fail "thumbs: the second finger is not in the recording"
grep -q '^finger 1 move 150 610$' "$work/thumbs.txt.rec" || fail "thumbs: the first finger's move is not in the recording"
grep -q '^\[f[0-9]*\] line ro_m_start 1$' "$work/thumbs.trace" || fail "thumbs: the tap on the talk box skipped no line"
run thumbs-playback 0 --script "$work/thumbs.txt.rec"
same thumbs thumbs-playback hashed
echo "two thumbs: $(grep -c '^finger ' "$work/thumbs.txt.rec") finger lines recorded and played back to the same trace"
