#!/usr/bin/env bash
# Builds quillex, lays out a first installation when none exists yet, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so a fresh clone elsewhere on the same machine reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
scripts/setup.sh
build_dir=${QX_BUILD_DIR:-build}
cmake --build "$build_dir" -j "$(nproc)" --target quillex
if [ -x scripts/install.sh ]; then
  scripts/install.sh "$build_dir"
fi
exec "$build_dir/bin/quillex" "$@"
