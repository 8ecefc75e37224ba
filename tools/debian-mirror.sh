#!/bin/sh
# Prints Debian's archive as this machine's apt sources name it: the entry of
# Debian's own keyring that is not the security archive. The Debian 13 root
# of the web build and the 32-bit Wine of the Windows tests are fetched from
# it.
#
#   sh tools/debian-mirror.sh [GIVEN]
#
# GIVEN, where it is not empty (a variable the caller takes from its user),
# is printed instead.
set -eu
if [ -n "${1:-}" ]; then
  echo "$1"
  exit 0
fi
found=""
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  found=$(awk 'BEGIN { RS = "" }
    /debian-archive-keyring/ && !/debian-security/ {
      if (match($0, /URIs:[ \t]*[^ \t\n]+/)) { s = substr($0, RSTART, RLENGTH); sub(/URIs:[ \t]*/, "", s); print s; exit } }' "$f")
  [ -n "$found" ] && break
done
if [ -z "$found" ] && [ -f /etc/apt/sources.list ]; then
  found=$(awk '$1 == "deb" && $0 !~ /security/ && $0 ~ /debian/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
fi
[ -n "$found" ] || { echo "No Debian archive in this machine's apt sources: name one (AMMETER_WEB_MIRROR, AMMETER_WINDOWS_MIRROR)" >&2; exit 1; }
echo "$found"
