#pragma once
// Reads a number as the pupil writes it, with the comma as the decimal point:
// the grammar and the value of answers/number_grammar.h, for the text of an
// answer field, and the conversion error for a text that is not a number.

#include <QString>
#include <optional>

// The value of the text, or nothing when the text is not such a number or its
// value lies beyond the range of a double.
std::optional<double> parse_number(const QString& text);

// The value of the text; a text that is not a number raises the conversion
// error (std::invalid_argument) whose message is
// "'<text>' is not a valid floating point value". A very long text is quoted
// by its first 60 characters and "…", and control characters are quoted by
// their visible symbols (U+2400 ...), so the message stays one short line.
double read_number(const QString& text);
