#!/usr/bin/env bash
# Installs what is missing, builds Pelmora and Tarvok with their data (not the tests and benchmarks,
# which scripts/test.sh builds in the same folder), and starts Pelmora from its program folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DPELMORA_WERROR=ON -- Pelmora Tarvok pelmora-data
exec "$root/build/program/Pelmora" "$@"
