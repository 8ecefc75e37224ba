# Sourced by the lanes that build the Windows programs: takes a prebuilt
# Windows Qt from beside the checkout where it is there and its checksum is
# the one below.
#
#   prebuilt_windows_qt 64|32
#
# Where ../shared/toolchains/qt-5.15.8-mingw64.tar.xz (or -mingw32: Qt 5.15.8
# built from Debian's source with the options of tools/windows/qt.sh) has
# its checksum, it is unpacked into a temporary folder, removed when the lane
# ends, and AMMETER_WINDOWS_QT (or AMMETER_WINDOWS_QT_32) is exported naming
# it, so that tools/windows.sh builds on it; otherwise tools/windows.sh builds
# that Qt from source into its cache folder (about 90 processor-minutes the
# first time) and reuses it after that.
prebuilt_windows_qt() {
  local name sha256 variable
  case $1 in
    64) name=qt-5.15.8-mingw64 variable=AMMETER_WINDOWS_QT
        sha256=04d8402163d3d90e5389ab50c2459739967310845da8c6aef5e86b0bc515e26d ;;
    32) name=qt-5.15.8-mingw32 variable=AMMETER_WINDOWS_QT_32
        sha256=f499c5b20a03971fd6ab93d9e18e21df308a742e43d9542d6964abaa6477971b ;;
  esac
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
