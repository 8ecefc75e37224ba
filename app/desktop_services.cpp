#include "app/desktop_services.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_WIN
#include "app/desktop_win.h"
#else
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "app/calculators.h"
#endif

#ifdef AMMETER_HAVE_XRANDR
#include <QtGui/qguiapplication_platform.h>

#include "app/desktop_x11.h"
#endif

std::uint16_t saved_width = 0;
std::uint16_t saved_height = 0;

namespace {

// Whether the start-up switch changed the mode: only a change this copy made
// itself is given back, so a second copy started meanwhile (which finds the
// mode already switched) leaves the desktop to the first.
bool mode_switched_at_startup = false;

#ifndef Q_OS_WIN
// Reads the termination signals' pipe in the user-interface thread, once they
// are caught.
QSocketNotifier* signal_reader = nullptr;
#endif

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

#ifdef AMMETER_HAVE_XRANDR
// The application's X connection when it runs on an X server that owns the
// display mode; null under a Wayland compositor (natively or on XWayland, which
// only pretends to switch, for the one client that asks), on the offscreen
// platform and anywhere else without one.
Display* x11_display()
{
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return nullptr;
    }
    // Asked of the server once: what server it is does not change for the run.
    static const bool xwayland = desktop_x11::is_xwayland(display);
    return xwayland ? nullptr : display;
}
#endif

Size primary_display_size()
{
#ifdef Q_OS_WIN
    const desktop_win::DisplaySize size = desktop_win::primary_display_size();
    return {size.width, size.height};
#else
#ifdef AMMETER_HAVE_XRANDR
    if (Display* display = x11_display()) {
        const desktop_x11::DisplaySize size = desktop_x11::primary_display_size(display);
        return {size.width, size.height};
    }
#endif
    // No mode switching here: the size is only kept, never used to switch.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        return {static_cast<std::uint32_t>(size.width()), static_cast<std::uint32_t>(size.height())};
    }
    return {};
#endif
}

}  // namespace

namespace {

// Returns whether the mode was changed, where the platform tells.
bool switch_mode(std::uint16_t width, std::uint16_t height)
{
#ifdef Q_OS_WIN
    return desktop_win::set_display_mode(width, height);
#elif defined(AMMETER_HAVE_XRANDR)
    if (Display* display = x11_display()) {
        return desktop_x11::set_mode(display, width, height);
    }
#else
    (void)width;
    (void)height;
#endif
    return false;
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
#ifndef Q_OS_WIN
    if (signal_reader != nullptr) {
        QObject::connect(signal_reader, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
#endif
    give_up.start(2000);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void set_resolution(std::uint16_t width, std::uint16_t height)
{
    (void)switch_mode(width, height);
}

void display_mode_startup()
{
    const Size size = primary_display_size();
    saved_width = static_cast<std::uint16_t>(size.width & 0xFFFFu);
    saved_height = static_cast<std::uint16_t>(size.height & 0xFFFFu);

    QScreen* const screen = QGuiApplication::primaryScreen();
    const QRect before = screen != nullptr ? screen->geometry() : QRect();
    mode_switched_at_startup = switch_mode(1024, 768);
    if (mode_switched_at_startup) {
        wait_for_screen_change(screen, before);
#ifdef Q_OS_WIN
        // When the user logs off or the computer shuts down, Windows ends the
        // process right after telling it the session ends, before any window
        // is destroyed: the mode is given back on that word.
        static const QMetaObject::Connection on_session_end =
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { display_mode_shutdown(); });
#endif
    }
}

void display_mode_shutdown()
{
    if (mode_switched_at_startup) {
        set_resolution(saved_width, saved_height);
        mode_switched_at_startup = false;
    }
}

void start_calculator(QWidget* owner)
{
#ifdef Q_OS_WIN
    desktop_win::start_calculator(owner != nullptr ? reinterpret_cast<void*>(owner->window()->winId()) : nullptr);
#else
    (void)owner;
    for (const DesktopCalculator& calculator : desktop_calculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(calculator.program));
        if (!program.isEmpty()) {
            // Detached and without a shell: the program neither waits for it
            // nor keeps anything of it.
            QProcess::startDetached(program, QStringList());
            return;
        }
    }
#endif
}

#ifdef Q_OS_WIN

void catch_termination_signals() {}

void close_on_termination_signals(QWidget*) {}

bool termination_requested() { return false; }

#else

namespace {

// Written by the signal handler, read in the user-interface thread. Both ends
// stay open for the whole run, so a late signal never writes to a closed or
// reused descriptor.
int signal_pipe[2] = {-1, -1};

constexpr int termination_signals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signals meant before they were caught; given back once the window
// they close is gone.
std::array<struct sigaction, std::size(termination_signals)> previous_actions {};
bool caught = false;

// A signal that came while no window was there to close: start-up ends early.
bool pending = false;
QPointer<QWidget> window_to_close;

// Modal boxes run their own event loops; closing the window alone would leave
// the program waiting in one of them.
void reject_modal_dialogs()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible() && dialog->isModal()) {
            dialog->reject();
        }
    }
}

extern "C" void on_termination_signal(int)
{
    // Only async-signal-safe work here: one byte into the pipe.
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

// Empties the pipe; true if a signal had come.
bool drain_signal_pipe()
{
    bool any = false;
    char bytes[64];
    while (signal_pipe[0] >= 0 && ::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        any = true;
    }
    return any;
}

void act_on_termination()
{
    if (window_to_close) {
        reject_modal_dialogs();
        window_to_close->close();  // the normal way out: the window is destroyed and the mode given back
    } else {
        pending = true;
    }
}

void restore_previous_actions()
{
    if (!caught) {
        return;
    }
    for (std::size_t i = 0; i < std::size(termination_signals); ++i) {
        ::sigaction(termination_signals[i], &previous_actions[i], nullptr);
    }
    caught = false;
}

}  // namespace

void catch_termination_signals()
{
    if (caught) {
        return;
    }
    if (signal_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signal_pipe) != 0) {
        signal_pipe[0] = signal_pipe[1] = -1;
        return;
    }
    if (signal_reader == nullptr) {
        signal_reader = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(signal_reader, &QSocketNotifier::activated, signal_reader, [] {
            if (drain_signal_pipe()) {
                act_on_termination();
            }
        });
    }

    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(termination_signals); ++i) {
        ::sigaction(termination_signals[i], &action, &previous_actions[i]);
    }
    caught = true;
}

void close_on_termination_signals(QWidget* window)
{
    catch_termination_signals();
    window_to_close = window;
    // Once the window is gone there is nothing left to close: the signals get
    // back what they had before.
    QObject::connect(window, &QObject::destroyed, [] { restore_previous_actions(); });
    if (termination_requested()) {
        pending = false;
        act_on_termination();
    }
}

bool termination_requested()
{
    if (drain_signal_pipe()) {
        pending = true;
    }
    return pending;
}

#endif
