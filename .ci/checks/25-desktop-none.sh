#!/bin/bash
# The desktop services of a platform that has none of them (the display mode,
# the calculator, the termination signals), which no build of this machine
# picks: the shared part and platform/desktop_services_none.cpp build on their own
# with warnings as errors, and a program on Qt's offscreen platform finds them
# doing nothing: the size at start-up is the toolkit's screen, the mode is
# not switched, «Калькулятор» opens the program's own calculator (none of the
# desktop's starts) and no termination is ever requested.
set -euo pipefail
cd "$(dirname "$0")/../.."
sh tools/install-packages.sh packages-build.txt

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(desktop_none LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
add_executable(desktop_none main.cpp
  "$PWD/platform/desktop_services.cpp" "$PWD/platform/desktop_services_none.cpp"
  "$PWD/platform/calculator.h" "$PWD/platform/calculator.cpp")
target_include_directories(desktop_none PRIVATE "$PWD")
target_link_libraries(desktop_none PRIVATE Qt6::Widgets)
CMAKE
cat >"$out/main.cpp" <<'CPP'
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>

#include "platform/calculator.h"
#include "platform/desktop_services.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    int failures = 0;
    const auto expect = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAIL: %s\n", what);
            ++failures;
        }
    };
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize before = screen->size() * screen->devicePixelRatio();

    catch_termination_signals();
    expect(!termination_requested(), "a termination is requested before any signal");
    QWidget window;
    window.show();
    display_mode_startup();
    expect(saved_width == before.width() && saved_height == before.height(),
           "the size kept at start-up is not the toolkit's screen");
    expect(screen->size() * screen->devicePixelRatio() == before, "the screen changed at start-up");
    start_calculator(&window);
    start_calculator(&window);
    expect(window.findChildren<Calculator*>().size() == 1, "not one calculator of the program's own opened");
    expect(window.findChildren<Calculator*>().value(0) != nullptr && window.findChildren<Calculator*>().value(0)->isVisible(),
           "the program's own calculator is not shown");
    close_on_termination_signals(&window);
    expect(window.isVisible(), "the window was closed when handed to the termination signals");
    expect(!termination_requested(), "a termination is requested without any signal");
    display_mode_shutdown();
    expect(screen->size() * screen->devicePixelRatio() == before, "the screen changed at shut-down");
    return failures == 0 ? 0 : 1;
}
CPP
cmake -S "$out" -B "$out/build" >/dev/null
cmake --build "$out/build" >/dev/null
QT_QPA_PLATFORM=offscreen "$out/build/desktop_none"
echo "The desktop services of a platform without any: OK"
