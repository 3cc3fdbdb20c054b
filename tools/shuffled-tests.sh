#!/usr/bin/env bash
# Runs every test binary of a build once more in one process each, in a shuffled order, so a
# test that leans on what an earlier one left behind (a global, a file, the log) fails here
# rather than now and then in CI. Each run draws a new order and prints its seed; a failure
# repeats with --gtest_shuffle --gtest_random_seed=SEED.
# Usage: tools/shuffled-tests.sh BUILD_DIR [JOBS]
set -euo pipefail
build=${1:?usage: tools/shuffled-tests.sh BUILD_DIR [JOBS]}
jobs=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The binaries run in the build tree; whatever a test leaves there fails the run, as in CTest.
check_tree() { cmake -DMODE="$1" -DROOT="$build" -DLIST="$logs/tree.txt" -P "$here/../tests/TreeUnchanged.cmake"; }
check_tree record
run_one() {
  local binary=$1 logs=$2 log start=$SECONDS
  log="$logs/$(basename "$binary").log"
  # The soak plays minutes of a whole game in a process of its own; it has no order to lean on
  # and one more round of it would only slow the check.
  if (cd "$(dirname "$binary")" && "./$(basename "$binary")" --gtest_shuffle \
        --gtest_brief=1 --gtest_filter=-AutoplaySoak.* >"$log" 2>&1); then
    echo "shuffled: $(basename "$binary") passed ($((SECONDS - start)) s)"
  else
    echo "shuffled: $(basename "$binary") FAILED"; cat "$log"; return 1
  fi
}
export -f run_one
find "$build/tests" -type f -executable -name 'hh_tests_*' | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$logs"
check_tree compare
