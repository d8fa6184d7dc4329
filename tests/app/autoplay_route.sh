#!/usr/bin/env bash
# One route of the autoplay through the real executable, headless at full speed, on a data
# folder of its own: the run must end with status 0 and the ending the route is for, and the
# save files written afterwards must hold that ending and a counter of one.
#   autoplay_route.sh <twofloors> <twofloors-save> <route> <ending> [--unhurt] [--time-left S]
#                     [--in-order "event,event,..."] [--best "chara,chara,..." book|nobook]
#                     [--no-best]
# --unhurt: no guard may touch the player. --time-left S: at least S seconds of the countdown
# are left when the ending comes (its last tick). --in-order: trace events, each after the one
# before it, each matching the start of a line's event ("bonus" matches "bonus 115").
# --best: the personal best kept afterwards is this team (in the order they joined) with or
# without the book, in a time of at least one second and no more than the countdown allowed.
# --no-best: no personal best is kept (a lost run does not count).
set -uo pipefail
bin=$1 inspector=$2 route=$3 ending=$4
shift 4
unhurt=0 timeLeft="" inOrder="" bestTeam="" bestBook="" noBest=0
while [ $# -gt 0 ]; do
  case $1 in
    --unhurt) unhurt=1 ;;
    --time-left) timeLeft=$2; shift ;;
    --in-order) inOrder=$2; shift ;;
    --best) bestTeam=$2 bestBook=$3; shift 2 ;;
    --no-best) noBest=1 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
fail() {
  echo "route $route: $*" >&2
  tail -20 "$work/trace" >&2
  exit 1
}

timeout 60 "$bin" --headless --autoplay "$route" --trace --data-dir "$work/data" 2> "$work/trace"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
grep -q "^\[f[0-9]*\] ending $ending\$" "$work/trace" || fail "no \"ending $ending\" in the trace"
endings=$(grep -c "^\[f[0-9]*\] ending " "$work/trace")
[ "$endings" -eq 1 ] || fail "$endings endings in the trace, expected one"
if [ "$unhurt" = 1 ] && grep -q "^\[f[0-9]*\] hurt " "$work/trace"; then
  fail "a guard touched the player: $(grep -m1 ' hurt ' "$work/trace")"
fi
if [ -n "$timeLeft" ]; then
  # The last tick before the ending says how many seconds of the countdown were left.
  left=$(sed -n "/ ending $ending\$/q;s/^\[f[0-9]*\] tick \([0-9]*\)\$/\1/p" "$work/trace" | tail -1)
  [ -n "$left" ] || fail "no tick before the ending"
  [ "$left" -ge "$timeLeft" ] || fail "$left s left at the ending, expected at least $timeLeft"
  echo "route $route: $left s of the countdown left at the ending"
fi
if [ -n "$inOrder" ]; then
  missing=$(awk -v want="$inOrder" '
    BEGIN { n = split(want, w, ","); i = 1 }
    { sub(/^\[f[0-9]+\] /, "") }
    i <= n && (index($0, w[i] " ") == 1 || $0 == w[i]) { i++ }
    END { if (i <= n) print w[i] }' "$work/trace")
  [ -z "$missing" ] || fail "\"$missing\" does not come in order in: $inOrder"
fi

list=$("$inspector" dump "$work/data/savedEndings.txt") || fail "savedEndings.txt cannot be read"
[ "$list" = "{\"list\":[$ending]}" ] || fail "savedEndings.txt holds $list, expected {\"list\":[$ending]}"
count=$("$inspector" dump "$work/data/savedTimesEnd.txt") || fail "savedTimesEnd.txt cannot be read"
[ "$count" = "1" ] || fail "savedTimesEnd.txt holds $count, expected 1"
echo "route $route: ending $ending, saved $list, counter $count"
if [ -n "$bestTeam" ]; then
  best=$("$inspector" dump "$work/data/savedata.txt") || fail "savedata.txt cannot be read"
  team=$(printf '"%s",' $(echo "$bestTeam" | tr ',' ' '))
  hasBook=false
  [ "$bestBook" = book ] && hasBook=true
  want="^\{\"endings\":\[\],\"charas\":\[${team%,}\],\"time\":([0-9]+),\"hasBook\":$hasBook\}\$"
  [[ $best =~ $want ]] || fail "savedata.txt holds $best, expected the team [$bestTeam] and hasBook $hasBook"
  time=${BASH_REMATCH[1]}
  { [ "$time" -ge 1 ] && [ "$time" -le 239 ]; } || fail "the personal best's time $time is not a run's length in seconds"
fi
if [ "$noBest" = 1 ] && [ -e "$work/data/savedata.txt" ]; then
  fail "a personal best was kept: $("$inspector" dump "$work/data/savedata.txt")"
fi
