# The number reader's grammar and decimal conversion, in plain C++ without Qt
# or locales, so that it reads the same on every platform: a library of its
# own, which the answers link and which CI also cross-builds for Windows
# without any Qt (.ci/mingw/CMakeLists.txt).
add_library(ammeter_number_grammar STATIC
  ${CMAKE_CURRENT_LIST_DIR}/number_grammar.h ${CMAKE_CURRENT_LIST_DIR}/number_grammar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decimal_text.h)
ammeter_floor(ammeter_number_grammar answers)

# The decimal conversion: std::from_chars where the C++ library has it for
# double, strtod where it has not (emscripten's libc++).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <charconv>
int main() { double v; const char t[] = "1"; return static_cast<int>(std::from_chars(t, t + 1, v).ec); }
]=] AMMETER_HAVE_FROM_CHARS_DOUBLE)
if(AMMETER_HAVE_FROM_CHARS_DOUBLE)
  target_sources(ammeter_number_grammar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/decimal_text_charconv.cpp)
else()
  target_sources(ammeter_number_grammar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/decimal_text_strtod.cpp)
endif()
