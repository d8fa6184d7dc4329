#!/usr/bin/env bash
# Soak: every autoplay route in Assets/Routes played RUNS times headless (default 100) by the
# game built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, each run's
# peak resident memory recorded. Not part of CI: it takes tens of minutes.
#
#   scripts/soak.sh [-n RUNS] [-j JOBS]
#
# -n RUNS  runs of each route (default 100); -j JOBS  routes played at once (default 1; a
# route's own runs always follow each other).
#
# Builds into build-soak/ (cmake -DTWOFLOORS_SANITIZE=ON). Each run starts on an empty data
# folder, as the routes expect (a route that waits for a personal best would not get one on
# a second run's saves). Fails on any sanitizer report (a leak at exit included), on an exit
# status other than 0, and when memory grows from run to run: the median peak of the last
# tenth of a route's runs may be at most 10% and 4 MB above that of the first tenth after the
# first run (the first run is the warm-up: the file system's caches are cold). Prints, per
# route, the first run's peak and the later runs' least, median and largest; every run's
# figures are in build-soak/soak/rss.tsv (route, run, peak KB, seconds) and the log of a
# failed run is kept beside it.
set -euo pipefail

runs=100 jobs=1
while getopts "n:j:" opt; do
    case $opt in
        n) runs=$OPTARG ;;
        j) jobs=$OPTARG ;;
        *) echo "usage: $0 [-n RUNS] [-j JOBS]" >&2; exit 2 ;;
    esac
done
for v in "$runs" "$jobs"; do
    if ! [[ $v =~ ^[0-9]+$ ]] || [ "$v" -eq 0 ]; then
        echo "usage: $0 [-n RUNS] [-j JOBS]   (whole numbers, at least 1)" >&2
        exit 2
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "soak: /usr/bin/time is needed for the peak memory (apt-get install time)" >&2
    exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-soak
out=$build/soak
cores=$(nproc 2>/dev/null || echo 4)
[ "$cores" -gt 4 ] && cores=4

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWOFLOORS_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$cores" --target twofloors
bin=$build/App/twofloors

mapfile -t routes < <(find "$root/Assets/Routes" -maxdepth 1 -name '*.json' -type f -printf '%f\n' | sed 's/\.json$//' | sort)
if [ "${#routes[@]}" -eq 0 ]; then
    echo "soak: no routes in $root/Assets/Routes" >&2
    exit 1
fi

rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# A finding ends the run with a status of its own (the game's own are 0, 1, 2 and 128 + a
# signal), and the report is looked for in the log too.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87
findings='ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer'

# soak_route ROUTE: its runs one after another; figures in $out/ROUTE.tsv, and on a failure
# $out/ROUTE.failed.
soak_route() {
    local route=$1 run status kb seconds
    local dir=$out/$route
    : >"$out/$route.tsv"
    for ((run = 1; run <= runs; run++)); do
        rm -rf "$dir/data" && mkdir -p "$dir/data"
        status=0
        /usr/bin/time -f '%M %e' -o "$dir/time" \
            timeout 600 "$bin" --headless --autoplay "$route" --data-dir "$dir/data" >"$dir/log" 2>&1 || status=$?
        # GNU time's last line has the figures ("Command exited with non-zero status N" may come first).
        kb=0 seconds=0
        read -r kb seconds < <(tail -n 1 "$dir/time") || true
        printf '%s\t%d\t%s\t%s\n' "$route" "$run" "$kb" "$seconds" >>"$out/$route.tsv"
        if [ "$status" -ne 0 ] || grep -Eq "$findings" "$dir/log"; then
            cp "$dir/log" "$out/$route-run$run.log"
            echo "soak: route $route, run $run: exit status $status; the log is $out/$route-run$run.log" >&2
            grep -E -m 5 -A 8 "$findings" "$dir/log" >&2 || tail -n 20 "$dir/log" >&2
            touch "$out/$route.failed"
            return 0
        fi
    done
}

echo "soak: ${#routes[@]} routes (${routes[*]}), $runs runs each, $jobs at once, sanitized build in $build"
start=$SECONDS
for route in "${routes[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    soak_route "$route" &
done
wait
failed=0
compgen -G "$out/*.failed" >/dev/null && failed=1
cat "$out"/*.tsv >"$out/rss.tsv"

# Per route: the first run, then the least, median and largest peak of the runs after it, and
# the growth check between the first and last tenth of those.
awk -F'\t' -v runs="$runs" '
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function report(   n, k, i, lo, hi, mid, head, tail, h, t, grew) {
        if (!started) return
        n = count - 1
        if (n < 1) { printf "%-8s first run %7d KB (%.1f s)\n", route, first, firstSeconds; return }
        lo = hi = later[1]
        for (i = 1; i <= n; i++) { lo = later[i] < lo ? later[i] : lo; hi = later[i] > hi ? later[i] : hi; sorted[i] = later[i] }
        mid = median(sorted, n)
        k = int(n / 10); if (k < 1) k = 1
        for (i = 1; i <= k; i++) { h[i] = later[i]; t[i] = later[n - k + i] }
        head = median(h, k); tail = median(t, k)
        grew = tail > head * 1.10 && tail > head + 4096
        printf "%-8s first run %7d KB (%.1f s); runs 2-%d: least %d, median %d, largest %d KB; first tenth %d, last tenth %d KB%s\n",
               route, first, firstSeconds, count, lo, mid, hi, head, tail, grew ? "  GROWS" : ""
        if (grew) bad = 1
    }
    # Names compared as text: route "0" is not the empty name before the first line.
    !started || $1 "" != route "" { report(); route = $1; started = 1; count = 0; delete later }
    { count++; if (count == 1) { first = $3; firstSeconds = $4 } else later[count - 1] = $3 }
    END { report(); exit bad }
' "$out/rss.tsv" || failed=1

echo "soak: $(wc -l <"$out/rss.tsv") runs in $((SECONDS - start)) s; every run's figures: $out/rss.tsv"
if [ "$failed" -ne 0 ]; then
    echo "soak: FAILED" >&2
    exit 1
fi
echo "soak: no sanitizer findings, every run exited 0, memory flat"
