#pragma once
// The resistance box's rules, as plain functions a test can call without a window.
//
// The box holds coils of 1, 2, 2 and 5 ohms in series; plugging key N shorts
// coil N out. The key code is the decimal number whose digits are key1 … key4.

#include <optional>

// The key code of four key fields: keys 1 and 3 plugged give 1010.
int key_code(int key1, int key2, int key3, int key4);

// The box's resistance in ohms for a key code, or nothing for a code the box
// cannot take (1111: all four keys plugged).
std::optional<int> resistance_for_key_code(int code);

// The needle deflection in pixels: full_scale_px / r_box, rounded to the
// nearest integer, halves to even.
int deflection_for(int full_scale_px, int r_box);
