// libFuzzer target for the reader of the pupil's current reading.
//
// For every input (taken as UTF-8) the reader must not crash, and:
// - a text with any character outside " +-0123456789,eE" is not a number;
// - a number with a digit before its exponent has exactly the value that
//   strtod in the C locale gives for the same text, trimmed of blanks, with
//   the comma as a full stop, bit for bit (the sign of zero included), and
//   strtod reads all of that text;
// - a number without such a digit (a lone comma, signed or with an exponent)
//   is zero, with the text's sign;
// - a rejected text within those characters is one that strtod does not read
//   whole, or whose value lies beyond the range of a double;
// - read_number agrees with parse_number, and raises the conversion error
//   for every text that is not a number.

#include <QString>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <stdexcept>
#include <string>

#include "answers/number_reader.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "number reader: %s for the text \"%s\"\n", what, text.c_str());
    std::abort();
}

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

bool in_alphabet(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || u > 0x7f || !std::strchr(" +-0123456789,eE", static_cast<char>(u))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<double> value = parse_number(text);

    // read_number is parse_number with the conversion error.
    try {
        const double read = read_number(text);
        if (!value || bits(read) != bits(*value)) {
            fail("read_number disagrees with parse_number", text.toStdString());
        }
    } catch (const std::invalid_argument&) {
        if (value) {
            fail("read_number raised for a number", text.toStdString());
        }
    }

    if (!in_alphabet(text)) {
        if (value) {
            fail("accepted a character outside the number's alphabet", text.toStdString());
        }
        return 0;
    }

    // Only ASCII from here on.
    std::string c_text = text.toStdString();
    const std::size_t first = c_text.find_first_not_of(' ');
    c_text = first == std::string::npos ? std::string() : c_text.substr(first, c_text.find_last_not_of(' ') - first + 1);
    for (char& c : c_text) {
        if (c == ',') {
            c = '.';
        }
    }
    const std::size_t exponent = c_text.find_first_of("eE");
    const bool mantissa_digit =
        c_text.substr(0, exponent).find_first_of("0123456789") != std::string::npos;

    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double expected = strtod_l(c_text.c_str(), &end, c_locale);
    const bool read_whole = !c_text.empty() && end == c_text.c_str() + c_text.size();

    if (value && mantissa_digit) {
        if (!read_whole) {
            fail("accepted a text that strtod does not read whole", c_text);
        }
        if (bits(*value) != bits(expected)) {
            fail("value differs from strtod", c_text);
        }
    } else if (value) {
        if (*value != 0.0 || std::signbit(*value) != (c_text[0] == '-')) {
            fail("a number without digits is not a signed zero", c_text);
        }
    } else if (mantissa_digit && read_whole && std::isfinite(expected)) {
        fail("rejected a finite number that strtod reads whole", c_text);
    }
    return 0;
}
