#!/bin/sh
# Builds the Debian package of the program from a Release build:
# <build>/ammeter-lab_<version>_<arch>.deb. Installs what is missing first.
# Pass a build folder to build elsewhere (default build-deb).
set -eu
cd "$(dirname "$0")/.."
sh tools/install-packages.sh packages-build.txt packages-package.txt
dir=${1:-build-deb}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$dir" -j"$(nproc)"
rm -f "$dir"/ammeter-lab_*.deb
(cd "$dir" && cpack -G DEB)
ls "$dir"/ammeter-lab_*.deb
