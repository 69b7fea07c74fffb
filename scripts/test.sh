#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a normal build and one
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run; then the fuzz
# targets built with clang. The normal and fuzz builds treat a compiler warning as an error; the
# sanitizer build does not, because GCC's instrumentation raises false warnings (GCC's manual advises
# against -Werror with sanitizers), and its sources are the normal build's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen

echo "== normal build"
bash "$root/scripts/build.sh" "$root/build" -DPELMORA_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp:print_suppressions=0
bash "$root/scripts/build.sh" "$root/build-asan" -DPELMORA_SANITIZE=ON
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== short soak of whole matches (sanitizer build)"
PELMORA_SOAK_BUILD=$root/build-asan bash "$root/scripts/soak.sh" 5000

echo "== fuzz smoke runs (clang, libFuzzer)"
CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$root/build-fuzz" -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF -DPELMORA_WERROR=ON
ctest --test-dir "$root/build-fuzz" -L fuzz --output-on-failure -j "$jobs"
