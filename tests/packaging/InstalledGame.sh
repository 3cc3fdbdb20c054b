#!/usr/bin/env bash
# Installs the build into a folder of its own, as a package would lay it out, and checks what a
# desktop and a player see there: the desktop entry and the metainfo pass their validators,
# every icon size is in the hicolor theme, the licences travel with the game, and the installed
# binary runs from another working directory and finds its installed assets.
# Usage: InstalledGame.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 app_id=$2 version=$3
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing (tools/install-deps.sh --test installs it)"; exit 1; }
done
root=$(mktemp -d)
# `cmake --install` writes its list of installed files into the build folder; the tree is left
# as it was found.
manifest=$build/install_manifest.txt
if [[ -e $manifest ]]; then cp -p "$manifest" "$root/manifest.kept"; fi
cleanup() {
  if [[ -e $root/manifest.kept ]]; then mv "$root/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$root"
}
trap cleanup EXIT
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
check() { if ! "$@"; then echo "FAIL: $*"; fail=1; fi; }
check desktop-file-validate "$prefix/share/applications/$app_id.desktop"
check appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
check grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
  check test -s "$prefix/share/icons/hicolor/${size}x$size/apps/hordehunt.png"
done
check test -s "$prefix/share/icons/hicolor/scalable/apps/hordehunt.svg"
check grep -q "MIT License" "$prefix/share/doc/hordehunt/LICENSE"
check grep -q "Bitstream" "$prefix/share/games/hordehunt/fonts/LICENSE"

# The installed binary alone: started from an unrelated folder, with nothing beside it.
game=$prefix/bin/hordehunt
mkdir "$root/elsewhere"
cd "$root/elsewhere"
check test "$("$game" --version)" = "hordehunt $version"
check "$game" --headless --frames 60 --data-dir "$root/data" --config-dir "$root/config" \
  --report "$root/report.json"
check grep -q "\"reportVersion\"" "$root/report.json"
check test -z "$(ls -A "$root/elsewhere")"
if [[ $fail -ne 0 ]]; then exit 1; fi
echo "the installed game validates and runs"
