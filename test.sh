#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with CTest.
#
#   ./test.sh              the suite in build/, then a short fuzz run of the save-file decoder,
#                          the scene-file reader and the input-script parser when clang is present
#   ./test.sh --sanitize   the suite again, built with AddressSanitizer (leaks included) and
#                          UndefinedBehaviorSanitizer into build-sanitize/; any finding fails
#                          the test that made it
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

sanitize=0
case "${1:-}" in
  "") ;;
  --sanitize) sanitize=1 ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

twofloors_install_deps
jobs=$(nproc)

if [ "$sanitize" -eq 1 ]; then
  twofloors_build_sanitized
  # Leaks are reported at exit; undefined behaviour and memory errors stop the process at
  # once. A report names file and line (the build keeps line tables).
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
  exit 0
fi

twofloors_build
ctest --test-dir build --output-on-failure -j"$jobs"
if [ -x scripts/fuzz-codec.sh ]; then
  scripts/fuzz-codec.sh "${TWOFLOORS_FUZZ_SECONDS:-60}"
fi
if [ -x scripts/fuzz-readers.sh ]; then
  scripts/fuzz-readers.sh "${TWOFLOORS_READER_FUZZ_SECONDS:-10}"
fi
