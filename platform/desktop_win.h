#pragma once
// The Windows side of the desktop services: the display mode and the shell's
// calculator. Plain integers and an opaque window handle, so that this part
// builds and is checked without Qt.

#include <cstdint>

#include "platform/display_size.h"

namespace desktop_win {

// The primary display's size in pixels, from the system metrics.
DisplaySize primary_display_size();

// Asks for a dynamic change of the pixel width and height only, for the running
// desktop. Returns whether the mode was changed: false where it already had
// that size or the change did not take.
bool set_display_mode(std::uint16_t width, std::uint16_t height);

// Asks the shell to start the system folder's calculator, owned by the given
// window (an HWND, or null); the result is ignored.
void start_calculator(void* owner_window);

}  // namespace desktop_win
