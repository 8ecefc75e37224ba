#!/bin/sh
# Makes the Emscripten folder that Qt's CMake files insist on, for Debian's
# Emscripten: EMSDK must name a folder whose .emscripten gives the root
# upstream/emscripten and whose upstream/emscripten/emcc is the compiler.
# Prints the folder's path; the caller exports it as EMSDK.
set -eu
dir=$1
mkdir -p "$dir/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$dir/.emscripten"
ln -sf "$(command -v emcc)" "$dir/upstream/emscripten/emcc"
ln -sf "$(command -v em++)" "$dir/upstream/emscripten/em++"
echo "$dir"
