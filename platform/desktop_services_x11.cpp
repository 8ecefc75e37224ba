// The desktop services on an X11 desktop: the display mode through RandR
// (desktop_x11.h) where the X server owns it, the calculator searched for
// among the X11 desktops' own, and the POSIX termination signals.

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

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

// Reads the termination signals' pipe in the user-interface thread, once they
// are caught.
QSocketNotifier* signal_reader = nullptr;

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

void quit_on_termination_signal(QEventLoop& loop)
{
    if (signal_reader != nullptr) {
        QObject::connect(signal_reader, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
}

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

// ---------------------------------------------------------------- the termination signals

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
