#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (only what is missing; scripts/packages.txt lists each package
# and why), then configures the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages < <(sed 's/#.*//' scripts/packages.txt | awk 'NF {print $1}')
missing_now() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_now "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  log=$(mktemp /tmp/quillex-setup.XXXXXX.log)
  # apt-get update fails only as a whole when no registry answers; the install then names what it lacks.
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq >"$log" 2>&1 || true
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" \
    >>"$log" 2>&1 || true
  mapfile -t still < <(missing_now "${missing[@]}")
  if [ ${#still[@]} -gt 0 ]; then
    echo "setup: cannot install ${still[*]} (is the package registry reachable? apt-get's output: $log)" >&2
    exit 1
  fi
  rm -f "$log"
fi

build_dir=${QX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  if ! cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; then
    # A failed configuration leaves a cache that a second run would take as given: start afresh next time.
    rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
    echo "setup: the build folder $build_dir could not be configured (CMake's message is above)" >&2
    exit 1
  fi
fi

# Qt's generated code is not redone when a new header joins a target built before (the link then misses the new
# class's tables, "undefined reference to vtable"); start it afresh whenever the set of headers changed.
headers_stamp="$build_dir/.headers"
if headers_now=$(git ls-files --cached --others --exclude-standard -- '*.h' 2>/dev/null | md5sum); then
  if [ ! -f "$headers_stamp" ] || [ "$(cat "$headers_stamp")" != "$headers_now" ]; then
    find "$build_dir" -type d -name '*_autogen' -prune -exec rm -rf {} +
  fi
  echo "$headers_now" > "$headers_stamp"
fi
