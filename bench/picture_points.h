#pragma once
// Points of the bench pictures by which the bench places the needle and the
// resistance label over them. The picture generator (tools/artgen) paints the
// pictures by the same names, so that a picture and the places worked out
// from it cannot drift apart. Coordinates are pixels of the picture at its
// own size, from its top-left corner.

#include <QPoint>

// The ammeter: the column of the scale's zero tick, and the lowest row of the
// long ticks.
inline constexpr int scale_zero_x = 24;
inline constexpr int long_tick_bottom = 54;

// The needle: the column of the needle that points.
inline constexpr int needle_pointer_column = 4;

// Where the needle's top-left corner stands on the ammeter at a zero
// reading: its pointer on the zero tick, its tip 6 px below the long ticks.
inline constexpr QPoint needle_on_dial(scale_zero_x - needle_pointer_column, long_tick_bottom + 6);

// The resistance box: the left edge of the printed Ω, and where the
// resistance label's top-left corner stands, just left of it, so that the
// box reads as the value followed by Ω.
inline constexpr int ohm_sign_left = 124;
inline constexpr QPoint label_on_box(92, 76);
