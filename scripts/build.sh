#!/usr/bin/env bash
# Configures and builds one build folder. usage: build.sh DIR [extra cmake arguments]
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ! -f $dir/build.ninja ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif (( $# > 0 )); then
  # A folder configured before: the arguments given now still apply (an option added since).
  cmake -S "$root" -B "$dir" "$@"
fi
cmake --build "$dir"
