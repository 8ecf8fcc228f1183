#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (only what is missing), then configures the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Debian 12 packages the project needs, one a line with why. scripts/check-packages.sh reads this list: the test
# command fails when the build used a file of a package that is neither here, nor pulled in by one of these, nor
# part of a minimal Debian system. The list ends at the line that holds its closing parenthesis alone.
packages=(
  build-essential        # the C++ compiler, make and the C library's headers
  cmake                  # configures the build
  ninja-build            # runs the build
  pkg-config             # finds libzip and the X libraries for CMake
  ccache                 # keeps compiled objects between builds and clones
  qt6-base-dev           # Qt 6 Core, Gui, Widgets, PrintSupport and Test: the windows, printing and the window tests
  qt6-base-private-dev   # Qt's lower text-document interface, which lays out formatted text in one pass
  libgl-dev              # the OpenGL headers that Qt 6's Gui package asks for
  qt6-webengine-dev      # the embedded browser of the Reporter's preview
  zlib1g-dev             # writes the stored and deflated ZIP packages that the document readers' tests read
  libzip-dev             # opens Word documents in .docx and Word templates, which are ZIP packages
  libpugixml-dev         # reads the XML parts of Word templates
  libxtst-dev            # the X11 driver types its output through XTEST and records input through RECORD
  libxfixes-dev          # the X11 driver follows the clipboard's owner
  libxrandr-dev          # the X11 driver reads the monitors and their work areas
  libxi-dev              # the X11 driver holds the person's keyboards and pointers during an output with XInput 2
  libxres-dev            # the X11 driver tells which program read a pasted expansion: its process, as the server knows it
  libxkbcommon-x11-dev   # the keyboard layout from the server's XKB keymap, and the Compose table for dead keys
  libx11-xcb-dev         # the X11 driver reads the XKB keymap over its X connection's XCB side
  libgtest-dev           # the GoogleTest suites
  libgmock-dev           # GoogleMock, used by the suites
  googletest             # the GoogleTest sources CMake's GTest package expects
  libbenchmark-dev       # the benchmarks in bench/
  clang                  # builds the libFuzzer targets
  libclang-rt-14-dev     # libFuzzer and the address and undefined-behaviour sanitizers' runtimes
  strace                 # sends a signal to an Importer run between its renames in the tests of a run's files
  poppler-utils          # pdftotext and pdfinfo read the printing tests' PDF output
  chromium               # headless, it reads a written HTML report as a browser shows it
  xdg-utils              # xdg-open hands documents, folders, addresses and the help to the desktop
  xvfb                   # the X server of the X11 tests
  openbox                # the window manager of the X11 tests
  xdotool                # types into X programs as auto-type tools do: by hand, and in the X11 tests
  x11-xkb-utils          # setxkbmap switches keyboard layouts in the layout tests
  xterm                  # a terminal nobody here wrote: the X11 tests type into cat writing a file
  mousepad               # a GTK 3 editor nobody here wrote: the X11 tests type into it and read its saved file
  featherpad             # a Qt 5 editor nobody here wrote: the X11 tests type into it and read its saved file
  geany                  # a GTK 3 editor with Scintilla: the X11 tests type and paste into it and read its saved file
  xfce4-terminal         # a VTE terminal: the X11 tests type into cat in it, Return and the keypad's Enter included
  libreoffice-writer     # the word processor people type documents in: the X11 tests type into it and read its saved text
  firefox-esr            # a Gecko browser: the X11 tests type into a text area of a page and read it through the clipboard
)
# Installed without the packages they only recommend: LibreOffice's X11 plugin and fonts come with its core,
# and the rest of the office suite is not needed.
no_recommends=(libreoffice-writer firefox-esr)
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
  plain=() lean=()
  for p in "${missing[@]}"; do
    if [[ " ${no_recommends[*]} " == *" $p "* ]]; then lean+=("$p"); else plain+=("$p"); fi
  done
  if [ ${#plain[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${plain[@]}" \
      >>"$log" 2>&1 || true
  fi
  if [ ${#lean[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
      --no-install-recommends "${lean[@]}" >>"$log" 2>&1 || true
  fi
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
