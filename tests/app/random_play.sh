#!/usr/bin/env bash
# Random play through the real executable: for each seed, twofloors-randomplay writes an
# input script of random taps, drags, keys, pad input and typed text, and the game plays it
# headless on a data folder of its own. Every run must end with status 0 (no crash, no hang),
# log no error line (a line "error: ...", the engine's and the game's Log::Error, or a
# sanitizer's report), and every game run that reaches an ending must come back to the menu.
#   random_play.sh <twofloors> <twofloors-randomplay> <twofloors-save> [RUNS] [FIRST SEED]
# RUNS defaults to TWOFLOORS_RANDOM_RUNS, else 24; the first seed to TWOFLOORS_RANDOM_SEED,
# else 1. The seed also picks the data folder: fresh (seed % 3 = 0), every ending reached
# and seven runs played, so the gallery is full and the cheat button shows (1), or the arcade
# version with a ranking (2). A failure prints the seed and the commands that replay it.
set -uo pipefail
bin=$1 generator=$2 inspector=$3
runs=${4:-${TWOFLOORS_RANDOM_RUNS:-24}}
first=${5:-${TWOFLOORS_RANDOM_SEED:-1}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# --- the data folder a seed starts from ---
prepare() {  # prepare SEED DIR: fills DIR, prints the extra options of the run
  local seed=$1 dir=$2
  mkdir -p "$dir"
  case $((seed % 3)) in
    1) "$inspector" encode savedEndings '{"list":[0,1,2,3,4,5]}' "$dir/savedEndings.txt" >/dev/null &&
       "$inspector" encode savedTimesEnd 7 "$dir/savedTimesEnd.txt" >/dev/null ;;
    2) "$inspector" encode rankingListData '{"list":[{"playerID":"瓦棠","charaNum":3,"costTime":200,"worldTime":"12:00　01/02","hasBook":true},{"playerID":"Alice","charaNum":1,"costTime":90,"worldTime":"12:01　01/02","hasBook":false}]}' "$dir/rankingListData.txt" >/dev/null &&
       echo --arcade ;;
  esac
}

failures=0 started=0 endings=0 ranked=0 refused=0
declare -A pages=() talks=()
for ((seed = first; seed < first + runs; ++seed)); do
  dir=$work/data-$seed
  extra=$(prepare "$seed" "$dir") || { echo "seed $seed: cannot prepare the data folder" >&2; exit 1; }
  "$generator" "$seed" > "$work/script-$seed.txt" || { echo "seed $seed: the generator failed" >&2; exit 1; }
  timeout 120 "$bin" --headless --trace --seed "$seed" $extra --data-dir "$dir" --script "$work/script-$seed.txt" \
    > "$work/trace" 2>&1
  status=$?
  problem=""
  if [ "$status" -ne 0 ]; then
    problem="exit status $status"
    [ "$status" -eq 124 ] && problem="no end within 120 s"
  elif grep -qE '^error: |runtime error|AddressSanitizer|LeakSanitizer|terminate called' "$work/trace"; then
    problem="an error line: $(grep -m1 -E '^error: |runtime error|AddressSanitizer|LeakSanitizer|terminate called' "$work/trace")"
  else
    # A run that ends (an ending while playing) must bring the menu back before the script ends.
    problem=$(awk '
      { sub(/^\[f[0-9]+\] /, "") }
      /^state / { state = $2; if (state == "mainMenu") pending = "" }
      /^ending / && state == "play" { pending = $0 }
      END { if (pending != "") print "\"" pending "\" is never followed by the menu" }' "$work/trace")
  fi
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "random play, seed $seed: $problem" >&2
    grep -v '^\[f[0-9]*\] tick ' "$work/trace" | tail -15 >&2
    echo "replay: $generator $seed > play.txt && mkdir -p data && $bin --headless --trace --seed $seed $extra --data-dir data --script play.txt" >&2
    [ $((seed % 3)) -ne 0 ] && echo "  (the data folder as prepare() in $0 makes it for seed % 3 = $((seed % 3)))" >&2
    continue
  fi
  grep -q '\] state play$' "$work/trace" && started=$((started + 1))
  endings=$((endings + $(grep -c '\] ending [0-9]*$' "$work/trace")))
  ranked=$((ranked + $(grep -c '\] rank [0-9]*$' "$work/trace")))
  refused=$((refused + $(grep -c '\] name-refused ' "$work/trace")))
  while read -r name; do pages[$name]=1; done < <(sed -n 's/^\[f[0-9]*\] page \(.*\)$/\1/p' "$work/trace")
  while read -r name; do talks[$name]=1; done < <(sed -n 's/^\[f[0-9]*\] talk \(.*\)$/\1/p' "$work/trace")
  rm -rf "$dir"
done
echo "random play: $runs runs from seed $first, $failures failed; $started started a run, $endings endings," \
     "$ranked ranking entries, $refused names refused; pages ${!pages[*]}; ${#talks[@]} different talks"
[ "$failures" -eq 0 ]
