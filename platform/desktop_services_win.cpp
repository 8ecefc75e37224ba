// The desktop services on Windows: the display mode through the display
// settings of Windows and the system folder's calculator (desktop_win.h).
// Windows has no POSIX termination signals (termination_signals_none.cpp);
// the end of the session, which ends the program without destroying its
// window, is met by after_startup_switch().

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include "platform/desktop_platform.h"
#include "platform/desktop_services.h"
#include "platform/desktop_win.h"

// ---------------------------------------------------------------- the display mode

namespace desktop_platform {

std::optional<DisplaySize> primary_display_size()
{
    return desktop_win::primary_display_size();
}

bool set_display_mode(std::uint16_t width, std::uint16_t height)
{
    // Windows sends the new mode to every top-level window
    // (WM_DISPLAYCHANGE) while it switches. Qt 5.15 hears it only through a
    // top-level window of its own, and at start-up the program has none yet:
    // a hidden one for the time of the switch, so that the toolkit's screen
    // takes the new mode before the window is placed on it. (Qt 6 keeps such
    // a window itself; one more changes nothing.)
    QWindow listener;
    listener.create();
    return desktop_win::set_display_mode(width, height);
}

void after_startup_switch()
{
    // When the user logs off or the computer shuts down, Windows ends the
    // process right after telling it the session ends, before any window is
    // destroyed: the mode is given back on that word.
    static const QMetaObject::Connection on_session_end =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { display_mode_shutdown(); });
}

}  // namespace desktop_platform

// ---------------------------------------------------------------- the calculator

void start_calculator(QWidget* owner)
{
    desktop_win::start_calculator(owner != nullptr ? reinterpret_cast<void*>(owner->window()->winId()) : nullptr);
}
