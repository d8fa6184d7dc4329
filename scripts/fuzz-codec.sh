#!/usr/bin/env bash
# Fuzzes the save file decoder with libFuzzer for SECONDS (default 60).
#
#   scripts/fuzz-codec.sh [SECONDS]
#
# Builds tools/fuzz with clang into build-fuzz/ (AddressSanitizer and
# UndefinedBehaviorSanitizer, nothing recovers), writes seeds with the encoder, runs
# codec_fuzz on them and on the corpus kept in tools/fuzz/seeds/codec (a long run's, merged
# to the inputs that each reach something new) and exits non-zero on any finding; the
# input that caused it is left in build-fuzz/artifacts/. The corpus grown in
# build-fuzz/corpus/ is kept for the next run. Without clang++ the run is skipped (exit 0).
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 [SECONDS]   (a whole number of seconds, at least 1)" >&2
    exit 2
fi

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz-codec: clang++ not found, fuzz run skipped"
    exit 0
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S "$root/tools/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target codec_fuzz codec_fuzz_seeds

rm -rf "$build/seeds"
mkdir -p "$build/seeds" "$build/corpus" "$build/artifacts"
"$build/codec_fuzz_seeds" "$build/seeds"

log=$build/fuzz.log
echo "fuzz-codec: fuzzing for ${seconds}s (log: $log)"
status=0
"$build/codec_fuzz" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 -dict="$root/tools/fuzz/codec.dict" \
    -artifact_prefix="$build/artifacts/" \
    "$build/corpus" "$build/seeds" "$root/tools/fuzz/seeds/codec" >"$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
echo "fuzz-codec: ${executions:-an unknown number of} executions"
if [ "$status" -ne 0 ]; then
    echo "fuzz-codec: FINDING (libFuzzer exit status $status); the input is in $build/artifacts/" >&2
    tail -n 60 "$log" >&2
    exit "$status"
fi
echo "fuzz-codec: no findings"
