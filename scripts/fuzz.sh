#!/usr/bin/env bash
# Runs every fuzz target for as long as asked (seconds each, default 600), keeping what it finds in
# build-fuzz/fuzz/corpus/<target>. A crash leaves its input as crash-* in the current folder.
set -euo pipefail
seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$root/build-fuzz" -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF
for target in "$root"/build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$root/build-fuzz/fuzz/corpus/$name"
  echo "== $name for $seconds s"
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$root/build-fuzz/fuzz/corpus/$name" "$root/fuzz/corpus/$name" >"$root/build-fuzz/$name.log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|ERROR|SUMMARY' "$root/build-fuzz/$name.log" || true
  [[ $status -eq 0 ]] || { echo "$name failed: see build-fuzz/$name.log"; failed=1; }
done
exit "${failed:-0}"
