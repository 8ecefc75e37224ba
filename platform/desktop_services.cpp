// The desktop services' shared part: what the start-up switch remembers and
// gives back, and the wait for the screen to follow. What differs between
// platforms is asked of desktop_platform.h; the calculator and the termination
// signals are the platform's alone.

#include "platform/desktop_services.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>

#include "platform/desktop_platform.h"

std::uint16_t saved_width = 0;
std::uint16_t saved_height = 0;

namespace {

// Whether the start-up switch changed the mode: only a change this copy made
// itself is given back, so a second copy started meanwhile (which finds the
// mode already switched) leaves the desktop to the first.
bool mode_switched_at_startup = false;

DisplaySize primary_display_size()
{
    if (const auto size = desktop_platform::primary_display_size()) {
        return *size;
    }
    // No mode switching here: the size is only kept, never used to switch.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        return {static_cast<std::uint32_t>(size.width()), static_cast<std::uint32_t>(size.height())};
    }
    return {};
}

// The toolkit learns of a new mode from an event. The window is placed on the
// screen right after the switch, so wait until the toolkit's screen has taken
// its new geometry (a few milliseconds; the timer only guards against a
// server that never says so). A termination signal ends the wait at once.
void wait_for_screen_change(QScreen* screen, const QRect& before)
{
    if (screen == nullptr || screen->geometry() != before) {
        return;
    }
    QEventLoop loop;
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(screen, &QScreen::geometryChanged, &loop, &QEventLoop::quit);
    QObject::connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &loop, &QEventLoop::quit);
    desktop_platform::quit_on_termination_signal(loop);
    give_up.start(2000);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void set_resolution(std::uint16_t width, std::uint16_t height)
{
    (void)desktop_platform::set_display_mode(width, height);
}

void display_mode_startup()
{
    const DisplaySize size = primary_display_size();
    saved_width = static_cast<std::uint16_t>(size.width & 0xFFFFu);
    saved_height = static_cast<std::uint16_t>(size.height & 0xFFFFu);

    QScreen* const screen = QGuiApplication::primaryScreen();
    const QRect before = screen != nullptr ? screen->geometry() : QRect();
    mode_switched_at_startup = desktop_platform::set_display_mode(1024, 768);
    if (mode_switched_at_startup) {
        wait_for_screen_change(screen, before);
        desktop_platform::after_startup_switch();
    }
}

void display_mode_shutdown()
{
    if (mode_switched_at_startup) {
        set_resolution(saved_width, saved_height);
        mode_switched_at_startup = false;
    }
}
