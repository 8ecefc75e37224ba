#!/bin/bash
# Fuzzes the reader of the pupil's current reading with libFuzzer for about a
# minute: it must never crash, must agree with strtod on every number it
# accepts and must reject every text with a character a number cannot have.
set -euo pipefail
cd "$(dirname "$0")/../.."

sh tools/install-packages.sh packages-build.txt packages-fuzz.txt

out=build-fuzz
sh fuzz/build.sh "$out"

# New inputs go to a working corpus; the committed seeds stay as they are.
rm -rf "$out/corpus"
mkdir -p "$out/corpus"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$out/fuzz_number_reader" -max_total_time=60 -timeout=10 -dict=fuzz/number.dict -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" fuzz/corpus
