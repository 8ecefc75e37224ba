#pragma once
#include <QString>

// The application's title: the task bar's name for the program and the
// caption of its message boxes.
inline QString app_title() { return QStringLiteral("Измерение силы тока"); }
