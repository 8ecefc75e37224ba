#!/bin/sh
# The Windows packages of a Windows build: an MSI installer for a school's
# administrator (per machine, into Program Files, a Start-menu shortcut, an
# "Apps and features" entry, silent with msiexec /qn, replaced in place by a
# newer version) and a portable zip for a teacher without administrator
# rights (one folder that runs from wherever it is unpacked).
#
#   sh packaging/windows/packages.sh BUILD_DIR
#
# Reads BUILD_DIR/bundle/ (every file in it is packaged, whatever it holds),
# BUILD_DIR/ammeter-lab.ico and the build's facts, BUILD_DIR/facts.sh (the
# version, the Russian name and description, the publisher, the licence, the
# Windows the build is for and its UpgradeCode, as the CMake files set them),
# and writes BUILD_DIR/ammeter-lab-VERSION-ARCH.msi and
# BUILD_DIR/ammeter-lab-VERSION-ARCH.zip, ARCH being win64 or win32. The 32-bit
# MSI installs into the 32-bit Program Files (Program Files (x86) on a 64-bit
# Windows) and has an UpgradeCode of its own: the two never replace each other.
#
#   AMMETER_PACKAGE_VERSION  package as this version instead (the upgrade test
#                            builds a newer package of the same bundle)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

die() {
  echo "packages.sh: $*" >&2
  exit 1
}

[ $# -eq 1 ] || die "usage: sh packaging/windows/packages.sh BUILD_DIR"
[ -d "$1" ] || die "$1 is not a folder"
build_dir=$(cd "$1" && pwd)
[ -d "$build_dir/bundle" ] || die "$build_dir/bundle is missing: build the Windows bundle first (sh tools/windows.sh)"
bundle=$(cd "$build_dir/bundle" && pwd -P)
icon=$build_dir/ammeter-lab.ico
[ -f "$icon" ] || die "$icon is missing: build the Windows bundle first (sh tools/windows.sh)"
[ -f "$bundle/ammeter-lab.exe" ] || die "$bundle holds no ammeter-lab.exe"
[ -f "$build_dir/facts.sh" ] || die "$build_dir/facts.sh is missing: configure the Windows build first (sh tools/windows.sh)"

sh "$source_dir/tools/install-packages.sh" packages-windows-packages.txt

# ---------------------------------------------------------------- the facts

. "$build_dir/facts.sh"
version=${AMMETER_PACKAGE_VERSION:-$AMMETER_VERSION}
echo "$version" | grep -Eqx '[0-9]+\.[0-9]+\.[0-9]+' &&
  echo "$version" | awk -F. '{ exit !($1 <= 255 && $2 <= 255 && $3 <= 65535) }' ||
  die "the version '$version' is not major.minor.patch with major and minor at most 255 and patch at most 65535, as Windows Installer wants"
publisher=$AMMETER_PUBLISHER
license=$AMMETER_LICENSE
upgrade_code=$AMMETER_WINDOWS_UPGRADE_CODE
name=$AMMETER_PRODUCT_NAME
description=$AMMETER_DESCRIPTION
architecture=$AMMETER_WINDOWS_ARCHITECTURE
# The architecture in the words of the installer: wixl's, the components'
# Win64 attribute, the Program Files folder; and the MinGW package whose
# copyright file covers the threads library.
case $architecture in
  win64) msi_arch=x64 win64=yes program_files=ProgramFiles64Folder mingw_package=mingw-w64-x86-64-dev ;;
  win32) msi_arch=x86 win64=no program_files=ProgramFilesFolder mingw_package=mingw-w64-i686-dev
         shortcut_32_on_64=$AMMETER_WINDOWS_SHORTCUT_32_ON_64 ;;
  *) die "the build's facts name the Windows '$architecture', not win64 or win32" ;;
esac
base=ammeter-lab-$version-$architecture
# What Windows Installer says when a newer version is installed already.
downgrade_message="Уже установлена более новая версия программы «$name»."

# guid NAME: a GUID of its own for NAME, the same at every build. The product
# code is one per version (a new version is a major upgrade, the same
# version built again is the same product); a component keeps its GUID from
# version to version, as Windows Installer's component rules want.
guid() {
  printf '%s/%s' "$upgrade_code" "$1" | sha1sum | tr 'a-f' 'A-F' |
    sed 's/^\(.\{8\}\)\(.\{4\}\).\(.\{3\}\).\(.\{3\}\)\(.\{12\}\).*/\1-\2-5\3-8\4-\5/'
}
# xml TEXT: the text with XML's special characters escaped.
xml() {
  printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' -e "s/'/\&apos;/g"
}
# ident KIND PATH: a Windows Installer identifier of the kind (d, c, f: a
# folder, a component, a file) for a path in the package.
ident() {
  printf '%s_%s' "$1" "$(printf '%s' "$2" | sha1sum | cut -c1-16)"
}

# ---------------------------------------------------------------- the files

# What is packaged: the bundle, and beside it the licences. The program is
# under the GPL (LICENSE.txt); the Qt libraries are under the LGPL version 3,
# which is written as additions to the GPL version 3: both texts travel with
# them. The MinGW runtime libraries carry their Debian copyright files.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
licences=$work/licences
mkdir "$licences"
cp "$source_dir/LICENSE" "$licences/LICENSE.txt"
cp /usr/share/common-licenses/LGPL-3 "$licences/LICENSE.LGPL-3.txt"
cp "$here/NOTICE.txt" "$licences/NOTICE.txt"
for doc in gcc-mingw-w64-base:COPYING.gcc-runtime.txt $mingw_package:COPYING.mingw-w64.txt; do
  copyright=/usr/share/doc/${doc%%:*}/copyright
  [ -f "$copyright" ] || die "$copyright is missing (Debian package ${doc%%:*}, which the MinGW-w64 compiler brings)"
  cp "$copyright" "$licences/${doc#*:}"
done
for file in "$licences"/*; do
  [ ! -e "$bundle/$(basename "$file")" ] ||
    die "the bundle holds $(basename "$file"), a name the packages give a licence file of their own"
done
stage=$work/$base
mkdir "$stage"
cp -R "$bundle/." "$licences/." "$stage/"

# ---------------------------------------------------------------- the MSI

# emit_folder DIR REL INDENT: the Directory, Component and File elements of
# everything in DIR (REL is its path inside the package, "" at the top).
# In the 64-bit package the program's component also carries the Start-menu
# shortcut, so the shortcut comes and goes with the program's file, the
# component's key path (a per-machine installation needs no registry value
# for it).
components=$work/components
: >"$components"
emit_folder() (
  for path in "$1"/* "$1"/.[!.]* "$1"/..?*; do
    [ -e "$path" ] || continue
    entry=$(basename "$path")
    rel=${2:+$2/}$entry
    if [ -d "$path" ]; then
      echo "$3<Directory Id=\"$(ident d "$rel")\" Name=\"$(xml "$entry")\">"
      emit_folder "$path" "$rel" "$3  "
      echo "$3</Directory>"
    elif [ -f "$path" ]; then
      component=$(ident c "$rel")
      echo "$component" >>"$components"
      echo "$3<Component Id=\"$component\" Guid=\"$(guid "file/$rel")\" Win64=\"$win64\">"
      file=$(ident f "$rel")
      echo "$3  <File Id=\"$file\" Name=\"$(xml "$entry")\" Source=\"$(xml "${path#"$work"/}")\" KeyPath=\"yes\"/>"
      if [ "$rel" = ammeter-lab.exe ] && [ "$architecture" = win64 ]; then
        echo "$3  <Shortcut Id=\"StartMenuShortcut\" Directory=\"ProgramMenuFolder\" Name=\"$(xml "$name")\""
        echo "$3            Target=\"[#$file]\" Description=\"$(xml "$description")\" WorkingDirectory=\"INSTALLDIR\""
        echo "$3            Icon=\"ProgramIcon.ico\"/>"
      fi
      echo "$3</Component>"
    else
      die "$path is neither a file nor a folder"
    fi
  done
)

# emit_shortcuts_32 INDENT: the 32-bit package's Start-menu shortcuts, of
# which Windows Installer makes one: on a 32-bit Windows under the product's
# name, on a 64-bit one, where the 64-bit program may stand beside it under
# that name (their shortcuts would be one file, and removing either program
# would take it away), under a name of its own. Each in a component of its
# own, its key path a registry value of the installation, and with its
# condition (which wixl does not write: it is set in the table below).
exe_file=$(ident f ammeter-lab.exe)
emit_shortcuts_32() {
  for shortcut in "StartMenuShortcut:$name" "StartMenuShortcut32On64:$shortcut_32_on_64"; do
    id=${shortcut%%:*}
    echo "$id" >>"$components"
    cat <<EOF
$1<Component Id="$id" Guid="$(guid "shortcut/$id")" Win64="no">
$1  <Shortcut Id="$id" Name="$(xml "${shortcut#*:}")" Target="[#$exe_file]" Description="$(xml "$description")"
$1            WorkingDirectory="INSTALLDIR" Icon="ProgramIcon.ico"/>
$1  <RegistryValue Root="HKLM" Key="Software\ammeter-lab" Name="$id" Type="integer" Value="1" KeyPath="yes"/>
$1</Component>
EOF
  done
}

wxs=$work/ammeter-lab.wxs
{
  cat <<EOF
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="$(guid "product/$version")" Name="$(xml "$name")" Version="$version"
           Manufacturer="$(xml "$publisher")" UpgradeCode="$upgrade_code" Language="1049" Codepage="1251">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Languages="1049" SummaryCodepage="1251"
             Description="$(xml "$name") $version" Comments="$(xml "$description")"/>
    <Media Id="1" Cabinet="files.cab" EmbedCab="yes"/>
    <MajorUpgrade DowngradeErrorMessage="$(xml "$downgrade_message")"/>
    <Icon Id="ProgramIcon.ico" SourceFile="ammeter-lab.ico"/>
    <Property Id="ARPPRODUCTICON" Value="ProgramIcon.ico"/>
    <Property Id="ARPCOMMENTS" Value="$(xml "$license")"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="$program_files">
        <Directory Id="INSTALLDIR" Name="ammeter-lab">
EOF
  emit_folder "$stage" "" "          "
  cat <<EOF
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
EOF
  [ "$architecture" = win32 ] && emit_shortcuts_32 "        "
  cat <<EOF
      </Directory>
    </Directory>
    <Feature Id="Program" Level="1">
EOF
  sed 's/.*/      <ComponentRef Id="&"\/>/' "$components"
  cat <<EOF
    </Feature>
  </Product>
</Wix>
EOF
} >"$wxs"

msi=$build_dir/$base.msi
rm -f "$msi"
# wixl takes the files by paths relative to the folder it runs in.
cp "$icon" "$work/ammeter-lab.ico"
(cd "$work" && wixl --arch $msi_arch -o "$msi" "$wxs")

# wixl leaves the database at codepage 0 and drops every non-ASCII string of
# its tables (the summary information keeps them). A _ForceCodepage table
# sets the codepage; then the Russian strings are written again.
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$msi" -i "$work/_ForceCodepage.idt"
# sql TEXT: the text as an SQL string literal.
sql() {
  printf "'%s'" "$(printf '%s' "$1" | sed "s/'/''/g")"
}
for property in ProductName:"$name" Manufacturer:"$publisher" ARPCOMMENTS:"$license"; do
  msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\` = $(sql "${property#*:}") WHERE \`Property\` = '${property%%:*}'"
done
msibuild "$msi" -q "UPDATE \`Shortcut\` SET \`Name\` = $(sql "AMMETER|$name"), \`Description\` = $(sql "$description") WHERE \`Shortcut\` = 'StartMenuShortcut'"
if [ "$architecture" = win32 ]; then
  msibuild "$msi" -q "UPDATE \`Shortcut\` SET \`Name\` = $(sql "AMMETR32|$shortcut_32_on_64"), \`Description\` = $(sql "$description") WHERE \`Shortcut\` = 'StartMenuShortcut32On64'"
  msibuild "$msi" -q "UPDATE \`Component\` SET \`Condition\` = 'NOT VersionNT64' WHERE \`Component\` = 'StartMenuShortcut'"
  msibuild "$msi" -q "UPDATE \`Component\` SET \`Condition\` = 'VersionNT64' WHERE \`Component\` = 'StartMenuShortcut32On64'"
fi
msibuild "$msi" -q "UPDATE \`LaunchCondition\` SET \`Description\` = $(sql "$downgrade_message") WHERE \`Condition\` = 'NOT WIX_DOWNGRADE_DETECTED'"
echo "written: $msi"

# ---------------------------------------------------------------- the zip

# One folder named after the package; the program finds its libraries and
# plugins beside itself, so it runs from wherever the folder is unpacked.
zip=$build_dir/$base.zip
rm -f "$zip"
(cd "$work" && cmake -E tar cf "$zip" --format=zip "$base")
echo "written: $zip"
