#!/usr/bin/env bash
# A match's close and end killed at random points, TRIALS times (default 1000): through the writer
# the files are written with, and by SIGKILL from outside against a slowed writer. After each kill
# the start-up runs as a user runs it and must resume a match that some close wrote whole, or offer
# a new match with the placings kept. Prints the count of each outcome; any fault (a lock-out, a
# crash, a damaged file read as good, placings lost, a temporary left) fails the soak.
#
# usage: kill_soak.sh [TRIALS] [SEED]   (PELMORA_KILL_SOAK_BUILD names another build folder,
#                                        PELMORA_KILL_SOAK_FOLDER the folder the trials write in)
set -euo pipefail
trials=${1:-1000}
seed=${2:-1}
[[ $trials =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ ]] || { echo "usage: kill_soak.sh [TRIALS] [SEED]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PELMORA_KILL_SOAK_BUILD:-$root/build}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build" -- pelmora_close_kill_soak

args=(--trials "$trials" --seed "$seed")
[[ -n ${PELMORA_KILL_SOAK_FOLDER:-} ]] && args+=(--folder "$PELMORA_KILL_SOAK_FOLDER")
"$build/bench/pelmora_close_kill_soak" "${args[@]}"
