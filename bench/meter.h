#pragma once
// The panel ammeter and the circuit it measures: every number of the meter's
// physics in one place. The battery keeps 2 V across the resistance box, so
// the current is 2 / r_box amperes; the scale runs from 0 to 2 A over 200 px,
// 100 px to the ampere, with a division of 0.05 A. The check of the answers,
// the needle's deflection and what a screen reader says of the reading all
// read these.

#include <QString>
#include <cmath>

namespace meter {

inline constexpr double source_volts = 2.0;        // across the box, whatever its resistance
inline constexpr double full_scale_amperes = 2.0;  // the measuring limit
inline constexpr double division_amperes = 0.05;   // one scale division
inline constexpr int px_per_ampere = 100;          // needle deflection per ampere
inline constexpr int full_scale_px = static_cast<int>(full_scale_amperes) * px_per_ampere;

static_assert(full_scale_amperes == source_volts / 1.0, "at 1 ohm, the least the box can take, the needle is at full scale");

// The current through the loop for the box's resistance in ohms.
constexpr double current_for(int r_box) { return source_volts / r_box; }

// The needle deflection in pixels for a current in amperes.
constexpr double deflection_px_for(double amperes) { return amperes * px_per_ampere; }

// The current that a needle deflection in pixels reads.
constexpr double amperes_for(int deflection_px) { return static_cast<double>(deflection_px) / px_per_ampere; }

// A number of amperes as the pupil writes it: the comma as the decimal point,
// the given number of decimals ("0,40"; "2" with none).
inline QString amperes_text(double amperes, int decimals)
{
    QString text = QString::number(amperes, 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

}  // namespace meter
