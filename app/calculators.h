#pragma once
// The desktop calculators that "Калькулятор" starts on Linux and other X11
// desktops, in order of preference: the desktops' own calculators first, the
// plain X one last. Each comes with the Debian package that installs it; the
// Debian package of this program recommends them in the same order, as
// alternatives (packaging/CMakeLists.txt reads the rows below: keep each row
// on one line, in the form shown).

struct DesktopCalculator {
    const char* program;         // the executable, looked for on PATH
    const char* debian_package;  // the Debian package that installs it
};

inline constexpr DesktopCalculator desktop_calculators[] = {
    {"gnome-calculator", "gnome-calculator"},
    {"kcalc", "kcalc"},
    {"mate-calc", "mate-calc"},
    {"galculator", "galculator"},
    {"qalculate-qt", "qalculate-qt"},
    {"qalculate-gtk", "qalculate-gtk"},
    {"xcalc", "x11-apps"},
};
