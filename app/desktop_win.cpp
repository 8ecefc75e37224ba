#include "app/desktop_win.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

// The single-byte display-mode record is 156 bytes; its size field says so.
static_assert(sizeof(DEVMODEA) == 156);
static_assert((DM_PELSWIDTH | DM_PELSHEIGHT) == 0x00180000);

namespace desktop_win {

DisplaySize primary_display_size()
{
    DisplaySize size;
    size.width = static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    size.height = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    return size;
}

bool set_display_mode(std::uint16_t width, std::uint16_t height)
{
    const DisplaySize before = primary_display_size();
    if (before.width == width && before.height == height) {
        return false;  // already there: nothing to change
    }
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    // Only the pixel width and height are selected: colour depth, refresh
    // rate and the rest stay as they are.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    // Flags 0: a dynamic change, not stored as the user's setting.
    return ChangeDisplaySettingsA(&mode, 0) == DISP_CHANGE_SUCCESSFUL;
}

void start_calculator(void* owner_window)
{
    (void)ShellExecuteA(static_cast<HWND>(owner_window), nullptr, "calc.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace desktop_win
