#!/bin/sh
# Fetches a Debian source package into a folder, unless it is there: adds a
# deb-src entry beside each of the machine's entries for Debian's own archive
# where the source of that version is not yet known.
#
#   sh tools/debian-source.sh PACKAGE VERSION FOLDER
#
# VERSION is an upstream version (6.4.2: its .orig tarball, of whichever
# Debian revision the archive has), or a whole Debian version
# (5.15.8+dfsg-11+deb12u3: that one exactly, with Debian's own part too,
# debian/ and its patches).
set -eu
package=$1
version=$2
folder=$3
mkdir -p "$folder"
case $version in
  *-*)
    wanted="$package=$version"
    have() { ls "$folder/${package}_${version%-*}".orig.tar.* "$folder/${package}_$version".debian.tar.* >/dev/null 2>&1; } ;;
  *)
    wanted=$package
    have() { ls "$folder/${package}_$version"*.orig.tar.* >/dev/null 2>&1; } ;;
esac
if have; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
if ! apt-cache showsrc "$package" 2>/dev/null | grep -q "^Version: $version"; then
  src_list=/etc/apt/sources.list.d/ammeter-lab-deb-src.sources
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$src_list" ] && continue
    # deb822 stanzas signed by Debian's archive keyring, with deb-src types.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /debian-archive-keyring/ && /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); gsub(/\n#[^\n]*/, ""); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian\.org.*\)$/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    [ -s "$tmp.list" ] && $sudo cp "$tmp.list" /etc/apt/sources.list.d/ammeter-lab-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && $sudo cp "$tmp" "$src_list"
  rm -f "$tmp"
  sh "$(dirname "$0")/apt-update.sh"
fi
(cd "$folder" && apt-get source --download-only -q "$wanted")
