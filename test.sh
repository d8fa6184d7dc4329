#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with CTest, then a short
# fuzz run of the save-file decoder, the scene-file reader and the input-script parser when
# clang is present.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
twofloors_install_deps
twofloors_build
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j"$jobs"
if [ -x scripts/fuzz-codec.sh ]; then
  scripts/fuzz-codec.sh "${TWOFLOORS_FUZZ_SECONDS:-60}"
fi
if [ -x scripts/fuzz-readers.sh ]; then
  scripts/fuzz-readers.sh "${TWOFLOORS_READER_FUZZ_SECONDS:-10}"
fi
