#!/usr/bin/env bash
# The browser build: the game's own sources compiled to WebAssembly by Debian's emscripten.
#   scripts/web.sh build               the libraries once into a cache (web/deps.sh), then the
#                                      game into build-web/site/: all a web server needs
#   scripts/web.sh serve [--port N]    serves build-web/site compressed (web/serve.py)
#   scripts/web.sh test                the browser build's tests (web/tests): routes under node
#                                      against the desktop build, and the page in Chromium as a phone
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export NODE_PATH=/usr/share/nodejs  # emcc's own JS tools need acorn

# What the browser build needs beside web/deps.sh's own tools: fonttools cuts the page's font
# from the desktop's Noto CJK, ImageMagick draws the home-screen icons, zopfli makes the
# compressed copies the server sends.
web_packages=(fonttools fonts-noto-cjk python3 imagemagick zopfli)
install_web_packages() {
  local missing=() p
  for p in "${web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "the browser build needs: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

build() {
  local prefix
  install_web_packages
  prefix=$(web/deps.sh | tail -n 1)
  # A new prefix (other versions or flags): the libraries CMake found in the old one are stale.
  if [ -f build-web/CMakeCache.txt ] && ! grep -qxF "TWOFLOORS_WEB_PREFIX:PATH=$prefix" build-web/CMakeCache.txt; then
    rm -f build-web/CMakeCache.txt
  fi
  # emcmake's node flag is one that node 20 refuses; CMake's checks run the JS with this one.
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTWOFLOORS_WEB_PREFIX="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
  cmake --build build-web -j"$(nproc)"
  echo "web: the site is in build-web/site" >&2
}

case "${1:-}" in
  build) build ;;
  serve) shift; exec python3 web/serve.py build-web/site "$@" ;;
  test) shift; exec web/tests/run.sh "$@" ;;
  *) echo "usage: $0 build | serve [--port N] | test" >&2; exit 2 ;;
esac
