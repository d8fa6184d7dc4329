#!/usr/bin/env bash
# Routes the autoplay cannot follow end the run, never hang it: stuck at a wall, a wait for an
# event that never comes, a route longer than its limit end with status 1 and an error line
# naming the route and the step; a route that cannot be read ends with status 2 before play.
#   autoplay_broken.sh <twofloors> <Assets folder>
# Prints one line per case (pass or FAIL) and exits 1 when any failed.
set -uo pipefail
bin=$1
assets=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/assets/Routes" "$work/data"
ln -s "$assets/Scenes" "$work/assets/Scenes"
ln -s "$assets/Resources" "$work/assets/Resources"
start='{"waitFor": "fade 0 end", "limit": 10}, {"tap": "/UIManager/mainMenu/btn_start"},
       {"waitFor": "talk black_start", "limit": 15}, {"wait": 1}, {"key": "space"}'
route() { printf '%s\n' "$2" > "$work/assets/Routes/$1.json"; }
# The start room's west wall stands at x 19 to 20: the way to x 10 is shut.
route wall "{\"steps\": [$start, {\"walk\": [10, 32], \"limit\": 5}]}"
route never '{"steps": [{"waitFor": "never comes", "limit": 2}]}'
route long '{"limit": 3, "steps": [{"wait": 2}, {"wait": 2}]}'
route notshown '{"steps": [{"tap": "/UIManager/no_such_button", "limit": 1}]}'
route twoactions '{"steps": [{"wait": 1, "key": "space"}]}'
route badpoint '{"steps": [{"walk": [1]}]}'
route badkey '{"steps": [{"wait": 1}, {"key": "hyperspace"}]}'
route nosteps '{"limit": 10}'
route everyalone '{"steps": [{"key": "space", "every": 0.5}]}'
printf '{"steps": [' > "$work/assets/Routes/cut.json"
failures=0

# expect NAME STATUS PATTERN ROUTE [ARGS...]: the game headless on ROUTE (at most 60 s) ends
# with STATUS and stderr matches PATTERN (an extended regex).
expect() {
  local name=$1 want=$2 pattern=$3 r=$4
  shift 4
  timeout 60 "$bin" --headless --assets "$work/assets" --data-dir "$work/data" --autoplay "$r" "$@" 2> "$work/stderr" > /dev/null
  local status=$?
  if [ "$status" -eq "$want" ] && grep -Eq -- "$pattern" "$work/stderr"; then
    echo "pass: $name (status $status: $(grep -Em1 -- "$pattern" "$work/stderr"))"
  else
    echo "FAIL: $name: status $status, expected $want with /$pattern/; stderr:"
    tail -5 "$work/stderr"
    failures=$((failures + 1))
  fi
}

expect "stuck at a wall" 1 'autoplay: route wall, step 6 \(walk to \(10, 32\)\): not done within its limit of 5 s; the player stands at \(20\.[0-9]+, 32' wall
expect "an event that never comes" 1 'autoplay: route never, step 1 \(wait for "never comes"\): not done within its limit of 2 s' never
expect "longer than the route's limit" 1 "autoplay: route long, step 2 \(wait 2 s\): the route's limit of 3 s ran out" long
expect "a tap on nothing shown" 1 'autoplay: route notshown, step 1 \(tap /UIManager/no_such_button\): not done' notshown
expect "two actions in one step" 2 'twoactions.json: step 1: one action per step' twoactions
expect "a point of one number" 2 'badpoint.json: step 1: "walk" must be \[x, y\]' badpoint
expect "an unknown key" 2 'badkey.json: step 2: unknown key "hyperspace"' badkey
expect "a press every so often without an end" 2 'everyalone.json: step 1: "every" belongs to a key pressed "until" an event' everyalone
expect "no steps" 2 'nosteps.json: "steps" must be a list' nosteps
expect "a file cut short" 2 'cut.json: line 1' cut
expect "no such route" 2 'cannot read the route .*/Routes/missing.json' missing
expect "a folder in the name" 2 'is not a route name' ../Routes/wall
expect "beside a script" 2 'excludes' wall --script "$0"
exit $((failures > 0))
