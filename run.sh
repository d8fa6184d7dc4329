#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the arguments given:
#   ./run.sh                       a window (desktop)
#   ./run.sh --headless --trace --frames 120
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
twofloors_install_deps
twofloors_build >&2
exec ./build/App/twofloors "$@"
