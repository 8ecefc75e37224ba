#include "answers/checking.h"

double right_current(int r_box)
{
    return QString::number(2.0 / r_box, 'f', 2).toDouble();
}

bool answers_are_right(const QString& division, double right_current, double reading, const QString& limit)
{
    // Stored in doubles on purpose: 0.18 + 0.02 comes out just below 0.20.
    const double lower = reading - 0.02;
    const double upper = reading + 0.02;
    return division == QStringLiteral("0,05") && right_current >= lower && right_current <= upper &&
           limit == QStringLiteral("2");
}
