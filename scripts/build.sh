#!/usr/bin/env bash
# Configures and builds one build folder: every target, or only those named after "--".
# usage: build.sh DIR [extra cmake arguments] [-- TARGET...]
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
args=() targets=()
while (( $# > 0 )); do
  if [[ $1 == -- ]]; then shift; targets=("$@"); break; fi
  args+=("$1"); shift
done
if [[ ! -f $dir/build.ninja ]]; then
  # Minimal debug information (-g1: line tables and functions, no types or locals): what the
  # tests' and the sanitizers' stack traces need, and a third quicker to compile than full debug
  # information (the sanitizer build's heaviest files: 42 s to 22 s, 25 s to 16 s). A build type
  # given in the arguments wins.
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    "${args[@]}"
elif (( ${#args[@]} > 0 )); then
  # A folder configured before: the arguments given now still apply (an option added since).
  cmake -S "$root" -B "$dir" "${args[@]}"
fi
if (( ${#targets[@]} > 0 )); then
  cmake --build "$dir" --target "${targets[@]}"
else
  cmake --build "$dir"
fi
