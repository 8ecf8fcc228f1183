#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (only what is missing), then configures the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-base-private-dev libgl-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev clang libclang-rt-14-dev
          poppler-utils chromium qt6-webengine-dev xdg-utils libzip-dev libpugixml-dev
          libxtst-dev libxfixes-dev libxrandr-dev libxi-dev libxkbcommon-x11-dev libx11-xcb-dev xvfb openbox xdotool x11-xkb-utils
          xterm mousepad featherpad)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
fi

build_dir=${QX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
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
