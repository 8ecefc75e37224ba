#!/bin/bash
# Fuzzes the reader of the pupil's current reading with libFuzzer for about a
# minute: it must never crash, must agree with strtod on every number it
# accepts and must reject every text with a character a number cannot have.
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=""
for pkg in clang libclang-rt-14-dev qt6-base-dev pkg-config; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
fi

out=build-fuzz
sh fuzz/build.sh "$out"

# New inputs go to a working corpus; the committed seeds stay as they are.
rm -rf "$out/corpus"
mkdir -p "$out/corpus"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$out/fuzz_number_reader" -max_total_time=60 -timeout=10 -dict=fuzz/number.dict -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" fuzz/corpus
