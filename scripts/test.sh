#!/usr/bin/env bash
# Builds everything and runs every test: the GoogleTest suites through CTest, then each fuzz target for a
# bounded time (scripts/fuzz.sh says how long).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so a fresh clone elsewhere on the same machine reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/setup.sh
# No include may run from a lower folder to a higher one; the check also prints each folder's units.
scripts/check-layers.sh
build_dir=${QX_BUILD_DIR:-build}
jobs=$(nproc)
cmake --build "$build_dir" -j "$jobs"
# Every package whose files the build used must come from the setup script's list or a minimal system.
scripts/check-packages.sh "$build_dir"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 300 -LE '^x11$'
# The X11 tests drive a real X server, a window manager and two other processes on real time: on a starved
# machine one can lose a race that its second run does not. A test that fails twice fails the suite; one that
# needed its second run shows its first failure in the log above the pass.
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -L '^x11$' -E 'X11OutsideMatrix' --repeat until-pass:2
# The table of cases typed into other makers' programs has no second run: each case must come out right at once.
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -L '^x11$' -R 'X11OutsideMatrix'
scripts/fuzz.sh
