#!/bin/sh
# Builds the libFuzzer target of the number reader with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer. The reader's sources are compiled in directly;
# they need only Qt Core. Usage: fuzz/build.sh [output folder]
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
mkdir -p "$out"
# Qt's headers insist on position-independent code.
clang++ -std=c++20 -O1 -g -fPIC -Wall -Wextra -Wpedantic \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
  -I. $(pkg-config --cflags Qt6Core) \
  fuzz/fuzz_number_reader.cpp answers/number_reader.cpp answers/number_grammar.cpp answers/decimal_text_charconv.cpp \
  $(pkg-config --libs Qt6Core) \
  -o "$out/fuzz_number_reader"
echo "built $out/fuzz_number_reader"
