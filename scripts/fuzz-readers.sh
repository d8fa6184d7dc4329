#!/usr/bin/env bash
# Fuzzes the scene-file reader, the input-script parser, the Tiled map reader and the
# talk-resource reader with libFuzzer for SECONDS each (default 10).
#
#   scripts/fuzz-readers.sh [SECONDS]
#
# Builds tools/fuzz with clang into build-fuzz/ (shared with scripts/fuzz-codec.sh; the
# engine library is built instrumented), seeds the scene reader with the game's scenes and
# the test fixtures, the script parser with tools/fuzz/seeds/scripts, the map reader with the
# game's maps and the test maps (each alone and with each tileset file beside it) and the talk
# reader with the game's talks and the test talks, and exits non-zero on any finding; the
# input that caused it is left in build-fuzz/artifacts/. Without clang++ the run is skipped
# (exit 0).
set -euo pipefail

seconds=${1:-10}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 [SECONDS]   (a whole number of seconds, at least 1)" >&2
    exit 2
fi

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz-readers: clang++ not found, fuzz run skipped"
    exit 0
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TWOFLOORS_FUZZ_BUILD:-$root/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S "$root/tools/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target scene_fuzz script_fuzz tiled_fuzz talk_fuzz

# run NAME DICT SEED_DIR...: one fuzzer for the given time; its own corpus is kept.
run() {
    local name=$1 dict=$2
    shift 2
    mkdir -p "$build/corpus-$name" "$build/artifacts"
    local log=$build/$name.log status=0
    echo "fuzz-readers: $name for ${seconds}s (log: $log)"
    # Five seconds on one input is a hang: every input here is read in milliseconds.
    "$build/$name" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -dict="$dict" -artifact_prefix="$build/artifacts/$name-" \
        "$build/corpus-$name" "$@" >"$log" 2>&1 || status=$?
    local executions
    executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    echo "fuzz-readers: $name: ${executions:-an unknown number of} executions"
    if [ "$status" -ne 0 ]; then
        echo "fuzz-readers: $name FINDING (libFuzzer exit status $status); the input is in $build/artifacts/" >&2
        tail -n 60 "$log" >&2
        return "$status"
    fi
}

# tiled_seeds DIR FOLDER...: a map reader input (the map's text, then a NUL byte and a tileset's
# text) for each map in the folders, alone and with each tileset file of the folders.
tiled_seeds() {
    local out=$1 map tileset n=0
    shift
    rm -rf "$out" && mkdir -p "$out"
    while IFS= read -r map; do
        n=$((n + 1))
        cp "$map" "$out/map$n"
        while IFS= read -r tileset; do
            n=$((n + 1))
            { cat "$map"; printf '\0'; cat "$tileset"; } >"$out/map$n"
        done < <(find "$@" -name '*.tsj' -type f)
    done < <(find "$@" -name '*.tmj' -type f)
}

run scene_fuzz "$root/tools/fuzz/json.dict" "$root/Assets/Scenes" "$root/tests/platform/scenes"
run script_fuzz "$root/tools/fuzz/script.dict" "$root/tools/fuzz/seeds/scripts"
tiled_seeds "$build/seeds-tiled_fuzz" "$root/Assets/Resources/Maps" "$root/tests/platform/resources/Maps"
run tiled_fuzz "$root/tools/fuzz/tiled.dict" "$build/seeds-tiled_fuzz"
run talk_fuzz "$root/tools/fuzz/talk.dict" "$root/Assets/Resources/Datas/TalkDatas" "$root/tests/game/talk_resources/Datas/TalkDatas"
echo "fuzz-readers: no findings"
