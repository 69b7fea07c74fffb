#!/usr/bin/env bash
# Packs the build as scripts/package.sh does (cpack, DEB) under the tightest umask and checks what
# Debian requires of the package whatever the builder's umask: every entry owned by root, folders
# and programs rwxr-xr-x, every other file rw-r--r--, every time stamp SOURCE_DATE_EPOCH; the
# programs in usr/games and stripped; nothing outside the places a game installs to; the control
# fields that put it among the games.
# usage: package_contents.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
epoch=1700000000  # 2023-11-14 22:13:20 UTC
(umask 077 && cd "$work" && SOURCE_DATE_EPOCH=$epoch cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >cpack.log 2>&1) ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb=$(ls "$work"/pelmora_*.deb) || exit 1
fail=0

# mode owner size date time path, e.g. "-rwxr-xr-x 0/0 521416 2023-11-14 22:13:20 ./usr/games/pelmora"
listing=$(dpkg-deb --fsys-tarfile "$deb" | tar --list --verbose --numeric-owner --full-time --utc)
while read -r mode owner _ date time path; do
  case $path in
    ./usr/games/?*) want=-rwxr-xr-x ;;
    */) want=drwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [[ $mode == "$want" ]] || { echo "$path: $mode, not $want"; fail=1; }
  [[ $owner == 0/0 ]] || { echo "$path: owned by $owner, not root"; fail=1; }
  [[ "$date $time" == "2023-11-14 22:13:20" ]] || { echo "$path: time $date $time, not SOURCE_DATE_EPOCH"; fail=1; }
  case $path in
    ./ | ./usr/ | ./usr/share/ | ./usr/games/* | ./usr/share/applications/* | ./usr/share/doc/ | ./usr/share/doc/pelmora/* | \
    ./usr/share/icons/* | ./usr/share/man/* | ./usr/share/metainfo/* | ./usr/share/pelmora/*) ;;
    *) echo "$path: not where a game installs"; fail=1 ;;
  esac
done <<<"$listing"
for path in ./usr/games/pelmora ./usr/games/tarvok ./usr/share/doc/pelmora/copyright ./usr/share/doc/pelmora/changelog.gz \
            ./usr/share/man/man6/pelmora.6.gz ./usr/share/man/ja/man6/tarvok.6.gz; do
  grep -q " ${path}\$" <<<"$listing" || { echo "missing: $path"; fail=1; }
done

mkdir "$work/tree" && dpkg-deb --extract "$deb" "$work/tree"
for program in pelmora tarvok; do
  file "$work/tree/usr/games/$program" | grep -q ', stripped' || { echo "usr/games/$program is not stripped"; fail=1; }
done
for field in Package=pelmora Section=games Architecture=amd64; do
  value=$(dpkg-deb --field "$deb" "${field%%=*}")
  [[ $value == "${field#*=}" ]] || { echo "${field%%=*}: $value, not ${field#*=}"; fail=1; }
done
exit $fail
