#!/bin/bash
# The program in a web browser: the wasm Qt (the prebuilt one beside the
# checkout when it is there and its checksum is right, unpacked into a
# temporary folder; otherwise built from source into the cache), the program
# built for WebAssembly, then every browser test in Debian's headless
# Chromium. The bench test compares with the Linux build that the test run
# before this one made in build/ (built here where it is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
sh tools/install-packages.sh packages-web.txt packages-web-test.txt

prebuilt=../shared/toolchains/qt-6.4.2-wasm.tar.xz
sha256=b012846370326f7e02de892c4f6b2f7ad880fa8e1ad170b959dc3d364f43c7df
if [ -f "$prebuilt" ]; then
  if echo "$sha256  $prebuilt" | sha256sum --check --status; then
    qt_dir=$(mktemp -d)
    trap 'rm -rf "$qt_dir"' EXIT
    tar -xJf "$prebuilt" -C "$qt_dir"
    export AMMETER_WEB_QT=$qt_dir/qt-6.4.2-wasm
    echo "The prebuilt wasm Qt, unpacked into $qt_dir"
  else
    echo "$prebuilt does not have the expected checksum: building the wasm Qt from source" >&2
  fi
fi

if [ ! -x build/ammeter-lab ]; then
  cmake -S . -B build
  cmake --build build -j"$(nproc)" --target ammeter-lab
fi
sh tools/web.sh --test
