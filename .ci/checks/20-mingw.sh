#!/bin/bash
# Cross-compiles the code that needs no Qt with MinGW-w64 and links it into a
# small Windows program (built, never run): the Windows display-mode and
# calculator calls, which the Linux build leaves out, and the number reader's
# grammar and conversion, which must build for Windows unchanged, with
# warnings as errors. It needs no Windows Qt, so it answers in seconds; the
# whole Windows program is built and tested by 50-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The compiler of the Windows build (tools/windows/mingw-w64.cmake).
sh tools/install-packages.sh packages-windows.txt
cxx=x86_64-w64-mingw32-g++-posix

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Werror -I.)

sources=(platform/desktop_win.cpp answers/number_grammar.cpp answers/decimal_text_charconv.cpp)
objects=()
for source in "${sources[@]}"; do
  object=$out/$(basename "$source" .cpp).o
  "$cxx" "${flags[@]}" -c "$source" -o "$object"
  objects+=("$object")
done

cat >"$out/main.cpp" <<'CPP'
#include "answers/number_grammar.h"
#include "platform/desktop_win.h"

int main(int argc, char**)
{
    // Never run: referencing every entry point makes the link resolve them.
    if (argc > 100) {
        const DisplaySize size = desktop_win::primary_display_size();
        desktop_win::set_display_mode(static_cast<std::uint16_t>(size.width), static_cast<std::uint16_t>(size.height));
        desktop_win::start_calculator(nullptr);
        return parse_number_utf16(u" -1,5E+2 ").has_value() ? 1 : 2;
    }
    return 0;
}
CPP
"$cxx" "${flags[@]}" -c "$out/main.cpp" -o "$out/main.o"
"$cxx" -static "$out/main.o" "${objects[@]}" -o "$out/windows_check.exe" -luser32 -lshell32
echo "MinGW-w64 build of ${sources[*]}: OK"
