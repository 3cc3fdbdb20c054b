# Sourced by the web build's scripts: the versions of the libraries the web build links (the
# same Debian source packages the desktop build links), the cached prefix they are built into,
# and a PATH on which emscripten's tools find Debian's own node.
HH_WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian source versions, and a number that moves whenever deps.sh builds them differently.
HH_WEB_SDL2=2.26.5+dfsg-1
HH_WEB_BULLET=3.24+dfsg-2
HH_WEB_RECAST=1.5.1+git20210215.e75adf8-1
HH_WEB_SQLITE=3.40.1-2+deb12u2
HH_WEB_RECIPE=1

hh_web_emcc_version() {
  emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\)[^ ]* *(.*/\1/p;1q'
}

# The cache folder may be shared between worktrees and CI runs: HH_WEB_DEPS overrides it.
HH_WEB_DEPS_DIR="${HH_WEB_DEPS:-$HH_WEB_ROOT/build/web/deps}"
hh_web_prefix() {
  local key="emcc$(hh_web_emcc_version)-sdl${HH_WEB_SDL2%%+*}-bullet${HH_WEB_BULLET%%+*}"
  key+="-recast${HH_WEB_RECAST%%+*}-sqlite${HH_WEB_SQLITE%%-*}-r$HH_WEB_RECIPE"
  echo "$HH_WEB_DEPS_DIR/$key"
}

# emscripten's tools are node scripts that need Debian's node and its modules: put /usr/bin
# first and name the module folder, whatever node a developer has on PATH.
export PATH="/usr/bin:$PATH"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# hh_web_install PACKAGE...: installs the Debian packages that are missing (root, else sudo,
# else a clear message), as tools/install-deps.sh does for the desktop.
hh_web_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing missing packages: ${missing[*]}"
  hh_web_as_root apt-get update -qq
  hh_web_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# hh_web_as_root COMMAND...: runs a command as root, through sudo when needed.
hh_web_as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "error: this step needs root and there is no sudo without a password: $*" >&2
    exit 1
  fi
}
