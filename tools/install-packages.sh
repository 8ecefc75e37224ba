#!/bin/sh
# Installs the Debian packages named in the given lists that are not yet
# installed, as root or through sudo. Installs nothing when all are present.
set -eu
here=$(dirname "$0")
missing=""
for list in "$@"; do
  for pkg in $(grep -v '^#' "$here/$list"); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $pkg"
    fi
  done
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
sh "$here/apt-update.sh"
# Waits for dpkg while something else installs (a fresh machine's own upgrades).
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends $missing
