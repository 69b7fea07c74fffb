#!/usr/bin/env bash
# Shows the CPU that Pelmora uses while the opponents move: a real table window plays rounds in
# which the human only draws, so nearly all of the time is spent in the pause after each
# opponent's turn (a nested event loop ended by the turn timer). Fails when the process used more
# than the limit, in percent of one core, over the run.
#
# usage: bench/pause_cpu.sh [BUILD_DIR=build] [SECONDS=10] [LIMIT_PERCENT=1]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
limit=${3:-1}
cmake --build "$build" --target pelmora_pause_cpu >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$build/screens/pelmora_pause_cpu" "$seconds" "$limit"
