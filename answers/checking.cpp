/*
 * Derives the expected current from the box's resistance and judges the pupil's answers against
 * it.
 */
#include "answers/checking.h"

#include "bench/meter.h"

double right_current(int r_box)
{
    // For 3 ohms, 0.666... becomes "0.67", then the double nearest 0.67; neither conversion
    // depends on the locale.
    return QString::number(meter::current_for(r_box), 'f', 2).toDouble();
}

bool answers_are_right(const QString& division, double right_current, double reading, const QString& limit)
{
    // Stored in doubles on purpose: 0.18 + 0.02 comes out just below 0.20.
    const double lower = reading - 0.02;
    const double upper = reading + 0.02;
    return division == meter::amperes_text(meter::division_amperes, 2) && right_current >= lower &&
           right_current <= upper && limit == meter::amperes_text(meter::full_scale_amperes, 0);
}
