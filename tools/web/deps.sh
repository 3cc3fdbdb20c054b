#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, Bullet, Recast/Detour, SQLite) for
# WebAssembly from Debian's own source packages, the same versions the desktop links, into a
# cached prefix keyed by those versions. GLM, nlohmann-json and stb are header-only: their
# installed Debian headers are copied into the same prefix. Installs what it needs first.
# A second run with the prefix in place does nothing. HH_WEB_DEPS moves the cache folder (to
# share it between worktrees or CI runs). Prints the prefix as its last line.
set -euo pipefail
source "$(dirname "$0")/env.sh"

hh_web_install emscripten dpkg-dev cmake ninja-build gcc make tcl \
  libglm-dev nlohmann-json3-dev libstb-dev

prefix="$(hh_web_prefix)"
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

# The project's own deb-src list: the source side of the same archives this machine already
# installs its packages from, so the sources match the binaries the desktop build links.
sources_list=/etc/apt/sources.list.d/hordehunt-web-src
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q "^Version: $HH_WEB_SDL2$"; then
  if [[ ! -f "$sources_list.sources" && ! -f "$sources_list.list" ]]; then
    echo "Adding the source packages of this machine's apt archives: $sources_list.*"
    deb822=$(for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" ]] && grep -v '^#' "$f" && echo
    done | sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' || true)
    oneline=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -nE 's/^deb[[:space:]]+/deb-src /p' || true)
    if [[ -z "$deb822$oneline" ]]; then
      echo "error: no apt archive is configured on this machine to take Debian's sources from" >&2
      exit 1
    fi
    [[ -n "$deb822" ]] && hh_web_as_root tee "$sources_list.sources" <<<"$deb822" >/dev/null
    [[ -n "$oneline" ]] && hh_web_as_root tee "$sources_list.list" <<<"$oneline" >/dev/null
  fi
  hh_web_as_root apt-get update -qq
fi

jobs="${HH_WEB_JOBS:-$(nproc)}"
work="$prefix.work"
rm -rf "$work"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"
cd "$work"
echo "== web deps: fetching Debian sources into $work"
apt-get source -qq --only-source \
  "libsdl2=$HH_WEB_SDL2" "bullet=$HH_WEB_BULLET" \
  "recastnavigation=$HH_WEB_RECAST" "sqlite3=$HH_WEB_SQLITE" >/dev/null

cmake_for_web() { # SOURCE_DIR BUILD_DIR CMAKE_ARGS...
  local src="$1" build="$2"
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

echo "== web deps: SDL2 $HH_WEB_SDL2"
# No threads: the browser build runs on the page's main thread and needs no shared memory.
cmake_for_web libsdl2-*/ build-sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON

echo "== web deps: Bullet $HH_WEB_BULLET"
cmake_for_web bullet-*/ build-bullet -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_GLUT=OFF -DINSTALL_CMAKE_FILES=OFF

echo "== web deps: Recast/Detour $HH_WEB_RECAST"
cmake_for_web recastnavigation-*/ build-recast -DBUILD_SHARED_LIBS=OFF \
  -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

echo "== web deps: SQLite $HH_WEB_SQLITE"
# The amalgamation is generated on the host from Debian's source tree, then compiled by emcc.
mkdir -p build-sqlite
(cd build-sqlite && CC=gcc ../sqlite3-*/configure --disable-tcl >/dev/null &&
  make -j "$jobs" sqlite3.c sqlite3.h >/dev/null)
# One thread, no extension loading; the store picks its journal mode itself.
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c build-sqlite/sqlite3.c -o build-sqlite/sqlite3.o
emar rcs "$prefix/lib/libsqlite3.a" build-sqlite/sqlite3.o
cp build-sqlite/sqlite3.h "$prefix/include/"

echo "== web deps: header-only libraries from the installed Debian headers"
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$prefix/include/"
# Debian's libstb holds the stb implementations; the game uses the font packer and PNG writer.
printf '#define STB_%s_IMPLEMENTATION\n#include <%s.h>\n' \
  RECT_PACK stb_rect_pack TRUETYPE stb_truetype IMAGE_WRITE stb_image_write >stb.c
emcc -O2 -I"$prefix/include/stb" -c stb.c -o stb.o
emar rcs "$prefix/lib/libstb.a" stb.o
printf 'Name: stb\nDescription: stb single-file libraries\nVersion: 0\nLibs: -L%s/lib -lstb\nCflags: -I%s/include/stb\n' \
  "$prefix" "$prefix" >"$prefix/lib/pkgconfig/stb.pc"

cd /
rm -rf "$work"
{
  echo "sdl2 $HH_WEB_SDL2"
  echo "bullet $HH_WEB_BULLET"
  echo "recastnavigation $HH_WEB_RECAST"
  echo "sqlite3 $HH_WEB_SQLITE"
} >"$prefix/.complete"
echo "$prefix"
