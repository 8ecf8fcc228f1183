#!/usr/bin/env bash
# Builds quillex, lays out a first installation when none exists yet, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${QX_BUILD_DIR:-build}
cmake --build "$build_dir" -j "$(nproc)" --target quillex
if [ -x scripts/install.sh ]; then
  scripts/install.sh "$build_dir"
fi
exec "$build_dir/bin/quillex" "$@"
