#!/bin/bash
# The desktop entry and the AppStream data pass the desktop's own validators,
# and every place that names the program's desktop id names the same one.
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=()
command -v desktop-file-validate >/dev/null 2>&1 || missing+=(desktop-file-utils)
command -v appstreamcli >/dev/null 2>&1 || missing+=(appstream)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

id=$(sed -n 's/^set(AMMETER_APP_ID "\(.*\)")$/\1/p' packaging/CMakeLists.txt)
[ -n "$id" ] || { echo "no desktop id in packaging/CMakeLists.txt" >&2; exit 1; }

# The AppStream data is filled in at configure time.
dir=build-desktop
cmake -S . -B "$dir" -DBUILD_TESTING=OFF >/dev/null

desktop=packaging/$id.desktop
metainfo=$dir/packaging/$id.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

fail=0
expect() {  # expect FILE TEXT: the file holds the text literally
  if ! grep -qF -- "$2" "$1"; then
    echo "$1 does not contain: $2" >&2
    fail=1
  fi
}
expect "$desktop" "Icon=$id"
expect "$desktop" "Exec=ammeter-lab"
expect "$metainfo" "<id>$id</id>"
expect "$metainfo" "<launchable type=\"desktop-id\">$id.desktop</launchable>"
expect app/main.cpp "setDesktopFileName(QStringLiteral(\"$id\"))"
[ "$fail" -eq 0 ]
echo "Desktop entry and AppStream data of $id: OK"
