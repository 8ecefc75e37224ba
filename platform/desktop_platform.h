#pragma once
// What each platform gives the desktop services' shared part
// (desktop_services.cpp). One file per platform implements it, and with it
// the calculator of desktop_services.h; platform/CMakeLists.txt builds the
// one of the platform at hand:
//   desktop_services_x11.cpp   RandR, the X11 desktops' calculators
//   desktop_services_win.cpp   the display settings of Windows, the system folder's calculator
//   desktop_services_none.cpp  a platform without either
// The termination signals, with quit_on_termination_signal(), are in a file
// of their own:
//   termination_signals_posix.cpp  SIGINT, SIGTERM and SIGHUP (X11)
//   termination_signals_none.cpp   a platform without them (Windows, the web)

#include <cstdint>
#include <optional>

#include "platform/display_size.h"

class QEventLoop;

namespace desktop_platform {

// The primary display's size in pixels as the platform's own display
// interface gives it; nothing where the program has no display mode to switch
// (the shared part then keeps the toolkit's screen size).
std::optional<DisplaySize> primary_display_size();

// Asks for a mode of width × height; returns whether the mode was changed.
bool set_display_mode(std::uint16_t width, std::uint16_t height);

// Called once the start-up switch has changed the mode and the screen has
// followed: where the platform may end the program without destroying its
// window, the mode is given back then too.
void after_startup_switch();

// Makes a termination signal end the loop at once, where there are any.
void quit_on_termination_signal(QEventLoop& loop);

}  // namespace desktop_platform
