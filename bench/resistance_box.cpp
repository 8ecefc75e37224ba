/*
 * Pure functions that carry four key fields through a decimal code to ohms, and ohms to a needle
 * deflection in pixels.
 */
#include "bench/resistance_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

int key_code(int key1, int key2, int key3, int key4)
{
    return key1 * 1000 + key2 * 100 + key3 * 10 + key4;
}

std::optional<int> resistance_for_key_code(int code)
{
    // Each row is 10 ohms less the shorted coils: 1011 leaves 10 - 1 - 2 - 5 = 2.
    static constexpr std::array<std::pair<int, int>, 15> table{{
        {0, 10},   {1, 5},    {10, 8},   {11, 3},   {100, 8},
        {101, 3},  {110, 6},  {111, 1},  {1000, 9}, {1001, 4},
        {1010, 7}, {1011, 2}, {1100, 7}, {1101, 2}, {1110, 5},
    }};
    for (const auto& [row_code, ohms] : table) {
        if (row_code == code) {
            return ohms;
        }
    }
    return std::nullopt;
}

// r_box must not be zero. Dividing as double keeps the fraction for rounding: 200 px at 3 ohms
// gives 67, not 66.
int deflection_for(int full_scale_px, int r_box)
{
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(full_scale_px) / r_box));
}

bool every_key_plugged(const KeyMarks& marked)
{
    return std::all_of(marked.begin(), marked.end(), [](bool plugged) { return plugged; });
}
