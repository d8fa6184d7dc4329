#!/usr/bin/env bash
# Two copies of the game on one data folder lose nothing that either saved: round after round
# two headless runs start together on a fresh folder and end at about the same moment, and
# afterwards the folder holds both endings, a counter of two, the better of the two runs as
# the personal best and, in the arcade rounds, both names in the ranking in the game's order.
#   two_copies.sh <twofloors> <twofloors-save> [ROUNDS]   (default 50 rounds: 100 runs)
# Kinds of round, in turn: routes 3 and 4 (two endings, route 4's team is the better best),
# route 3 twice (both count at the same frame), and the same two in the arcade version, each
# entering a name in the ranking (route 4's run ranks first; two runs of route 3 tie, and
# both are kept).
set -uo pipefail
bin=$1 inspector=$2 rounds=${3:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
fail() {
  echo "two copies: $*" >&2
  exit 1
}
dump() { "$inspector" dump "$1/$2.txt" 2> /dev/null || echo "none"; }

# An arcade run of ROUTE that types NAME on the score page and confirms it: the route's
# recording up to the score page, then the name.
arcade_script() {
  local route=$1 name=$2 out=$3 page
  page=$("$bin" --headless --arcade --trace --autoplay "$route" --data-dir "$work/probe$route" 2>&1 |
         sed -n 's/^\[f\([0-9]*\)\] page scoreShow$/\1/p' | head -n 1)
  [ -n "$page" ] || fail "route $route in the arcade version never reaches the score page"
  "$bin" --headless --arcade --autoplay "$route" --frames $((page + 40)) --record "$out" --data-dir "$work/rec$route$name" \
    2> /dev/null || fail "route $route could not be recorded"
  printf 'tap-object /UIManager/scoreShow/arcadeVersion/InputField\nframes 2\ntext "%s"\nframes 2\n' "$name" >> "$out"
  printf 'tap-object /UIManager/scoreShow/btn_confirm\nframes 60\nquit\n' >> "$out"
}
# A personal run of ROUTE, as a recording: played back it does not wait for the record that
# the other copy's better run may have taken.
personal_script() {
  "$bin" --headless --autoplay "$1" --record "$2" --data-dir "$work/rec$1" 2> /dev/null || fail "route $1 could not be recorded"
}
personal_script 3 "$work/p3.txt"
personal_script 4 "$work/p4.txt"
arcade_script 3 A "$work/a3.txt"
arcade_script 3 C "$work/c3.txt"
arcade_script 4 B "$work/b4.txt"

for ((round = 0; round < rounds; round++)); do
  data=$work/round$round
  kind=$((round % 4))
  case $kind in
    0) one=(--script "$work/p3.txt") two=(--script "$work/p4.txt") endings='[3,4]' ;;
    1) one=(--script "$work/p3.txt") two=(--script "$work/p3.txt") endings='[3]' ;;
    2) one=(--arcade --script "$work/a3.txt") two=(--arcade --script "$work/b4.txt") endings='[3,4]' ;;
    3) one=(--arcade --script "$work/a3.txt") two=(--arcade --script "$work/c3.txt") endings='[3]' ;;
  esac
  timeout 60 "$bin" --headless --data-dir "$data" "${one[@]}" 2> "$data.one.log" &
  first=$!
  timeout 60 "$bin" --headless --data-dir "$data" "${two[@]}" 2> "$data.two.log" &
  second=$!
  wait "$first" || fail "round $round: the first copy ended with status $?: $(tail -3 "$data.one.log")"
  wait "$second" || fail "round $round: the second copy ended with status $?: $(tail -3 "$data.two.log")"
  ! grep -h "^error: " "$data.one.log" "$data.two.log" || fail "round $round: an error line"

  # The endings as a set (either copy's order of first reaching), and the counter as a sum.
  got=$(dump "$data" savedEndings | python3 -c 'import json, sys; print(json.dumps(sorted(json.load(sys.stdin)["list"]), separators=(",", ":")))' 2> /dev/null)
  [ "$got" = "$endings" ] || fail "round $round (kind $kind): the endings are $(dump "$data" savedEndings), expected $endings"
  count=$(dump "$data" savedTimesEnd)
  [ "$count" = 2 ] || fail "round $round (kind $kind): the counter is $count, expected 2"
  best=$(dump "$data" savedata)
  ranking=$(dump "$data" rankingListData)
  case $kind in
    0) [[ $best == *'"charas":["ro_m","va_m","ro_s"]'* ]] ||
         fail "round $round: the personal best is $best, expected route 4's team (the better run)" ;;
    1) [[ $best == *'"charas":["ro_m","va_m"]'* ]] || fail "round $round: the personal best is $best, expected route 3's" ;;
    2) [[ $ranking == '{"list":[{"playerID":"B",'*'{"playerID":"A",'* ]] ||
         fail "round $round: the ranking is $ranking, expected B (two rescued) and then A" ;;
    3) { [[ $ranking == *'"playerID":"A"'* ]] && [[ $ranking == *'"playerID":"C"'* ]]; } ||
         fail "round $round: the ranking is $ranking, expected both A and C" ;;
  esac
  rm -rf "$data" "$data".*.log
done
echo "two copies: $rounds rounds ($((rounds * 2)) runs), nothing lost"
