#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a normal build and one
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run; then the fuzz
# targets built with clang. The normal and fuzz builds treat a compiler warning as an error; the
# sanitizer build does not, because GCC's instrumentation raises false warnings (GCC's manual advises
# against -Werror with sanitizers), and its sources are the normal build's. The normal build is the
# folder scripts/play.sh builds the programs in, configured alike, so what it built is reused. The
# normal tests run while the sanitizer build compiles.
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
report() {
  # A failed step leaves nothing running behind it.
  if [[ -n ${normal_tests:-} ]]; then
    kill -- -"$normal_tests" 2>/dev/null || true
    echo "normal tests stopped; what they wrote: $normal_log"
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
# The tests run in a session of their own (stopped whole if a step fails); their output is shown,
# and a failure among them fails the command, once the sanitizer build is done. Their own clock and
# CPU time are measured inside that session (the shell would count their CPU in the build's step).
echo "== normal tests, with the sanitizer build beside them"
normal_log=$root/build/normal-tests.log
normal_times=$root/build/normal-tests.times
setsid -w bash -c 'start=$SECONDS; status=0; ctest --test-dir "$1" --output-on-failure -j "$2" || status=$?
  { echo "$((SECONDS - start))"; times; } >"$3"
  exit "$status"' normal-tests "$root/build" "$jobs" "$normal_times" >"$normal_log" 2>&1 &
normal_tests=$!
normal_tests_end() {
  local status=0 clock cpu
  wait "$normal_tests" || status=$?
  normal_tests=
  cat "$normal_log"
  # The file holds the clock seconds, then what `times` printed there (the second line of it: ctest's).
  if read -r clock cpu < <(awk 'NR == 1 { clock = $1 } NR == 3 { split($1 " " $2, t, /[ms ]+/); printf "%d %.0f\n", clock, t[1]*60 + t[2] + t[3]*60 + t[4] }' "$normal_times" 2>/dev/null); then
    steps+=("$(printf '%-32s %6d s %7d s' "normal tests (beside it)" "$clock" "$cpu")")
  fi
  return "$status"
}

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp:print_suppressions=0
step "sanitizer build (CPU: + tests)" nice -n 10 bash "$root/scripts/build.sh" "$root/build-asan" -DPELMORA_SANITIZE=ON
echo "== normal tests"
normal_tests_end || { status=$?; steps+=("normal tests failed"); exit "$status"; }
step "sanitizer tests" ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== short soak of whole matches (sanitizer build)"
PELMORA_SOAK_BUILD=$root/build-asan step "soak" bash "$root/scripts/soak.sh" 5000

echo "== fuzz smoke runs (clang, libFuzzer)"
CC=clang CXX=clang++ step "fuzz build" bash "$root/scripts/build.sh" "$root/build-fuzz" -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF -DPELMORA_WERROR=ON
step "fuzz runs" ctest --test-dir "$root/build-fuzz" -L fuzz --output-on-failure -j "$jobs"
