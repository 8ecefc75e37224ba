// The bare window's setting-up on a desktop (Linux, Windows): none. Its
// settings come from the process's environment, the system has Arial or a
// font with its metrics in its place, and the window manager frames the
// window.

#include "bare_window_platform.h"

void prepare_bare_window_platform() {}

void prepare_bare_window(QWidget& /*window*/) {}
