#!/usr/bin/env bash
# The browser half of ./check: builds build/web/dist with warnings as errors and plays it in
# Debian's Chromium (tools/web/browser-test.py), installing Chromium first when it is missing.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$HH_WEB_ROOT"
hh_web_install chromium
echo "== web: build"
tools/web/build.sh -DHH_WARNINGS_AS_ERRORS=ON
echo "== web: Chromium on a 780x360 touch screen at 3 pixels per CSS pixel"
/usr/bin/python3 tools/web/browser-test.py
