#!/bin/sh
# The web build's Debian 13 root: a minimal Debian 13 (trixie) made with
# debootstrap, holding Debian 13's Emscripten 3.1.69 and Qt 6.8.2 host tools
# (tools/web/packages-root.txt). The wasm Qt and the program are built inside
# it; the browser tests run outside it, on this machine. It is made once per
# machine into the cache folder, outside the checkout (about ten minutes and
# 3 GB), and reused while it is there; packages added to the list later are
# installed into it.
#
#   sh tools/web/root.sh               make the root unless it is there; print its path
#   sh tools/web/root.sh --run CMD...  run CMD inside it, in this checkout,
#                                      which it sees at its own path
#
#   AMMETER_WEB_ROOT    a Debian 13 root at hand, used instead of the cache's
#   AMMETER_WEB_CACHE   the cache folder (default: ~/.cache/ammeter-lab-web)
#   AMMETER_WEB_MIRROR  Debian's archive to make it from (default: the one
#                       this machine's own apt sources name)
#
# --run passes AMMETER_WEB_QT, AMMETER_WEB_JOBS and AMMETER_WEB_BUILD into
# the root. Its mounts
# (the checkout, /proc, /dev) live in a mount namespace of their own, so they
# end with the command, however it ends.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
cache=${AMMETER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ammeter-lab-web}
root=${AMMETER_WEB_ROOT:-$cache/debian-13-root}
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
packages=$(grep -v '^#' "$here/packages-root.txt" | tr '\n' ' ')

# Runs a command inside the root as root, with /proc, /dev and the host's
# name service, in a mount namespace of its own.
in_root() {
  $sudo unshare --mount --propagation private -- sh -eu -c '
    root=$1; checkout=$2; shift 2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    [ -e "$root/etc/resolv.conf" ] || touch "$root/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$root/etc/resolv.conf"
    mkdir -p "$root$checkout"
    mount --bind "$checkout" "$root$checkout"
    exec chroot "$root" "$@"' sh "$root" "$checkout" "$@"
}

if [ "${1:-}" = "--run" ]; then
  shift
  [ -f "$root/.ammeter-root" ] || { echo "No web build root at $root: make it first (sh tools/web/root.sh)" >&2; exit 1; }
  in_root /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    ${AMMETER_WEB_QT:+AMMETER_WEB_QT=$AMMETER_WEB_QT} ${AMMETER_WEB_JOBS:+AMMETER_WEB_JOBS=$AMMETER_WEB_JOBS} \
    ${AMMETER_WEB_BUILD:+AMMETER_WEB_BUILD=$AMMETER_WEB_BUILD} \
    sh -c 'cd "$1" && shift && exec "$@"' sh "$(pwd)" "$@"
  exit
fi

mkdir -p "$cache"
# Two checkouts on one machine make the root once: the second waits.
exec 9>"$cache/root.lock"
flock 9

if [ ! -f "$root/.ammeter-root" ]; then
  if [ -n "${AMMETER_WEB_ROOT:-}" ] && [ -x "$root/usr/bin/apt-get" ]; then
    echo "Using the Debian root at $root" >&2
  else
    sh "$checkout/tools/install-packages.sh" packages-web.txt >&2
    url=$(sh "$checkout/tools/debian-mirror.sh" "${AMMETER_WEB_MIRROR:-}")
    echo "Making the Debian 13 root for the web build in $root from $url (about ten minutes)" >&2
    $sudo rm -rf "$root.partial"
    $sudo debootstrap --variant=minbase --include=ca-certificates \
      --keyring=/usr/share/keyrings/debian-archive-keyring.gpg trixie "$root.partial" "$url" >&2
    printf 'deb %s trixie main\ndeb-src %s trixie main\n' "$url" "$url" | $sudo tee "$root.partial/etc/apt/sources.list" >/dev/null
    $sudo mv "$root.partial" "$root"
  fi
fi

# The packages of the list that the root lacks (all of them the first time).
# shellcheck disable=SC2086
missing=$(in_root dpkg-query -W -f='${Package} ${Status}\n' $packages 2>&1 | grep -v " install ok installed$" || true)
if [ -n "$missing" ]; then
  echo "Installing into the web build's root: $packages" >&2
  in_root /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  in_root /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $packages >&2
  in_root apt-get clean >&2
fi
$sudo touch "$root/.ammeter-root"
echo "$root"
