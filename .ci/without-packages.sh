#!/bin/bash
# Runs a command as if the named Debian packages were not installed, without
# removing them: in a private mount namespace, /usr is overlaid with a layer
# that deletes every file of those packages, and every folder that no other
# package shares. Only the command sees the difference; everyone else on the
# machine keeps the packages. Needs root (or CAP_SYS_ADMIN) and overlayfs.
# Usage: .ci/without-packages.sh PACKAGE... -- COMMAND [ARGUMENT...]
set -euo pipefail

hidden=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  hidden+=("$1")
  shift
done
[ $# -gt 1 ] && [ ${#hidden[@]} -gt 0 ] || { echo "usage: $0 PACKAGE... -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift

# The paths to delete, relative to /usr, one a line. A folder goes only when
# the hidden packages are all that own it, and it goes with all it holds, so
# nothing below it is listed.
paths=()
for pkg in "${hidden[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
    { echo "$pkg is not installed" >&2; exit 2; }
  while IFS= read -r path; do
    case $path in
      /usr/?*) paths+=("$path") ;;
      *) [ -d "$path" ] || { echo "$path of $pkg lies outside /usr" >&2; exit 2; } ;;
    esac
  done < <(dpkg-query -L "$pkg")
done
declare -A owners=()
while IFS= read -r line; do
  owners[${line#*: }]=${line%%: *}
done < <(dpkg-query -S "${paths[@]}" 2>/dev/null | grep -v '^diversion ')

# Sorted, a folder comes before all it holds.
declare -A deleted=()
whiteouts=$(while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    shared=""
    IFS=', ' read -ra pkgs <<<"${owners[$path]:-}"
    for owner in "${pkgs[@]}"; do
      [[ " ${hidden[*]} " == *" ${owner%%:*} "* ]] || shared=1
    done
    [ -z "$shared" ] || continue
  fi
  rel=${path#/usr/}
  parent=$rel
  while [[ $parent == */* ]]; do
    parent=${parent%/*}
    [ -z "${deleted[$parent]:-}" ] || continue 2
  done
  deleted[$rel]=1
  printf '%s\n' "$rel"
done < <(printf '%s\n' "${paths[@]}" | LC_ALL=C sort -u))

# The layer lives on a tmpfs mounted in the namespace alone, over an empty
# folder that is removed afterwards.
layer=$(mktemp -d)
trap 'rmdir "$layer"' EXIT
rc=0
unshare --mount --propagation private -- bash -c '
  set -euo pipefail
  layer=$1
  whiteouts=$2
  shift 2
  mount -t tmpfs ammeter-hidden "$layer"
  mkdir "$layer/upper" "$layer/work"
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    mkdir -p "$layer/upper/$(dirname "$path")"
    mknod "$layer/upper/$path" c 0 0  # an overlay whiteout: the path is gone
  done <<<"$whiteouts"
  mount -t overlay ammeter-hidden -o "lowerdir=/usr,upperdir=$layer/upper,workdir=$layer/work" /usr
  exec "$@"
' without-packages "$layer" "$whiteouts" "$@" || rc=$?
exit "$rc"
