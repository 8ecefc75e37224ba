// The decimal reader over the C library's strtod, for a C++ library without
// std::from_chars for double. strtod rounds to nearest exactly as from_chars
// does; what differs is handled here: it reads the locale's decimal point, so
// the "." is changed to it, and it reports a result in the subnormal range as
// out of range too, which from_chars reads as a value.

#include "answers/decimal_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

DecimalValue read_decimal_text(const std::string& c_text)
{
    std::string text = c_text;
    const char point = *std::localeconv()->decimal_point;
    for (char& c : text) {
        if (c == '.') {
            c = point;
        }
    }
    DecimalValue result;
    char* end = nullptr;
    errno = 0;
    result.value = std::strtod(text.c_str(), &end);
    const bool whole = end == text.c_str() + text.size();
    const bool subnormal = result.value != 0.0 && std::isfinite(result.value);
    result.out_of_range = errno == ERANGE && !subnormal;
    result.read_whole = whole && !result.out_of_range;
    return result;
}
