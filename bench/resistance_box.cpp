#include "bench/resistance_box.h"

#include <QLabel>
#include <array>
#include <cmath>
#include <utility>

#include "app/mainUnit.h"

int key_code(int key1, int key2, int key3, int key4)
{
    return key1 * 1000 + key2 * 100 + key3 * 10 + key4;
}

std::optional<int> resistance_for_key_code(int code)
{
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

int deflection_for(int full_scale_px, int r_box)
{
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(full_scale_px) / r_box));
}

void TForm1::reostat()
{
    const int code = key_code(bench.key1, bench.key2, bench.key3, bench.key4);
    const std::optional<int> ohms = resistance_for_key_code(code);
    if (!ohms) {
        return;  // all four keys plugged: the box keeps its previous value
    }
    bench.r_box = *ohms;
    bench.deflection = deflection_for(bench.full_scale_px, bench.r_box);
    Lbl_Rm->setText(QString::number(bench.r_box));
    Lbl_Rm->adjustSize();  // the left edge stays, the width follows the text
}
