#pragma once
// A display's size in pixels, as the desktop services pass it between the
// shared part and each platform's own calls. Plain integers: the platforms'
// calls (desktop_x11.h, desktop_win.h) build and are checked without Qt.

#include <cstdint>

struct DisplaySize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
