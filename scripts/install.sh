#!/usr/bin/env bash
# Lays out what an installer would have: the program folder's extras beside the programs (build/bin), a data
# root with its six folders and settings files, and the main settings file "Quillex.ini" in the Windows folder
# ($XDG_CONFIG_HOME/quillex, default ~/.config/quillex) naming that data root. Content comes from data/.
# Run by scripts/run.sh on every start; it only adds what is missing and never overwrites a file, except the
# tips file and the help pages, which it refreshes.
#
#   scripts/install.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${QX_BUILD_DIR:-build}}
program_dir="$build_dir/bin"

if [[ "${XDG_CONFIG_HOME:-}" == /* ]]; then config_home=$XDG_CONFIG_HOME; else config_home="$HOME/.config"; fi
if [[ "${XDG_DATA_HOME:-}" == /* ]]; then data_home=$XDG_DATA_HOME; else data_home="$HOME/.local/share"; fi
windows_folder="$config_home/quillex"
main_ini="$windows_folder/Quillex.ini"

# Copies every file below $1 to the same place below $2 unless it is there already (".keep" files only hold
# empty folders in the repository).
copy_missing() {
  local from=$1 to=$2 rel
  mkdir -p "$to"
  (cd "$from" && find . -type d) | while read -r rel; do mkdir -p "$to/$rel"; done
  (cd "$from" && find . -type f ! -name .keep) | while read -r rel; do
    [ -e "$to/$rel" ] || cp "$from/$rel" "$to/$rel"
  done
}

# [Directories] "Program Directory" of the main settings file (names without case, first one counts).
program_directory() {
  awk '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { s = tolower($0); gsub(/^[ \t]*\[[ \t]*|[ \t]*\].*$/, "", s); in_dirs = (s == "directories"); next }
    in_dirs && index($0, "=") {
      k = substr($0, 1, index($0, "=") - 1); v = substr($0, index($0, "=") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", k); gsub(/^[ \t]+|[ \t]+$/, "", v)
      if (tolower(k) == "program directory") {
        if (length(v) >= 2 && (substr(v, 1, 1) == "\"" || substr(v, 1, 1) == "\047") && substr(v, length(v), 1) == substr(v, 1, 1))
          v = substr(v, 2, length(v) - 2)
        gsub(/\\/, "/", v); print v; exit
      }
    }' "$1"
}

mkdir -p "$program_dir"
copy_missing data/program "$program_dir"
# The tips and the help pages are the programs' own, not settings: they follow every update of the tree.
cp data/program/tdj.ini "$program_dir/tdj.ini"
rm -rf "$program_dir/help"
cp -R data/program/help "$program_dir/help"

created_main_ini=no
if [ ! -e "$main_ini" ]; then
  created_main_ini=yes
  mkdir -p "$windows_folder"
  # The singles glossary that the data root ships is the one the Singles options name as current: load it from
  # the first start, so that a new user's single letters expand at once. The empty Personal glossary it ships is
  # active and current, so that the Glossaries list shows a glossary and new entries have a place to go.
  glossaries="$data_home/quillex/Glossary"
  printf '[Directories]\r\nProgram Directory=%s\r\n[Active Glossaries]\r\nActiveGlossary0=%s\r\nCurrent=Personal\r\nSingles=%s\r\n' \
    "$data_home/quillex" "$glossaries/Personal.glo" "$glossaries/Single10.glo" > "$main_ini"
  echo "install: created $main_ini"
fi
data_root=$(program_directory "$main_ini")
if [ -z "$data_root" ]; then
  echo "install: $main_ini names no [Directories] \"Program Directory\"; left as it is" >&2
  exit 0
fi
if [ ! -d "$data_root" ] && [ "$created_main_ini" = no ]; then
  # A settings file that names a data root which is gone (moved, deleted, a disk not mounted): the person is told
  # on standard error, since the glossaries, logs and settings that were there do not come back with it.
  {
    echo "install: the data root $data_root that $main_ini names in \"Program Directory\" is missing;"
    echo "install: laying it out afresh with the shipped glossaries and settings (what was there before is not"
    echo "install: brought back). If the data root has moved, correct \"Program Directory\" in $main_ini instead."
  } >&2
elif [ ! -d "$data_root/Settings" ]; then
  echo "install: laying out the data root $data_root"
fi
copy_missing data/root "$data_root"
