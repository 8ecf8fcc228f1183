#!/usr/bin/env bash
# check-packages.sh BUILD_DIR...: after a build, finds the Debian packages whose files it used (headers from the
# compiler's dependency files, CMake package and pkg-config files, libraries on the link lines) and fails with the
# list of those that a fresh Debian 12 machine would lack: neither in the setup script's list, nor pulled in by one
# of its packages, nor part of a minimal Debian system (priority "required" or essential). A package installed by hand
# on the machine that built passes every local run and fails the README's commands for every new user.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
setup=${QX_SETUP_SCRIPT:-scripts/setup.sh}
[ $# -gt 0 ] || set -- "${QX_BUILD_DIR:-build}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The files outside the checkout that each build read.
for build in "$@"; do
  [ -f "$build/CMakeCache.txt" ] && [ -f "$build/build.ninja" ] || {
    echo "check-packages: no configured build in $build" >&2
    exit 2
  }
  # Headers, as the compiler named them in its dependency files (ninja keeps them in its deps log).
  ninja -C "$build" -t deps | awk '/^    \//{print $1}'
  # CMake package files: every <Name>_DIR the configuration found.
  sed -n 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)$/\1/p' "$build/CMakeCache.txt" | while read -r dir; do
    find "$dir" -maxdepth 1 -name '*.cmake' 2>/dev/null
  done
  # pkg-config files: the modules pkg_check_modules was asked for.
  sed -n 's/^__pkg_config_arguments_[A-Za-z0-9_]*:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' '\n' |
    grep -vE '^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)?$' |
    sed 's/[<>=].*//' | while read -r module; do
      pkg-config --path "$module" 2>/dev/null || true
    done
  # Libraries on the link lines: full paths, and -lNAME as the compiler finds it.
  grep -E '^ *LINK_LIBRARIES = ' "$build/build.ninja" | tr ' ' '\n' | grep -oE '^/[^ ;"]+\.(so|a)(\.[0-9.]+)?$' || true
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  grep -E '^ *LINK_LIBRARIES = ' "$build/build.ninja" | tr ' ' '\n' | sed -n 's/^-l\([A-Za-z0-9_+.-]*\)$/\1/p' |
    sort -u | while read -r name; do
      for file in "lib$name.so" "lib$name.a"; do
        found=$("$cxx" -print-file-name="$file")
        if [ "$found" != "$file" ]; then echo "$found"; break; fi
      done
    done
done | grep '^/' | grep -v "^$top/" | xargs -r realpath -s -m | grep -v "^$top/" | sort -u > "$tmp/files"

# The packages that own those files; a file no package owns (one the build made) is left aside. A file under a
# merged /usr may be listed by its package under the other name.
owners() { { xargs -r -d '\n' dpkg -S 2>/dev/null || true; } | sed 's/: \/.*//' | tr ',' '\n' | sed 's/^ *//; s/:.*//'; }
owners < "$tmp/files" | sort -u > "$tmp/used"
sed -n 's#^/usr/\(lib\|bin\|sbin\)/#/\1/#p' "$tmp/files" | owners | sort -u >> "$tmp/used"
sort -u "$tmp/used" -o "$tmp/used"

# What a fresh machine has: the list's packages and a minimal system's, with everything they depend on and what
# they recommend (setup.sh installs recommended packages, as apt-get does by default).
dpkg-query -W -f='${db:Status-Status}\t${Package}\t${Priority}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}, ${Recommends}\n' \
  > "$tmp/installed"
sed -n '/^packages=(/,/^)/p' "$setup" | sed '1d; $d; s/#.*//' | awk 'NF {print $1}' > "$tmp/roots"
awk -F'\t' '$1 == "installed" && ($3 == "required" || $4 == "yes") {print $2}' "$tmp/installed" >> "$tmp/roots"
awk -F'\t' '
  FNR == NR { roots[$1] = 1; next }
  $1 != "installed" { next }
  {
    installed[$2] = 1
    deps[$2] = $6
    n = split($5, provided, /, */)
    for (i = 1; i <= n; i++) { sub(/ .*/, "", provided[i]); if (provided[i] != "") providers[provided[i]] = providers[provided[i]] " " $2 }
  }
  END {
    for (r in roots) queue[++tail] = r
    while (head < tail) {
      p = queue[++head]
      if (p in have) continue
      have[p] = 1
      n = split(deps[p], alternatives, /, */)
      for (i = 1; i <= n; i++) {
        m = split(alternatives[i], choices, / *\| */)
        for (j = 1; j <= m; j++) {
          name = choices[j]; sub(/^ */, "", name); sub(/[ (:].*/, "", name)
          if (name == "") continue
          if (name in installed) queue[++tail] = name
          k = split(providers[name], by, " ")
          for (l = 1; l <= k; l++) queue[++tail] = by[l]
        }
      }
    }
    for (p in have) print p
  }' "$tmp/roots" "$tmp/installed" | sort -u > "$tmp/have"

missing=$(comm -23 "$tmp/used" "$tmp/have")
if [ -n "$missing" ]; then
  echo "check-packages: the build used files of packages that $setup does not install:"
  for p in $missing; do
    example=$({ xargs -r -d '\n' dpkg -S < "$tmp/files" 2>/dev/null || true; } | grep -m1 -E "^([^:]*, )?$p(:[a-z0-9]+)?[,:]" |
              sed 's/^.*: //')
    echo "  $p  (e.g. $example)"
  done
  exit 1
fi
echo "check-packages: each of the $(wc -l < "$tmp/used") packages the build used is in $setup, pulled in by one of its packages, or part of a minimal Debian system"
