// What the bare window's platform sets up, the same as the program's own
// setting-up does for its main window, so that both are drawn alike there.
// Each platform's in its own file (bare_window_desktop.cpp,
// bare_window_web.cpp), chosen by CMake.

#pragma once

class QWidget;

// Once the application exists, before the window is made: the environment the
// window's settings are read from, and the fonts.
void prepare_bare_window_platform();

// The window, made and not yet shown.
void prepare_bare_window(QWidget& window);
