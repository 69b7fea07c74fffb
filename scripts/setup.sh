#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Calls apt-get only when a
# package is missing, so a second run costs a few dpkg look-ups.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
  libsqlite3-dev
  qt6-base-dev qt6-charts-dev qt6-speech-dev qt6-declarative-dev
  qt6-speech-speechd-plugin speech-dispatcher
  at-spi2-core python3-pyatspi dbus
  clang libclang-rt-14-dev
  xvfb xauth xdotool
  fonts-ipafont-gothic qt6-translations-l10n
  desktop-file-utils appstream
  dpkg-dev file git
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
