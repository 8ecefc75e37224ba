#include "answers/number_grammar.h"

#include <cstdint>
#include <string>

#include "answers/decimal_text.h"

namespace {

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Exponent digits are added up to this bound and no further: it lies far
// beyond the range of a double either way, and far below the range of the
// integer that holds it.
constexpr std::int64_t exponent_bound = 1'000'000'000;

}  // namespace

std::optional<double> parse_number_utf16(std::u16string_view text)
{
    const std::size_t end = text.size();
    std::size_t i = 0;
    std::string c_text;  // the same number in C notation (decimal_text.h)

    // The power of ten of the first digit that is not zero, counted from the
    // mantissa and the exponent: it tells a value too large for a double from
    // one too small, which the decimal reader reports alike.
    bool nonzero_seen = false;
    std::int64_t leading_power = 0;

    auto skip_blanks = [&] {
        while (i < end && text[i] == u' ') {
            ++i;
        }
    };
    // Takes digits into c_text; calls on_digit with each.
    auto take_digits = [&](auto on_digit) {
        std::size_t count = 0;
        while (i < end && is_digit(text[i])) {
            c_text += static_cast<char>(text[i]);
            on_digit(text[i]);
            ++i;
            ++count;
        }
        return count;
    };

    skip_blanks();
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') {
            c_text += '-';  // C notation here has no "+" before the mantissa
        }
        ++i;
    }
    c_text += '0';  // so that «,5» and «-,5» read as 0.5 and -0.5
    std::size_t mantissa = take_digits([&](char16_t digit) {
        if (nonzero_seen) {
            ++leading_power;
        } else if (digit != u'0') {
            nonzero_seen = true;
        }
    });
    if (i < end && text[i] == u',') {
        c_text += '.';
        ++i;
        mantissa += 1 + take_digits([&](char16_t digit) {
            if (!nonzero_seen) {
                --leading_power;
                nonzero_seen = digit != u'0';
            }
        });
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        c_text += 'e';
        ++i;
        bool negative = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negative = text[i] == u'-';
            c_text += static_cast<char>(text[i]);
            ++i;
        }
        std::int64_t exponent = 0;
        const std::size_t exponent_digits = take_digits([&](char16_t digit) {
            if (exponent < exponent_bound) {
                exponent = exponent * 10 + (digit - u'0');
            }
        });
        if (exponent_digits == 0) {
            return std::nullopt;
        }
        leading_power += negative ? -exponent : exponent;
    }
    skip_blanks();
    if (i != end) {
        return std::nullopt;
    }

    const DecimalValue read = read_decimal_text(c_text);
    if (read.out_of_range && leading_power < 0) {
        // Too small for a double: zero, with the text's sign.
        return c_text[0] == '-' ? -0.0 : 0.0;
    }
    if (!read.read_whole) {
        return std::nullopt;  // beyond the range of a double
    }
    return read.value;
}
