#include "platform/desktop_win.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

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

namespace {

// The full path of the calculator in the system folder, or empty where the
// system folder cannot be read. A bare "calc.exe" would be looked for in the
// program's and the current folder first, so a calc.exe lying there (on a
// USB stick, in a downloads folder) would be started instead.
std::wstring calculator_path()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    std::wstring path(folder, length);
    if (path.back() != L'\\') {
        path += L'\\';
    }
    path += L"calc.exe";
    return path;
}

}  // namespace

void start_calculator(void* owner_window)
{
    const std::wstring path = calculator_path();
    if (path.empty()) {
        return;  // no system folder to find it in: nothing is started
    }
    (void)ShellExecuteW(static_cast<HWND>(owner_window), nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace desktop_win
