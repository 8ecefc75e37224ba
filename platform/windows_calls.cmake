# The Windows display settings and the calculator's start, in plain C++ on the
# Windows API alone: a library of its own, which the platform's Windows
# services link and which CI also cross-builds without any Qt
# (.ci/mingw/CMakeLists.txt).
add_library(ammeter_windows_calls STATIC
  ${CMAKE_CURRENT_LIST_DIR}/desktop_win.h ${CMAKE_CURRENT_LIST_DIR}/desktop_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_size.h)
ammeter_floor(ammeter_windows_calls platform)
target_link_libraries(ammeter_windows_calls PUBLIC user32 shell32)
# Windows 7 SP1 is the oldest Windows the program runs on: MinGW's headers
# then declare none of the calls that only a newer Windows exports.
target_compile_definitions(ammeter_windows_calls PUBLIC _WIN32_WINNT=0x0601 WINVER=0x0601)
