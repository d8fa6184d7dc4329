#!/usr/bin/env bash
# Builds the libraries of the browser build as static emscripten libraries, from Debian's own
# source packages (emscripten's "ports" download from the internet, which we cannot reach):
#   SDL2 (emscripten video/audio backend, GLES2/WebGL renderer, no threads), FreeType (only the
#   TrueType/CFF drivers and the anti-aliased renderer), SDL2_ttf (no HarfBuzz), SDL2_image
#   (PNG only, through its bundled stb_image; PNG saving through its bundled miniz), libogg,
#   libvorbis (vorbisfile), Box2D, and utfcpp's headers with a config that accepts wasm32.
# Everything is -Os, without pthreads; Box2D is C++ and gets -fwasm-exceptions, as the game does
# (the two kinds of exceptions do not mix in one link), so a throw from one of our contact
# callbacks unwinds through b2World::Step properly. The rest are C and need no flag for it.
#
# Result: ${TWOFLOORS_WEB_CACHE:-$HOME/.cache/twofloors-web}/<key>/prefix (include, lib,
# lib/cmake, lib/pkgconfig), where <key> hashes the source package versions, the emcc version,
# the flags and this script. A finished prefix is reused (a second run takes about a second);
# a build goes to <key>.tmp and is renamed only when complete. The prefix path is the last line
# of stdout:  prefix=$(web/deps.sh)   Progress goes to stderr.
# A caller (with NODE_PATH=/usr/share/nodejs, as emcc needs acorn) configures with emcmake and
#   -DCMAKE_PREFIX_PATH=$prefix -DCMAKE_FIND_ROOT_PATH=$prefix
#   -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
# then finds SDL2::SDL2-static, SDL2_ttf::SDL2_ttf-static, SDL2_image::SDL2_image-static,
# box2d::box2d, utf8cpp (CONFIG packages) and, with PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig,
# vorbisfile (brings vorbis and ogg); OpenAL is emscripten's own (-lopenal, no AL/alext.h).
# Keep $prefix/include ahead of emscripten's sysroot: that has SDL 1 headers named SDL.h,
# SDL_ttf.h and SDL_image.h (CMake's -isystem from the targets does come first).
#
# Time from an empty cache: about 2 min on 15 cores and 2.5 min on 2 (taskset -c 0,1), nearly
# all of it SDL2's configure checks. Needs root the first time (apt-get: deb-src lines, then
# dpkg-dev, emscripten, cmake, ninja if missing).
set -euo pipefail

script=$(readlink -f "${BASH_SOURCE[0]}")
log() { echo "web deps: $*" >&2; }

# The Debian source packages built here.
packages=(libogg libvorbis freetype libsdl2 libsdl2-ttf libsdl2-image box2d utfcpp)
# Flags are part of the cache key.
opt_flags="-Os -DNDEBUG"
cxx_flags="-fwasm-exceptions"
jobs=$(nproc)

export NODE_PATH=/usr/share/nodejs  # emcc's own JS tools need acorn
export DEBIAN_FRONTEND=noninteractive

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    log "needs root to $1"
    exit 1
  fi
}

ensure_tools() {
  local missing=() p
  for p in dpkg-dev emscripten cmake ninja-build xz-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  need_root "install ${missing[*]}"
  log "installing ${missing[*]}"
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Writes deb-src twins of the Debian archive entries apt already uses. Idempotent: the file is
# rewritten, and apt's lists refreshed, only when its content changes or source lists are missing.
ensure_deb_src() {
  local out=/etc/apt/sources.list.d/twofloors-web-src.sources want f
  want=$(
    for f in /etc/apt/sources.list.d/*.sources; do
      if [ ! -e "$f" ] || [ "$f" = "$out" ]; then continue; fi
      # deb822: copy each stanza whose Types include deb and whose URIs are a Debian archive.
      awk -v RS= -v ORS='\n\n' '
        /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled: *no/ {
          n = split($0, lines, "\n"); s = ""
          for (i = 1; i <= n; i++) {
            if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
            if (lines[i] ~ /^#/) continue
            s = s lines[i] "\n"
          }
          printf "%s\n", s
        }' "$f"
    done
    # One-line style (sources.list and *.list), written out as deb822 stanzas.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$f" ] || continue
      awk '$1 == "deb" && /debian/ {
        opts = ""; i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
        uri = $i; suite = $(i + 1); comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps " " $j
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", uri, suite, comps
        if (match(opts, /signed-by=[^] ]+/)) printf "Signed-By: %s\n", substr(opts, RSTART + 10, RLENGTH - 10)
        printf "\n"
      }' "$f"
    done
  )
  if [ -z "$want" ]; then
    log "found no Debian archive in apt's sources to take deb-src lines from"
    exit 1
  fi
  local changed=0
  if [ ! -f "$out" ] || [ "$(cat "$out")" != "$want" ]; then
    need_root "add deb-src lines to $out"
    printf '%s\n' "$want" >"$out"
    changed=1
  fi
  if [ $changed -eq 1 ] || ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    need_root "run apt-get update"
    log "apt-get update (source lists)"
    apt-get update -qq >&2
  fi
}

# "name version" of each source package, as apt-get source would fetch it, read off the names of
# the .dsc files it would download (one apt call: a cached run stays quick).
source_versions() {
  local uris p v
  uris=$(apt-get source --print-uris -qq "${packages[@]}" 2>/dev/null | grep -o "'[^']*\.dsc'" |
    sed "s|.*/||; s|\.dsc'\$||; s/%2b/+/gI; s/%3a/:/gI")
  for p in "${packages[@]}"; do
    v=$(printf '%s\n' "$uris" | sed -n "s/^${p}_//p" | head -n1)
    if [ -z "$v" ]; then
      log "apt knows no source package $p"
      exit 1
    fi
    printf '%s %s\n' "$p" "$v"
  done
}

ensure_tools
ensure_deb_src

emcc_version=$(emcc --version 2>/dev/null | head -n1)
versions=$(source_versions)$'\n'
key=$( {
  printf '%s' "$versions"
  printf 'emcc %s\nflags %s | %s\n' "$emcc_version" "$opt_flags" "$cxx_flags"
  cat "$script"
} | sha256sum | cut -c1-16)

cache=${TWOFLOORS_WEB_CACHE:-$HOME/.cache/twofloors-web}
final=$cache/$key
if [ -f "$final/prefix/.complete" ]; then
  log "cached in $final"
  echo "$final/prefix"
  exit 0
fi

log "building into $final (versions:"$'\n'"$versions)"
mkdir -p "$cache"
staging=$final.tmp
rm -rf "$staging"
mkdir -p "$staging/prefix"
prefix=$staging/prefix
work=$(mktemp -d "${TMPDIR:-/tmp}/twofloors-web-deps.XXXXXX")
sdl_pid=
trap '[ -z "$sdl_pid" ] || kill -- -"$sdl_pid" 2>/dev/null || true; wait; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

(cd "$work" && for p in "${packages[@]}"; do
  log "fetching source of $p"
  apt-get source -qq "$p" >/dev/null 2>"$work/$p.fetch.log" || { cat "$work/$p.fetch.log" >&2; exit 1; }
done)
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

cmake_build() {  # name srcdir [cmake args...]
  local name=$1 src=$2; shift 2
  local b=$work/build-$name
  local t0=$SECONDS
  log "configuring $name"
  emcmake cmake -S "$src" -B "$b" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_C_FLAGS_MINSIZEREL="$opt_flags" \
    -DCMAKE_CXX_FLAGS_MINSIZEREL="$opt_flags" \
    -DCMAKE_CXX_FLAGS="$cxx_flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTING=OFF \
    "$@" >"$b.log" 2>&1 || { tail -n 40 "$b.log" >&2; log "configuring $name failed (log above)"; exit 1; }
  log "building $name (configured in $((SECONDS - t0)) s)"
  { cmake --build "$b" -j "$jobs" && cmake --install "$b"; } >>"$b.log" 2>&1 ||
    { tail -n 40 "$b.log" >&2; log "building $name failed (log above)"; exit 1; }
  log "$name done in $((SECONDS - t0)) s"
}

# SDL2's configure makes some two hundred compile-and-link checks, one at a time (most of the
# whole build): the small libraries build meanwhile. Its own process group lets a failure or an
# interrupt stop it whole.
set -m
cmake_build sdl2 "$(srcdir libsdl2)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF \
  -DSDL_OPENGLES=ON -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON &
sdl_pid=$!
set +m

cmake_build ogg "$(srcdir libogg)" -DINSTALL_DOCS=OFF

cmake_build vorbis "$(srcdir libvorbis)"

# Only the font drivers and renderer the game uses: TrueType and CFF (Noto CJK) outlines drawn
# anti-aliased (TTF_RenderGlyph32_Blended). The rest would be linked in through the module table.
ft=$(srcdir freetype)
cat >"$ft/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
cmake_build freetype "$ft" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_build box2d "$(srcdir box2d)" \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SDL2_ttf and SDL2_image build on SDL2.
wait "$sdl_pid" || { sdl_pid=; log "SDL2 failed"; exit 1; }
sdl_pid=

cmake_build sdl2-ttf "$(srcdir libsdl2-ttf)" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# stb_image decodes PNG here, yet the installed config would still look for libpng: it asks only
# when a PNG library is really linked.
img=$(srcdir libsdl2-image)
sed -i 's/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/;
        s/if(SDL2IMAGE_JPG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_JPG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$img/SDL2_imageConfig.cmake.in"
cmake_build sdl2-image "$img" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF

# utfcpp is headers only, but its installed version file refuses a 32-bit target (it was written
# on a 64-bit host): install the headers with a config of our own that accepts any.
utf=$(srcdir utfcpp)
utf_version=$(printf '%s' "$versions" | sed -n 's/^utfcpp \([^-]*\).*/\1/p')
mkdir -p "$prefix/include/utf8cpp" "$prefix/lib/cmake/utf8cpp"
cp -r "$utf/source/." "$prefix/include/utf8cpp/"
cat >"$prefix/lib/cmake/utf8cpp/utf8cppConfig.cmake" <<EOF
# Header-only utfcpp from Debian's source package (utfcpp $utf_version).
if(NOT TARGET utf8cpp)
  add_library(utf8cpp INTERFACE IMPORTED)
  set_target_properties(utf8cpp PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include/utf8cpp")
endif()
if(NOT TARGET utf8cpp::utf8cpp)
  add_library(utf8cpp::utf8cpp INTERFACE IMPORTED)
  set_target_properties(utf8cpp::utf8cpp PROPERTIES INTERFACE_LINK_LIBRARIES utf8cpp)
endif()
EOF
cat >"$prefix/lib/cmake/utf8cpp/utf8cppConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION "$utf_version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
EOF

# Nothing of the prefix the game does not link or include.
rm -rf "${prefix:?}/bin" "${prefix:?}/share"

# The prefix is built under <key>.tmp and used under <key>: pkg-config files find it from their
# own place, and no other installed file may still name the staging path.
# Every library here is static, so what pkg-config calls private is needed by every link
# (vorbisfile needs vorbis and ogg): fold it into Requires and Libs.
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  sed "s|^prefix=.*|prefix=\${pcfiledir}/../..|; s|$prefix|\${prefix}|g" "$pc" | awk '
    /^Requires(\.private)?:/ { sub(/^[^:]*:/, ""); req = req " " $0; next }
    /^Libs(\.private)?:/ { sub(/^[^:]*:/, ""); libs = libs " " $0; next }
    { print }
    END { print "Requires:" req; print "Libs:" libs }' >"$pc.new"
  mv "$pc.new" "$pc"
done
{ grep -rlI --null -F "$staging" "$prefix" || true; } | xargs -0r sed -i "s|$staging|$final|g"

printf '%s' "$versions" >"$prefix/VERSIONS"
touch "$prefix/.complete"
rm -rf "$final"
mv "$staging" "$final"
log "done: $final"
echo "$final/prefix"
