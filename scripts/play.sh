#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pelmora from its program folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/program/Pelmora" "$@"
