#pragma once
// The value of a plain decimal number in C notation: an optional "-", digits,
// optionally "." and digits, optionally "e", a sign and digits. The nearest
// double to it (halfway cases to even). answers/CMakeLists.txt builds one of
// two readers: std::from_chars where the C++ library has it for double, the C
// library's strtod where it has not (emscripten's libc++).

#include <string>

struct DecimalValue {
    double value = 0.0;
    // Too large or too small for a double (the value is then unspecified).
    bool out_of_range = false;
    // The whole text was read.
    bool read_whole = false;
};

DecimalValue read_decimal_text(const std::string& c_text);
