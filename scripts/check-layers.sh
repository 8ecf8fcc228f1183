#!/usr/bin/env bash
# The product's folders stand in layers: platform, then core, then glossary_tools and engine, then windows and
# importer, then reporter. An include may run down or sideways, never up: a lower folder that named a higher one
# would tie the layers into a circle the libraries cannot link. This check fails on any such include (tests and
# benchmarks stand above everything and are not checked), then prints how many units each folder holds (a unit:
# the .h and .cpp of one name), one line a folder below each top folder, counting its qt/ views in.
set -euo pipefail
cd "$(dirname "$0")/.."

tops=(platform core glossary_tools engine windows importer reporter)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_files() { git ls-files --cached --others --exclude-standard -- "${tops[@]}"; }
else
  list_files() { find "${tops[@]}" -type f; }
fi
mapfile -t files < <(list_files | grep -E '\.(h|cpp|c|inc)$' | sort)

status=0
# One grep over every file: "file:line:target" for each quoted include.
violations=$(printf '%s\n' "${files[@]}" | xargs -d '\n' grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' /dev/null |
  sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)"$/\1 \2 \3/' |
  awk 'BEGIN { r["platform"]=0; r["core"]=1; r["glossary_tools"]=2; r["engine"]=2; r["windows"]=3; r["importer"]=3;
               r["reporter"]=4 }
       { split($1, a, "/"); split($3, b, "/");
         if ((a[1] in r) && (b[1] in r) && r[b[1]] > r[a[1]])
           printf "check-layers: %s:%s includes %s: %s/ lies below %s/\n", $1, $2, $3, a[1], b[1] }')
if [ -n "$violations" ]; then
  echo "$violations" >&2
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "check-layers: an include runs from a lower folder to a higher one (order: platform, core," \
       "glossary_tools and engine, windows and importer, reporter)" >&2
  exit 1
fi
echo "check-layers: no include runs up (platform < core < glossary_tools, engine < windows, importer < reporter)"

# Units per folder: one line for each top folder and each folder below it (its qt/ and deeper folders counted in).
units_in() {  # units of the files listed on stdin, by folder and stem
  sed -E 's/\.(h|cpp|c)$//' | sort -u | grep -c . || true
}
line() {  # count, qt count, folder
  if [ "$2" -gt 0 ]; then
    printf '%5d  %-28s (%d of them in qt/)\n' "$1" "$3" "$2"
  else
    printf '%5d  %s\n' "$1" "$3"
  fi
}
mapfile -t unit_files < <(printf '%s\n' "${files[@]}" | grep -E '\.(h|cpp|c)$')
echo "units  folder"
for top in "${tops[@]}"; do
  in_top=$(printf '%s\n' "${unit_files[@]}" | grep -E "^$top/" || true)
  line "$(units_in <<<"$in_top")" "$(grep -E '/qt/' <<<"$in_top" | units_in)" "$top/"
  own=$(grep -E "^$top/([^/]+|qt/[^/]+)$" <<<"$in_top" || true)
  mapfile -t subs < <(grep -E "^$top/[^/]+/" <<<"$in_top" | cut -d/ -f2 | grep -v '^qt$' | sort -u)
  if [ "${#subs[@]}" -gt 0 ] && [ -n "$own" ]; then
    line "$(units_in <<<"$own")" "$(grep -E '/qt/' <<<"$own" | units_in)" "  $top/ itself"
  fi
  for sub in "${subs[@]}"; do
    in_sub=$(grep -E "^$top/$sub/" <<<"$in_top")
    line "$(units_in <<<"$in_sub")" "$(grep -E '/qt/' <<<"$in_sub" | units_in)" "  $top/$sub/"
  done
done
