#!/usr/bin/env bash
# A long run of the simulator in the sanitizer build: pelmora-sim --check plays MATCHES whole
# matches (default 100000) of the bundled opponents, in runs of at most 5000 with a new seed and
# another seating each run. A fault found by the check, a sanitizer report or any other failure
# stops the soak with a non-zero status.
#
# usage: soak.sh [MATCHES]     (PELMORA_SOAK_BUILD names another sanitizer build folder)
set -euo pipefail
matches=${1:-100000}
[[ $matches =~ ^[1-9][0-9]*$ ]] || { echo "usage: soak.sh [MATCHES]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PELMORA_SOAK_BUILD:-$root/build-asan}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build" -DPELMORA_SANITIZE=ON
cmake --build "$build" --target pelmora-sim pelmora-data

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp:print_suppressions=0

sim=$build/program/pelmora-sim
enemy=$build/program/enemy
mapfile -t names < <(cd "$enemy" && ls -1 | LC_ALL=C sort)
count=${#names[@]}
(( count > 0 )) || { echo "soak: no opponent files in $enemy" >&2; exit 1; }
log=$build/soak.log   # what the last run reported on standard error
out=$build/soak.out   # and its table

chunk=5000
played=0
run=0
while (( played < matches )); do
  n=$(( matches - played < chunk ? matches - played : chunk ))
  seed=$(( run + 1 ))
  # Four seats from a rotating window of the opponents: 0, 1, 3 and 6 apart, so runs differ.
  files=()
  for offset in 0 1 3 6; do files+=("$enemy/${names[$(( (run + offset) % count ))]}"); done
  echo "== run $(( run + 1 )): seed $seed, $n matches: $(printf '%s ' "${files[@]##*/}")"
  status=0
  "$sim" --check --matches "$n" --seed "$seed" "${files[@]}" >"$out" 2>"$log" || status=$?
  if (( status != 0 )) || grep -qE 'runtime error|Sanitizer|ERROR' "$log"; then
    echo "soak failed (status $status): see $log"
    tail -n 20 "$log" | tr '\r' '\n'
    exit 1
  fi
  head -n 1 "$out"
  played=$(( played + n ))
  run=$(( run + 1 ))
done
echo "soak: $played matches in $run runs, no fault"
