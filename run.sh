#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the arguments given:
#   ./run.sh                       a window (desktop)
#   ./run.sh --headless --trace --frames 120
#   ./run.sh --web [--port N] [--host ADDR]   the browser build, served at http://127.0.0.1:8080/
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
if [ "${1:-}" = --web ]; then
  shift
  scripts/web.sh build
  exec scripts/web.sh serve "$@"
fi
twofloors_install_deps
twofloors_build >&2
exec ./build/App/twofloors "$@"
