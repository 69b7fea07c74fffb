#!/usr/bin/env bash
# Runs the fuzz targets one after another, each for as long as asked, keeping what it finds in
# build-fuzz/fuzz/corpus/<target>. A crash leaves its input as crash-* in the current folder.
#
# usage: fuzz.sh [SECONDS | --runs N] [TARGET...]
#   SECONDS   each target runs that long (default 600)
#   --runs N  each target runs N inputs, however long that takes
#   TARGET    the targets to run (decode_records, record_json, ...); default every one
# Each target starts from the corpus it grew before and the project's own (fuzz/corpus/<target>).
# The wall time of each run is printed with libFuzzer's figures.
set -euo pipefail
limit=(-max_total_time=600)
if [[ ${1:-} == --runs ]]; then
  [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: fuzz.sh [SECONDS | --runs N] [TARGET...]" >&2; exit 2; }
  limit=(-runs="$2")
  shift 2
elif [[ ${1:-} =~ ^[0-9]+$ ]]; then
  # libFuzzer reads a time of 0 as no limit at all, and keeps it in an int.
  [[ $1 =~ ^[1-9][0-9]{0,8}$ ]] || { echo "usage: fuzz.sh [SECONDS | --runs N] [TARGET...]" >&2; exit 2; }
  limit=(-max_total_time="$1")
  shift
elif [[ $# -gt 0 && ${1:-} == -* ]]; then
  echo "usage: fuzz.sh [SECONDS | --runs N] [TARGET...]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$root/build-fuzz" -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for target in "$root"/build-fuzz/fuzz/*_fuzz; do targets+=("$(basename "$target" _fuzz)"); done
fi
for name in "${targets[@]}"; do
  target=$root/build-fuzz/fuzz/${name}_fuzz
  [[ -x $target ]] || { echo "fuzz: no target $name" >&2; failed=1; continue; }
  mkdir -p "$root/build-fuzz/fuzz/corpus/$name"
  echo "== $name: ${limit[*]}"
  status=0
  start=$(date +%s)
  "$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$root/build-fuzz/fuzz/corpus/$name" "$root/fuzz/corpus/$name" >"$root/build-fuzz/$name.log" 2>&1 || status=$?
  echo "wall time: $(( $(date +%s) - start )) s"
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|ERROR|SUMMARY' "$root/build-fuzz/$name.log" || true
  [[ $status -eq 0 ]] || { echo "$name failed: see build-fuzz/$name.log"; failed=1; }
done
exit "${failed:-0}"
