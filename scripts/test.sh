#!/usr/bin/env bash
# Builds everything and runs every test: the GoogleTest suites through CTest, then each fuzz target for a
# bounded time (QX_FUZZ_SECONDS, default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so a fresh clone elsewhere on the same machine reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/setup.sh
build_dir=${QX_BUILD_DIR:-build}
jobs=$(nproc)
cmake --build "$build_dir" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 300
scripts/fuzz.sh
