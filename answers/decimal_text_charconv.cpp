// The decimal reader over std::from_chars.

#include "answers/decimal_text.h"

#include <charconv>
#include <system_error>

DecimalValue read_decimal_text(const std::string& c_text)
{
    DecimalValue result;
    const char* const first = c_text.data();
    const char* const last = first + c_text.size();
    const std::from_chars_result read = std::from_chars(first, last, result.value);
    result.out_of_range = read.ec == std::errc::result_out_of_range;
    // from_chars stops without an error at the first character it cannot use, so "1.5x" yields 1.5
    // and only the end pointer shows the leftover.
    result.read_whole = read.ec == std::errc() && read.ptr == last;
    return result;
}
