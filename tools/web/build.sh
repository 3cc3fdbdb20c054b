#!/usr/bin/env bash
# Builds the browser version of Horde Hunt into build/web/dist: index.html, hordehunt.js,
# hordehunt.wasm and hordehunt.data (the packaged assets), a static folder any web server can
# serve. The libraries come from tools/web/deps.sh (cached), the sounds and icons from their
# generators built for this machine. Extra arguments go to the configure step
# (e.g. -DHH_WARNINGS_AS_ERRORS=ON).
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$HH_WEB_ROOT"

prefix="$(tools/web/deps.sh | tail -n 1)"

echo "== web: the sound and icon generators for this machine"
tools/install-deps.sh
[[ -f build/default/CMakeCache.txt ]] || cmake --preset default >/dev/null
cmake --build --preset default --target soundgen icongen -j "$(nproc)" >/dev/null

echo "== web: configure and build"
game=build/web/game
emcmake cmake -S . -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHH_WEB_PREFIX="$prefix" -DHH_HOST_TOOLS_DIR="$HH_WEB_ROOT/build/default" "$@" >/dev/null
cmake --build "$game" --target hordehunt -j "${HH_WEB_JOBS:-$(nproc)}"

dist=build/web/dist
rm -rf "$dist"
mkdir -p "$dist"
cp tools/web/index.html "$dist/"
cp "$game"/hordehunt.js "$game"/hordehunt.wasm "$game"/hordehunt.data "$dist/"

# Phones download the folder: keep it small (a web server sends it compressed).
limit=$((25 * 1024 * 1024))
gzipped=0
for f in "$dist"/*; do
  gzipped=$((gzipped + $(gzip -9 -c "$f" | wc -c)))
done
echo "== web: $dist is $(du -sh "$dist" | cut -f1), $((gzipped / 1024)) KiB gzipped"
if ((gzipped > limit)); then
  echo "error: $dist is $((gzipped / 1024 / 1024)) MiB gzipped, over the 25 MiB a phone should download" >&2
  exit 1
fi
