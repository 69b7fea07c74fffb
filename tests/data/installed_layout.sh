#!/usr/bin/env bash
# Installs the build into a temporary prefix as the package does (stripped) and checks what an installed system relies on: the two commands in games/, the bundled data where
# the programs look for it, the manual pages, the copyright file and the change log, the menu
# entries, icons and metainfo (validated as the desktops read them), the permissions every user
# needs, and that an installed Pelmora started by a user with an empty home fills the per-user
# folder with the bundled opponents.
# usage: installed_layout.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$prefix"' EXIT
(umask 022 && cmake --install "$build" --prefix "$prefix/usr" --strip >/dev/null) || { echo "cmake --install failed"; exit 1; }
usr=$prefix/usr
fail=0
need() { [[ -e $usr/$1 ]] || { echo "missing: $1"; fail=1; }; }

for program in pelmora tarvok; do
  [[ -x $usr/games/$program ]] || { echo "games/$program must be a program"; fail=1; continue; }
  file -L "$usr/games/$program" | grep -q ', stripped' || { echo "games/$program is not stripped"; fail=1; }
done
[[ -e $usr/bin ]] && { echo "nothing belongs in bin: $(ls "$usr/bin")"; fail=1; }
for size in 16 32 48 64 128 256; do
  for icon in pelmora tarvok; do need "share/icons/hicolor/${size}x${size}/apps/$icon.png"; done
done
need share/applications/org.pelmora.Pelmora.desktop
need share/applications/org.pelmora.Tarvok.desktop
need share/metainfo/org.pelmora.Pelmora.metainfo.xml
need share/doc/pelmora/copyright
for page in pelmora tarvok; do
  for dir in man6 ja/man6; do
    need "share/man/$dir/$page.6.gz"
    # gzip -9n: no name and no time in the header (bytes 4-7 are the time)
    [[ $(od -An -tx1 -j3 -N5 "$usr/share/man/$dir/$page.6.gz" 2>/dev/null | tr -d ' ') == 0000000000 ]] ||
      { echo "share/man/$dir/$page.6.gz keeps a name or a time"; fail=1; }
  done
done
# The change log as dpkg reads it, of the version the build is.
need share/doc/pelmora/changelog.gz
changelog_version=$(gzip -dc "$usr/share/doc/pelmora/changelog.gz" | dpkg-parsechangelog -l - -S Version)
build_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $changelog_version == "$build_version" ]] ||
  { echo "the change log's latest version is $changelog_version, the build's $build_version"; fail=1; }

# Folders rwxr-xr-x, the programs rwxr-xr-x, every other file rw-r--r-- (package_contents.sh checks
# the package under any umask).
while IFS= read -r line; do echo "wrong permissions: $line"; fail=1; done < <(
  find "$usr" \( \( -type d ! -perm 755 \) -o \( -type f -path "$usr/games/*" ! -perm 755 \) \
    -o \( -type f ! -path "$usr/games/*" ! -perm 644 \) \) -printf '%m %P\n')

sources=$(ls "$source"/data/enemies/*.json | wc -l)
installed=$(ls "$usr/share/pelmora/enemy" | wc -l)
[[ $sources -eq $installed ]] || { echo "share/pelmora/enemy holds $installed opponents, not $sources"; fail=1; }
[[ -n $(ls "$usr/share/pelmora/p") ]] || { echo "share/pelmora/p is empty"; fail=1; }

desktop-file-validate "$usr"/share/applications/*.desktop || fail=1
appstreamcli validate --no-net "$usr"/share/metainfo/*.xml >/dev/null || { appstreamcli validate --no-net "$usr"/share/metainfo/*.xml; fail=1; }

# A first start with an empty home: the per-user folder appears, seeded with every bundled opponent
# and face, before the start-up window shows.
mkdir -p "$prefix/home"
env -u XDG_DATA_HOME HOME="$prefix/home" QT_QPA_PLATFORM=offscreen "$usr/games/pelmora" >/dev/null 2>&1 &
pid=$!
user=$prefix/home/.local/share/Pelmora
for _ in $(seq 200); do
  [[ -d $user/p && $(ls "$user/enemy" 2>/dev/null | wc -l) -eq $sources ]] && break
  sleep 0.1
done
sleep 0.5
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
diff -r "$usr/share/pelmora/enemy" "$user/enemy" || { echo "the user's enemy folder is not the bundled one"; fail=1; }
diff -r "$usr/share/pelmora/p" "$user/p" || { echo "the user's p folder is not the bundled one"; fail=1; }
for sub in dobondata GameData; do [[ -d $user/$sub ]] || { echo "missing per-user $sub"; fail=1; }; done
exit $fail
