#pragma once
// The grammar of a number as the pupil writes it, with the comma as the
// decimal point, and its value: plain C++ over UTF-16 code units, with no
// locale and no toolkit, so that it reads the same on every platform.
//
// The text is read in this order: blanks (spaces); an optional "+" or "-";
// digits, none or more; optionally a comma and digits, none or more; at least
// one digit or the comma must have been read; then an optional exponent ("E"
// or "e", an optional sign and at least one digit); blanks; the end of the
// text. A lone comma is 0, «5,» is 5 and «,5» is 0.5. The value is the nearest
// double to the decimal number written (halfway cases to even); a value too
// small for a double is zero with the text's sign.

#include <optional>
#include <string_view>

// The value of the text, or nothing when the text is not such a number or its
// value lies beyond the range of a double.
std::optional<double> parse_number_utf16(std::u16string_view text);
