#!/usr/bin/env bash
# Builds the Debian package of the game: an optimised build of the game alone (no tests),
# laid out as a distribution installs games (/usr/games, /usr/share/games/hordehunt), packed by
# CPack's DEB generator with the dependencies dpkg-shlibdeps finds in the binary.
# Usage: tools/package.sh [BUILD_DIR [CMAKE_ARGS...]]   (default build/package; prints the .deb's
#   path). CMAKE_ARGS are a release's own settings, e.g.
#   -DHH_PACKAGE_MAINTAINER="Name <address>" -DHH_HOMEPAGE_URL=... -DHH_SCREENSHOTS_URL=...
#   JOBS=N limits the build to N jobs (default: every core).
# Install it with: sudo apt-get install ./build/package/hordehunt_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
shift $(($# > 0 ? 1 : 0))
tools/install-deps.sh --package
echo "== configure ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games "$@" >/dev/null
echo "== build"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
echo "== package"
rm -f "$build"/hordehunt_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/hordehunt_*.deb)
echo "$deb"
