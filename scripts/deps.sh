#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing twofloors need.
# Sourced by run.sh and test.sh. Nothing is installed when everything is present.
set -euo pipefail

TWOFLOORS_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libopenal-dev libbox2d-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libutfcpp-dev
  libfontconfig-dev fonts-noto-cjk libsndfile1-dev
  python3 python3-pil imagemagick xvfb xauth clang
)

twofloors_missing_packages() {
  local p
  for p in "${TWOFLOORS_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$p"
  done
}

twofloors_install_deps() {
  local missing
  mapfile -t missing < <(twofloors_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "twofloors needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
}

twofloors_build() {
  local root; root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local type=${TWOFLOORS_BUILD_TYPE:-RelWithDebInfo}
  # CI (CI=true) keeps line tables only: the same -O2 code, a backtrace still names file and
  # line, and the build takes a quarter less time than with full debug information.
  local debug=-g
  [ "${CI:-}" = true ] && debug=-g1
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" >/dev/null
  cmake --build "$root/build" -j"$(nproc)"
}

# The same build with AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
# (TWOFLOORS_SANITIZE; see the top CMakeLists.txt). The benchmarks are left out: they are
# built and checked in build/, and timings under the sanitizers mean nothing. The game
# library's JSON header is precompiled (TWOFLOORS_PRECOMPILE_JSON): build/ keeps compiling
# each source with only what it includes.
twofloors_build_sanitized() {
  local root; root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTWOFLOORS_SANITIZE=ON -DTWOFLOORS_BENCHMARKS=OFF -DTWOFLOORS_PRECOMPILE_JSON=ON >/dev/null
  cmake --build "$root/build-sanitize" -j"$(nproc)"
}
