#!/usr/bin/env bash
# Installs what is missing, builds the programs for /usr and makes the Debian package
# pelmora_<version>_amd64.deb in the current folder.
#
# usage: package.sh [--check] [BUILD_DIR]
#   --check   then checks the package as Debian does: lintian --pedantic must report nothing, and
#             piuparts must install, remove and purge it in a fresh chroot of this system's release
#             from this system's package source, leaving no file behind (needs root, or sudo). Both
#             are installed when missing.
#
# The package is reproducible: two builds of one commit give the same bytes, wherever the commit is
# checked out and whenever it is built. Every time stamp (the archive's entries, Qt's compiled-in
# resources) is the commit's time, SOURCE_DATE_EPOCH (from a tree without git, the change log's
# latest date), and the source folder's path is mapped to "." in what the compiler writes. The
# compiler and linker flags are the ones Debian builds its packages with (dpkg-buildflags).
set -euo pipefail
umask 022  # what the package's archives are made with
check=0
if [[ ${1:-} == --check ]]; then check=1; shift; fi
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-package}
out=$PWD
bash "$root/scripts/setup.sh"

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/packaging/changelog" -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH

# Debian's flags with every hardening it offers, the source folder mapped to "." (dpkg-buildflags
# maps the current folder).
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cxxflags="$(flags CXXFLAGS) $(flags CPPFLAGS)"
ldflags=$(flags LDFLAGS)

# The package is built from nothing every time, as what was compiled before may carry an earlier
# commit's time. Only a folder that this script made is emptied.
marker=.pelmora-package-build
if [[ -e $dir && ! -e $dir/$marker && -n $(ls -A "$dir") ]]; then
  echo "package: $dir holds something else; name an empty or new build folder" >&2
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
touch "$dir/$marker"
# Without precompiled headers: the package's build compiles each window with its own includes.
bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DPELMORA_TESTS=OFF \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
(cd "$dir" && cpack -G DEB)
deb=$(cd "$dir" && ls pelmora_*.deb)
[[ $dir/$deb -ef $out/$deb ]] || cp "$dir/$deb" "$out/"
ls -l "$out/$deb"
sha256sum "$out/$deb"

(( check )) || exit 0

missing=()
for tool in lintian piuparts; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if (( ${#missing[@]} > 0 )); then
  echo "package: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The findings are what lintian prints on its standard output (as root it warns on its error
# output that it would rather not run as root). With --fail-on none its status says only whether it
# could check the package at all, and a lintian that could not stops the script.
echo "== lintian --pedantic $deb"
findings=$(lintian --pedantic --fail-on none "$out/$deb")
if [[ -n $findings ]]; then
  echo "$findings"
  echo "lintian: the package has findings"
  exit 1
fi
echo "lintian: no findings"

# piuparts builds a chroot of this system's release from the mirror this system installs from.
. /etc/os-release
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
         awk -v release="$VERSION_CODENAME" '$2 == release { print $1; exit }')
mirror=${mirror:-http://deb.debian.org/debian/}
echo "== piuparts --distribution $VERSION_CODENAME --mirror '$mirror main' $deb"
"${as_root[@]}" piuparts --distribution "$VERSION_CODENAME" --mirror "$mirror main" "$out/$deb"
