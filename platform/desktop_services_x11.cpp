// The desktop services on an X11 desktop: the display mode through RandR
// (desktop_x11.h) where the X server owns it, and the calculator searched for
// among the X11 desktops' own. The termination signals are POSIX's
// (termination_signals_posix.cpp).

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <optional>

#include "platform/calculator.h"
#include "platform/desktop_platform.h"
#include "platform/desktop_services.h"
#include "platform/desktop_x11.h"
#include "platform/platform_facts.h"

// ---------------------------------------------------------------- the display mode

namespace {

// The application's X connection, with its screen.
struct X11Screen {
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
};

// The application's X connection and screen when it runs on an X server that
// owns the display mode; none under a Wayland compositor (natively or on
// XWayland, which only pretends to switch, for the one client that asks), on
// the offscreen platform and anywhere else without one.
std::optional<X11Screen> x11_screen()
{
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return std::nullopt;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || x11->display() == nullptr) {
        return std::nullopt;
    }
    const X11Screen found{x11->connection(), desktop_x11::default_screen(x11->display(), x11->connection())};
    if (found.screen == nullptr) {
        return std::nullopt;
    }
    // Asked of the server once: what server it is does not change for the run.
    static const bool xwayland = desktop_x11::is_xwayland(found.connection, *found.screen);
    if (xwayland) {
        return std::nullopt;
    }
    return found;
}

}  // namespace

namespace desktop_platform {

std::optional<DisplaySize> primary_display_size()
{
    if (const auto x11 = x11_screen()) {
        return desktop_x11::primary_display_size(x11->connection, *x11->screen);
    }
    return std::nullopt;
}

bool set_display_mode(std::uint16_t width, std::uint16_t height)
{
    if (const auto x11 = x11_screen()) {
        return desktop_x11::set_mode(x11->connection, *x11->screen, width, height);
    }
    return false;
}

// The window's destruction and the termination signals give the mode back:
// nothing more to arrange.
void after_startup_switch() {}

}  // namespace desktop_platform

// ---------------------------------------------------------------- the calculator

void start_calculator(QWidget* owner)
{
    // The X11 desktops' calculators in order of preference: the first found
    // on PATH is started; where none is, the program's own opens.
    for (const char* name : platform_facts::x11_calculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            // Detached and without a shell: the program neither waits for it
            // nor keeps anything of it.
            QProcess::startDetached(program, QStringList());
            return;
        }
    }
    open_own_calculator(owner);
}
