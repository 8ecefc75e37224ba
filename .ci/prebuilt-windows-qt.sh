# Sourced by the Windows lanes: takes a prebuilt Windows Qt from beside the
# checkout where it is there and its checksum is the one given.
#
#   prebuilt_windows_qt NAME SHA256 VARIABLE
#
# Where ../shared/toolchains/NAME.tar.xz (Qt 5.15.8 built from Debian's source
# with the options of tools/windows/qt.sh) has that checksum, it is unpacked
# into a temporary folder, removed when the lane ends, and VARIABLE
# (AMMETER_WINDOWS_QT, AMMETER_WINDOWS_QT_32) is exported naming it, so that
# tools/windows.sh builds on it; otherwise tools/windows.sh builds that Qt from
# source into its cache folder (about 90 processor-minutes the first time)
# and reuses it after that.
prebuilt_windows_qt() {
  local name=$1 sha256=$2 variable=$3
  local tarball=../shared/toolchains/$name.tar.xz
  [ -f "$tarball" ] || return 0
  if ! echo "$sha256  $tarball" | sha256sum -c --status; then
    echo "WARNING: $tarball is not the expected file (sha256); building the Windows Qt from source instead" >&2
    return 0
  fi
  local folder
  folder=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$folder'" EXIT
  echo "Using the prebuilt Windows Qt $tarball"
  tar -xJf "$tarball" -C "$folder"
  export "$variable=$folder/$name"
}
