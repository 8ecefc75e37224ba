#pragma once
// The arithmetic of the check, as plain functions.

#include <QString>

// The right current for the box's resistance (bench/meter.h: 2 / r_box amperes), rounded to
// two decimals by formatting and reading back.
double right_current(int r_box);

// The answers are right when the division value is the text "0,05" exactly,
// the right current lies within 0.02 of the reading (both ends included, each
// bound a double), and the limit is the text "2" exactly.
bool answers_are_right(const QString& division, double right_current, double reading, const QString& limit);
