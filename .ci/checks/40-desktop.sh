#!/bin/bash
# The desktop entry and the AppStream data pass the desktop's own validators,
# and every place that names the program's desktop id names the same one.
set -euo pipefail
cd "$(dirname "$0")/../.."
sh tools/install-packages.sh packages-build.txt packages-desktop-check.txt

# The desktop entry, the AppStream data and the program's own facts are
# written at configure time; facts.sh says what the CMake files set.
dir=build-desktop
cmake -S . -B "$dir" -DBUILD_TESTING=OFF >/dev/null
. "$dir/facts.sh"
id=$AMMETER_APP_ID

desktop=$AMMETER_DESKTOP_ENTRY
metainfo=$AMMETER_METAINFO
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
expect "$desktop" "Name[ru]=$AMMETER_PRODUCT_NAME"
expect "$metainfo" "<id>$id</id>"
expect "$metainfo" "<launchable type=\"desktop-id\">$id.desktop</launchable>"
expect "$metainfo" "<name xml:lang=\"ru\">$AMMETER_PRODUCT_NAME</name>"
[ "$fail" -eq 0 ]
echo "Desktop entry and AppStream data of $id: OK"
