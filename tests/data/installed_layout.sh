#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what an installed system relies on: the two
# commands, the bundled data where the programs look for it, the menu entries, icons and metainfo
# (validated as the desktops read them), and that an installed Pelmora started by a user with an
# empty home fills the per-user folder with the bundled opponents.
# usage: installed_layout.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null || { echo "cmake --install failed"; exit 1; }
usr=$prefix/usr
fail=0
need() { [[ -e $usr/$1 ]] || { echo "missing: $1"; fail=1; }; }

[[ -x $usr/bin/pelmora && -x $usr/bin/tarvok ]] || { echo "bin/pelmora and bin/tarvok must be programs"; fail=1; }
for size in 16 32 48 64 128 256; do
  for icon in pelmora tarvok; do need "share/icons/hicolor/${size}x${size}/apps/$icon.png"; done
done
need share/applications/org.pelmora.Pelmora.desktop
need share/applications/org.pelmora.Tarvok.desktop
need share/metainfo/org.pelmora.Pelmora.metainfo.xml
sources=$(ls "$source"/data/enemies/*.json | wc -l)
installed=$(ls "$usr/share/pelmora/enemy" | wc -l)
[[ $sources -eq $installed ]] || { echo "share/pelmora/enemy holds $installed opponents, not $sources"; fail=1; }
[[ -n $(ls "$usr/share/pelmora/p") ]] || { echo "share/pelmora/p is empty"; fail=1; }

desktop-file-validate "$usr"/share/applications/*.desktop || fail=1
appstreamcli validate --no-net "$usr"/share/metainfo/*.xml >/dev/null || { appstreamcli validate --no-net "$usr"/share/metainfo/*.xml; fail=1; }

# A first start with an empty home: the per-user folder appears, seeded with every bundled opponent
# and face, before the start-up window shows.
mkdir -p "$prefix/home"
env -u XDG_DATA_HOME HOME="$prefix/home" QT_QPA_PLATFORM=offscreen "$usr/bin/pelmora" >/dev/null 2>&1 &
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
