#!/usr/bin/env bash
# Installs what is missing, builds the programs for /usr and makes the Debian package
# pelmora_<version>_amd64.deb in the current folder. usage: package.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-package}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DPELMORA_TESTS=OFF
(cd "$dir" && cpack -G DEB)
cp "$dir"/pelmora_*.deb .
ls -l pelmora_*.deb
