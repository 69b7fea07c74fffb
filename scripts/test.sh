#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a normal build and one
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run; then the fuzz
# targets built with clang. The normal and fuzz builds treat a compiler warning as an error; the
# sanitizer build does not, because GCC's instrumentation raises false warnings (GCC's manual advises
# against -Werror with sanitizers), and its sources are the normal build's. The normal build is the
# folder scripts/play.sh builds the programs in, configured alike, so what it built is reused. The
# normal tests run while the sanitizer build compiles, the sanitizer tests while the fuzz build does.
# At the end it prints how long each step took, on the clock and in CPU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# step NAME COMMAND...: runs COMMAND and notes its time on the clock and the CPU time it used.
steps=()
times_file=$(mktemp)
# Sets cpu to the CPU seconds that the finished commands of this shell used (times must run in this
# shell, not in a subshell, to see them).
cpu_seconds() {
  times >"$times_file"
  cpu=$(awk 'NR == 2 { split($1 " " $2, t, /[ms ]+/); printf "%.0f", t[1]*60 + t[2] + t[3]*60 + t[4] }' "$times_file")
}
step() {
  local name=$1; shift
  local start=$SECONDS cpu_start
  cpu_seconds; cpu_start=$cpu
  "$@" || { local status=$?; steps+=("$name failed after $((SECONDS - start)) s"); exit "$status"; }
  cpu_seconds
  steps+=("$(printf '%-32s %6d s %7d s' "$name" $((SECONDS - start)) $((cpu - cpu_start)))")
}
# beside NAME COMMAND...: starts COMMAND beside the steps that follow, in a session of its own
# (stopped whole if a step fails), its output kept in build/NAME.log. Its own clock and CPU time are
# measured in that session (this shell would count its CPU in whichever step runs when it ends).
beside_pid=
beside() {
  beside_log=$root/build/$1.log
  shift
  setsid -w bash -c 'start=$SECONDS; status=0; "${@:2}" || status=$?
    { echo "$((SECONDS - start))"; times; } >"$1.times"
    exit "$status"' beside "$beside_log" "$@" >"$beside_log" 2>&1 &
  beside_pid=$!
}
# beside_end LABEL: waits for it, shows its output, notes its time under LABEL; fails as it failed.
beside_end() {
  local status=0 clock cpu
  wait "$beside_pid" || status=$?
  beside_pid=
  cat "$beside_log"
  # The clock seconds, then what `times` printed (its second line: the command's).
  if read -r clock cpu < <(awk 'NR == 1 { clock = $1 } NR == 3 { split($1 " " $2, t, /[ms ]+/); printf "%d %.0f\n", clock, t[1]*60 + t[2] + t[3]*60 + t[4] }' "$beside_log.times" 2>/dev/null); then
    steps+=("$(printf '%-32s %6d s %7d s' "$1" "$clock" "$cpu")")
  fi
  (( status == 0 )) || { steps+=("$1 failed"); exit "$status"; }
}
report() {
  # A failed step leaves nothing running behind it.
  if [[ -n $beside_pid ]]; then
    kill -- -"$beside_pid" 2>/dev/null || true
    echo "stopped what ran beside; what it wrote: $beside_log"
  fi
  echo "== time by step (clock, CPU)"
  printf '%s\n' "${steps[@]}"
  printf '%-32s %6d s\n' total "$SECONDS"
  rm -f "$times_file"
}
trap report EXIT

step setup bash "$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen

echo "== normal build"
step "normal build" bash "$root/scripts/build.sh" "$root/build" -DPELMORA_WERROR=ON

# The normal tests leave a core idle much of the time (the window suites wait on their timers), so
# the sanitizer build runs beside them, at a lower priority: it mostly takes what the tests leave.
# Their output is shown, and a failure among them fails the command, once that build is done.
echo "== normal tests, with the sanitizer build beside them"
beside normal-tests ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp:print_suppressions=0
step "sanitizer build (CPU: + tests)" nice -n 10 bash "$root/scripts/build.sh" "$root/build-asan" -DPELMORA_SANITIZE=ON
echo "== normal tests"
beside_end "normal tests (beside it)"

# Likewise the fuzz build (clang) beside the sanitizer tests and the soak.
echo "== sanitizer tests, with the fuzz build beside them"
beside fuzz-build env CC=clang CXX=clang++ nice -n 10 bash "$root/scripts/build.sh" "$root/build-fuzz" \
  -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF -DPELMORA_WERROR=ON
step "sanitizer tests (CPU: + build)" ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== short soak of whole matches (sanitizer build)"
PELMORA_SOAK_BUILD=$root/build-asan step "soak" bash "$root/scripts/soak.sh" 5000

echo "== fuzz smoke runs (clang, libFuzzer)"
beside_end "fuzz build (beside them)"
step "fuzz runs" ctest --test-dir "$root/build-fuzz" -L fuzz --output-on-failure -j "$jobs"
