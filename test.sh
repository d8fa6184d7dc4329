#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with CTest.
#
#   ./test.sh              the suite in build/, the browser build and its tests (build-web/:
#                          every route under node against the desktop's, the page in Chromium as
#                          a phone), then a short fuzz run of the save-file decoder, the
#                          scene-file reader and the input-script parser when clang is present
#   ./test.sh --sanitize   the suite again, built with AddressSanitizer (leaks included) and
#                          UndefinedBehaviorSanitizer into build-sanitize/; any finding fails
#                          the test that made it
#   ./test.sh --web        the browser build and its tests alone (the desktop build first)
#   ./test.sh --all        all, as CI runs them (.ci/run): the suite, the browser build and its
#                          tests, then the sanitized build and suite with the fuzz runs beside it
#                          (see run_all below)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

mode=suite
case "${1:-}" in
  "") ;;
  --sanitize) mode=sanitize ;;
  --web) mode=web ;;
  --all) mode=all ;;
  *) echo "usage: $0 [--sanitize | --web | --all]" >&2; exit 2 ;;
esac

twofloors_install_deps
jobs=$(nproc)

# --- the three parts ---

run_suite() {
  twofloors_build
  ctest --test-dir build --output-on-failure -j"$jobs"
}

# The browser build compares itself with the desktop build's runs, so that one comes first.
run_web() {
  local start=$SECONDS
  scripts/web.sh build
  scripts/web.sh test
  echo "test.sh: the browser build and its tests took $((SECONDS - start)) s"
}

run_fuzz() {
  if [ -x scripts/fuzz-codec.sh ]; then
    scripts/fuzz-codec.sh "${TWOFLOORS_FUZZ_SECONDS:-60}"
  fi
  if [ -x scripts/fuzz-readers.sh ]; then
    scripts/fuzz-readers.sh "${TWOFLOORS_READER_FUZZ_SECONDS:-10}"
  fi
}

# A subshell, so that the sanitizer options reach the sanitized suite and nothing else.
run_sanitized() (
  twofloors_build_sanitized
  # Leaks are reported at exit; undefined behaviour and memory errors stop the process at
  # once. A report names file and line (the build keeps line tables).
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
)

# --- both, as CI runs them ---

# The fuzz runs each keep one core busy for a fixed time, and building them is a small part of
# the work, so they run beside the sanitized build instead of before it. The build runs at a
# lower priority (nice 10): the fuzzers get the core they had when they ran alone (about as
# many executions in their time) and the build takes whatever is left. The fuzz output goes to
# build-fuzz/all.log, each line with its seconds since the fuzzing started, and is printed
# once the sanitized suite is done; either failing fails the whole, and both are reported.
fuzz_pid=
stop_fuzz() {
  if [ -n "$fuzz_pid" ]; then
    kill -- -"$fuzz_pid" 2>/dev/null || true
  fi
}

run_all() {
  run_suite
  run_web

  local log=build-fuzz/all.log fuzz_status=0 sanitized_status=0
  mkdir -p build-fuzz
  trap stop_fuzz EXIT
  # Its own process group (job control on for the start only), so that an interrupted run
  # stops the fuzzing with it.
  set -m
  (
    start=$SECONDS
    run_fuzz </dev/null 2>&1 | while IFS= read -r line; do
      printf '[fuzz %4ds] %s\n' $((SECONDS - start)) "$line"
    done
  ) >"$log" &
  fuzz_pid=$!
  set +m
  echo "test.sh: fuzzing beside the sanitized build (output: $log, printed at the end)"

  # A plain command, not one under ||: there bash ignores set -e inside, and a failed build
  # would go on to its tests.
  set +e
  (
    set -e
    renice -n 10 -p "$BASHPID" >/dev/null || true
    run_sanitized
  )
  sanitized_status=$?
  set -e

  wait "$fuzz_pid" || fuzz_status=$?
  fuzz_pid=
  echo "--- fuzzing, beside the sanitized build ($log) ---"
  cat "$log"
  echo "---"
  if [ "$sanitized_status" -ne 0 ] || [ "$fuzz_status" -ne 0 ]; then
    echo "test.sh: FAILED: sanitized suite exit status $sanitized_status, fuzzing exit status $fuzz_status" >&2
    exit 1
  fi
  echo "test.sh: the suite, the sanitized suite and the fuzz runs all passed"
}

case "$mode" in
  suite)
    run_suite
    run_web
    run_fuzz
    ;;
  web)
    twofloors_build
    run_web
    ;;
  sanitize) run_sanitized ;;
  all) run_all ;;
esac
