#!/bin/bash
# Cross-compiles the Windows display-mode and calculator code with MinGW-w64 and
# links it into a small Windows program (built, never run), so that the part
# the Linux build leaves out still compiles cleanly against the real headers.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends g++-mingw-w64-x86-64
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Werror -I.)

x86_64-w64-mingw32-g++ "${flags[@]}" -c app/desktop_win.cpp -o "$out/desktop_win.o"

cat >"$out/main.cpp" <<'CPP'
#include "app/desktop_win.h"

int main(int argc, char**)
{
    // Never run: referencing every entry point makes the link resolve them.
    if (argc > 100) {
        const desktop_win::DisplaySize size = desktop_win::primary_display_size();
        desktop_win::set_display_mode(static_cast<std::uint16_t>(size.width), static_cast<std::uint16_t>(size.height));
        desktop_win::start_calculator(nullptr);
    }
    return 0;
}
CPP
x86_64-w64-mingw32-g++ "${flags[@]}" -c "$out/main.cpp" -o "$out/main.o"
x86_64-w64-mingw32-g++ -static "$out/main.o" "$out/desktop_win.o" -o "$out/desktop_win_check.exe" -luser32 -lshell32
echo "MinGW-w64 build of the Windows desktop services: OK"
