#pragma once
// Reads a number as the pupil writes it, with the comma as the decimal point.
//
// The text is read in this order: blanks (spaces); an optional "+" or "-";
// digits, none or more; optionally a comma and digits, none or more; at least
// one digit or the comma must have been read; then an optional exponent ("E"
// or "e", an optional sign and at least one digit); blanks; the end of the
// text. A lone comma is 0, «5,» is 5 and «,5» is 0.5. The value is the nearest
// double to the decimal number written.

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
