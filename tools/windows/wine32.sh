#!/bin/sh
# A 32-bit Wine for the 32-bit Windows build's tests, on a machine that runs
# no 32-bit x86 code itself: Debian 12's i386 Wine 8.0 (wine32, libwine, their
# i386 dependencies and the X libraries of packages-wine32.txt), run by
# Debian 13's static QEMU i386 emulator (qemu-user 10.0; Debian 12's 7.2
# fails under Wine). The packages come from Debian's archive that this
# machine's apt sources name, through an APT configuration of this script's
# own, and are unpacked with dpkg-deb: the machine's own dpkg never sees them.
# The wineserver is the machine's own, from Debian 12's wine64 8.0: the same
# Wine, and a native program.
#
# It is made once per machine into the cache folder, outside the checkout
# (215 MB fetched, 740 MB unpacked), named by Wine's version and a digest of
# the packages and of what this script makes of them, and reused while it is
# complete. Prints the folder's path on its last line, its progress on
# standard error.
#
#   sh tools/windows/wine32.sh
#
# The folder's bin/ holds wine, wineserver and the tools Debian's wine
# package names (wineboot, winecfg, wineconsole, winedbg, winefile, winepath,
# msiexec, regedit, regsvr32): with it first on PATH they are this Wine's,
# the machine's own 64-bit ones being shadowed, e.g.
#
#   PATH=FOLDER/bin:$PATH WINEARCH=win32 WINEPREFIX=DIR wineboot -i
#
# Only win32 prefixes. Inside the folder, root/ is the i386 system that QEMU
# takes as the root for the programs it runs (its loader, libraries and
# ld.so.cache), qemu/ the emulator, and packages.txt names every package
# unpacked, with its version.
#
#   AMMETER_WINDOWS_CACHE   the cache folder (default: ~/.cache/ammeter-lab-windows)
#   AMMETER_WINDOWS_MIRROR  Debian's archive to fetch from (default: the one
#                           this machine's own apt sources name)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
wine_version=8.0~repack-4
wine_suite=bookworm
qemu_series=10.0
qemu_suite=trixie
list=$here/packages-wine32.txt
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
# The machine's own wineserver: Debian's wine64 of the same version.
wineserver=/usr/lib/wine/wineserver64
# The tools of Debian's wine package, each a Windows program of Wine's.
tools="wineboot winecfg wineconsole winedbg winefile winepath msiexec regedit regsvr32"

# Stands where Wine's i386 loader was, which is wine.i386 beside it. Wine
# starts the processes of a prefix with the loader's path that it finds from
# the running one's (the folder of /proc/self/exe and the name in argv[0]),
# so each of them comes back here and runs emulated too. QEMU's default CPU
# says it has AVX2 but stops at some of its instructions (vpmaskmovd in Qt's
# drawing code): Nehalem's has none.
launcher() {
  cat <<'EOF'
#!/bin/sh
wine_dir=$(cd "$(dirname "$0")" && pwd -P)
folder=${wine_dir%/root/usr/lib/wine}
exec "$folder/qemu/qemu-i386" -cpu Nehalem -L "$folder/root" -0 "$wine_dir/wine" "$wine_dir/wine.i386" "$@"
EOF
}

# bin/wine: as Debian's own wine command, with Wine's fixme messages off
# unless WINEDEBUG says otherwise.
wine_command() {
  cat <<'EOF'
#!/bin/sh
[ -n "${WINEDEBUG:-}" ] || export WINEDEBUG=fixme-all
exec "$(cd "$(dirname "$0")/.." && pwd -P)/root/usr/lib/wine/wine" "$@"
EOF
}

cache=${AMMETER_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ammeter-lab-windows}
digest=$( (echo "$wine_version $wine_suite $qemu_series $qemu_suite $wineserver $tools"
           grep -v '^#' "$list"; launcher; wine_command) | sha256sum | cut -c1-12)
folder=$cache/wine-${wine_version%%~*}-i386-$digest

if [ -f "$folder/.complete" ]; then
  echo "$folder"
  exit 0
fi

# An APT of its own in FOLDER for one architecture and suite of Debian's
# archive: its own sources, lists, status (empty: nothing counts as
# installed, so every dependency is fetched) and archives, and none of the
# machine's configuration but how it fetches (Acquire::*, proxies among
# them), so none of the machine's hooks run.
private_apt() {
  apt_dir=$1 arch=$2 suite=$3
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts" \
    "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/trusted.gpg.d"
  : >"$apt_dir/status"
  echo "deb [signed-by=$keyring] $url $suite main" >"$apt_dir/sources.list"
  {
    cat <<EOF
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$apt_dir/parts";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::Etc::Preferences "$apt_dir/preferences";
Dir::Etc::PreferencesParts "$apt_dir/preferences.d";
Dir::Etc::Trusted "$apt_dir/trusted.gpg";
Dir::Etc::TrustedParts "$apt_dir/trusted.gpg.d";
Dir::State "$apt_dir";
Dir::State::lists "$apt_dir/lists";
Dir::State::status "$apt_dir/status";
Dir::Cache "$apt_dir";
Dir::Cache::archives "$apt_dir/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Dir::Log "$apt_dir";
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Install-Recommends "false";
EOF
    apt-config dump Acquire
  } >"$apt_dir/apt.conf"
  APT_CONFIG=$apt_dir/apt.conf apt-get update -q >&2
}

mkdir -p "$cache"
# Two checkouts on one machine make it once: the second waits, then uses it.
exec 9>"$cache/wine32.lock"
flock 9
if [ -f "$folder/.complete" ]; then
  echo "$folder"
  exit 0
fi

sh "$checkout/tools/install-packages.sh" packages-windows-test.txt >&2
[ -x "$wineserver" ] || { echo "No $wineserver: Debian's wine64 $wine_version is needed" >&2; exit 1; }
[ -f "$keyring" ] || { echo "No $keyring: Debian's debian-archive-keyring is needed" >&2; exit 1; }
url=$(sh "$checkout/tools/debian-mirror.sh" "${AMMETER_WINDOWS_MIRROR:-}")
work=$folder.partial
apt_work=$cache/wine32-apt-$digest
rm -rf "$work" "$apt_work"
mkdir -p "$work/root" "$work/qemu" "$work/bin"

echo "Fetching Debian 12's i386 Wine $wine_version and its dependencies from $url" >&2
private_apt "$apt_work/wine" i386 "$wine_suite"
# shellcheck disable=SC2046
APT_CONFIG=$apt_work/wine/apt.conf apt-get install --download-only -y -q \
  "wine32=$wine_version" "libwine=$wine_version" $(grep -v '^#' "$list") >&2

echo "Fetching Debian 13's QEMU $qemu_series from $url" >&2
private_apt "$apt_work/qemu" "$(dpkg --print-architecture)" "$qemu_suite"
qemu_version=$(APT_CONFIG=$apt_work/qemu/apt.conf apt-cache show --no-all-versions qemu-user |
               awk '$1 == "Version:" { print $2; exit }')
case $qemu_version in
  *:"$qemu_series".*) ;;
  *) echo "Debian's $qemu_suite has qemu-user $qemu_version, not $qemu_series" >&2; exit 1 ;;
esac
APT_CONFIG=$apt_work/qemu/apt.conf apt-get install --download-only -y -q "qemu-user=$qemu_version" >&2

echo "Unpacking into $work" >&2
for deb in "$apt_work"/wine/archives/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
  # shellcheck disable=SC2016
  dpkg-deb --show --showformat='${Package} ${Version} ${Architecture}\n' "$deb" >>"$work/packages.txt"
done
qemu_deb=$(echo "$apt_work"/qemu/archives/qemu-user_*.deb)
dpkg-deb -x "$qemu_deb" "$apt_work/qemu/unpacked"
mv "$apt_work/qemu/unpacked/usr/bin/qemu-i386" "$work/qemu/"
mv "$apt_work/qemu/unpacked/usr/share/doc/qemu-user/copyright" "$work/qemu/"
# shellcheck disable=SC2016
dpkg-deb --show --showformat='${Package} ${Version} ${Architecture} (qemu-i386 only)\n' "$qemu_deb" >>"$work/packages.txt"

# What libwine's post-install step does: MinGW's zlib1.dll (libz-mingw-w64),
# marked as one of Wine's builtin DLLs, into Wine's DLL folders.
for mingw_arch in i686 x86_64; do
  wine_arch=$mingw_arch
  [ "$mingw_arch" = i686 ] && wine_arch=i386
  in=$work/root/usr/$mingw_arch-w64-mingw32/lib/zlib1.dll
  out=$work/root/usr/lib/i386-linux-gnu/wine/$wine_arch-windows/zlib1.dll
  { head -c 64 "$in"
    printf 'Wine builtin DLL'
    printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
    tail -c +97 "$in"; } >"$out"
done

# The i386 dynamic loader's cache of the libraries, which finds those that
# Wine loads by name at run time (FreeType among them).
[ -f "$work/root/etc/ld.so.conf" ] || echo 'include /etc/ld.so.conf.d/*.conf' >"$work/root/etc/ld.so.conf"
/sbin/ldconfig -r "$work/root"

wine_dir=$work/root/usr/lib/wine
mv "$wine_dir/wine" "$wine_dir/wine.i386"
launcher >"$wine_dir/wine"
printf '#!/bin/sh\nexec %s -p0 "$@"\n' "$wineserver" >"$work/bin/wineserver"
# The loader starts the wineserver that stands beside it.
rm -f "$wine_dir/wineserver"
ln -s ../../../../bin/wineserver "$wine_dir/wineserver"
wine_command >"$work/bin/wine"
for tool in $tools; do
  # shellcheck disable=SC2016
  printf '#!/bin/sh\nexec "$(dirname "$0")/wine" %s.exe "$@"\n' "$tool" >"$work/bin/$tool"
done
chmod +x "$wine_dir/wine" "$work/bin"/*

echo "Checking it: $("$work/bin/wine" --version)" >&2
rm -rf "$apt_work"
touch "$work/.complete"
rm -rf "$folder"
mv "$work" "$folder"
echo "$folder"
