#!/usr/bin/env bash
# Installs the Debian packages the game needs when any is missing.
# Usage: tools/install-deps.sh [--test|--package]
#   --test adds what the checks need (Xvfb, clang-format, the desktop file and metainfo
#   validators), --package what building the Debian package needs (dpkg-shlibdeps).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl1 libgles2
)
case "${1:-}" in
  --test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang-format
                     desktop-file-utils appstream) ;;
  --package) packages+=(dpkg-dev) ;;
  *) packages+=(libgtest-dev libgmock-dev libbenchmark-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "error: these Debian packages are missing and cannot be installed without root:" >&2
  echo "  ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
