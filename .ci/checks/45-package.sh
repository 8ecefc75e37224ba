#!/bin/bash
# The Debian package: built from a Release build, passed by lintian without
# an error or a warning, installed with apt as a teacher would install it,
# checked for the files where the desktop and man look for them and for its
# dependencies and recommendations, then removed again.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# What the check itself uses: lintian, man and the desktop's validators.
sh tools/install-packages.sh packages-package-check.txt packages-desktop-check.txt
sh tools/package.sh build-deb
deb=$(ls build-deb/ammeter-lab_*.deb)
# What the CMake files set: the desktop id, the calculators' packages.
. build-deb/facts.sh
id=$AMMETER_APP_ID

# Debian's own package checker; informational tags are shown, not failed on.
lintian --display-info --fail-on error,warning "$deb"

# The package goes into the machine itself: a run of this check in another
# checkout waits here until this one has removed it again, and apt waits for
# dpkg while something else (the machine's own upgrades) installs.
exec 9>"${TMPDIR:-/tmp}/ammeter-lab-package-check.lock"
flock 9
apt=(apt-get -o DPkg::Lock::Timeout=900 -y -q)
$sudo "${apt[@]}" install --no-install-recommends "./$deb"
trap '$sudo "${apt[@]}" remove ammeter-lab >/dev/null 2>&1 || true' EXIT

fail=0
problem() { echo "$*" >&2; fail=1; }

[ -x /usr/bin/ammeter-lab ] || problem "/usr/bin/ammeter-lab is missing or not executable"
for file in /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
  /usr/share/doc/ammeter-lab/copyright /usr/share/doc/ammeter-lab/changelog.gz; do
  [ -f "$file" ] || problem "$file is missing"
done
# The manual page, in English and in Russian, where man finds it.
for lang in en ru; do
  page=$(man -L "$lang" -w ammeter-lab 2>/dev/null || true)
  case $lang in
    en) expected=/usr/share/man/man1/ammeter-lab.1.gz ;;
    ru) expected=/usr/share/man/ru/man1/ammeter-lab.1.gz ;;
  esac
  [ "$page" = "$expected" ] || problem "man -L $lang finds '${page}' for ammeter-lab, not $expected"
done
# Each icon must have the size of the folder it is in.
for size in 48 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$icon" ]; then
    problem "$icon is missing"
    continue
  fi
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
  width=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 ))
  height=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || problem "$icon is ${width}x${height}, not ${size}x${size}"
done
if [ "$fail" -eq 0 ]; then
  desktop-file-validate /usr/share/applications/$id.desktop || fail=1
  appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml || fail=1
fi

# listed LIST WANTED [name]: WANTED is one of the entries of LIST, a field of
# the package such as its Depends ("a (>= 1), b | c"), alternatives and all;
# with "name", the first word of an entry (its package, whatever its version).
listed() {
  local entry entries
  IFS=',' read -ra entries <<<"$1"
  for entry in "${entries[@]}"; do
    entry=${entry# }
    [ "${3:-}" = name ] && entry=${entry%% *}
    [ "$entry" = "$2" ] && return 0
  done
  return 1
}

depends=$(dpkg-query -W -f='${Depends}' ammeter-lab)
echo "Depends: $depends"
depends_on() { listed "$depends" "$1" name; }  # depends_on PACKAGE, whatever its version
# What the program needs without linking it: Qt's X11 platform plugin and the
# fonts; and the Qt libraries by name.
for pkg in qt6-qpa-plugins fonts-liberation2 libqt6widgets6 libqt6gui6 libqt6core6; do
  depends_on "$pkg" || problem "the package does not depend on $pkg"
done
# Every shared library the program links directly must come from a package
# it depends on.
libraries=$(ldd /usr/bin/ammeter-lab)
for soname in $(readelf -d /usr/bin/ammeter-lab | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  lib=$(sed -n "s|^[[:space:]]*$soname => \\(/[^ ]*\\) .*|\\1|p" <<<"$libraries")
  if [ -z "$lib" ]; then
    problem "$soname, which the program links, is not found"
    continue
  fi
  owner=""
  for path in "$lib" "$(readlink -f "$lib")"; do
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
      if owner=$(dpkg-query -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1) && [ -n "$owner" ]; then
        break 2
      fi
    done
  done
  if [ -z "$owner" ]; then
    problem "no package owns $soname, which the program links"
  elif ! depends_on "$owner"; then
    problem "the program links $soname from $owner, but the package does not depend on $owner"
  fi
done

# Recommends: the calculators the button starts, as alternatives in the
# program's order, and Qt's Wayland platform plugin.
recommends=$(dpkg-query -W -f='${Recommends}' ammeter-lab)
echo "Recommends: $recommends"
calculators=""
for pkg in $AMMETER_CALCULATOR_PACKAGES; do
  calculators=${calculators:+$calculators | }$pkg
done
[ -n "$calculators" ] || problem "the build's facts name no calculator"
recommended() { listed "$recommends" "$1"; }  # recommended ENTRY, alternatives and all
recommended "$calculators" || problem "the package does not recommend the calculators as: $calculators"
recommended qt6-wayland || problem "the package does not recommend qt6-wayland"

$sudo "${apt[@]}" remove ammeter-lab
trap - EXIT
[ ! -e /usr/bin/ammeter-lab ] || problem "/usr/bin/ammeter-lab is still there after the removal"
for size in 48 128 256; do
  [ ! -e /usr/share/icons/hicolor/${size}x${size}/apps/$id.png ] || problem "the ${size}px icon is still there after the removal"
done
[ ! -e /usr/share/man/man1/ammeter-lab.1.gz ] || problem "the manual page is still there after the removal"

[ "$fail" -eq 0 ]
echo "Debian package $deb: OK"
