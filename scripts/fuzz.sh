#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for QX_FUZZ_SECONDS seconds (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so a fresh clone elsewhere on the same machine reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fuzz_dir=${QX_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${QX_FUZZ_SECONDS:-20}
if ! ls tests/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  echo "fuzz: no targets"
  exit 0
fi
if [ ! -f "$fuzz_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DQX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$fuzz_dir" -j "$(nproc)"
scripts/check-packages.sh "$fuzz_dir"
# The targets run side by side, one per core: each is bounded by its own time.
jobs=$(nproc)
run_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="$fuzz_dir/corpus/$name"
  mkdir -p "$corpus"
  local seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$fuzz_dir/$name-" \
       "$corpus" "${seeds[@]}" >"$fuzz_dir/$name.log" 2>&1; then
    echo "fuzz: $name passed"
  else
    echo "fuzz: $name FAILED"; tail -40 "$fuzz_dir/$name.log"; return 1
  fi
}
status=0
for target in "$fuzz_dir"/fuzz/fuzz_*; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || status=1; done
  run_one "$target" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || status=1; done
exit $status
