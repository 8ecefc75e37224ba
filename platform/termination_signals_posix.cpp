// The termination signals on a POSIX system: SIGINT, SIGTERM and SIGHUP are
// caught into a pipe that the user-interface thread reads, and close the
// window the normal way, so that the display mode is given back.

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/desktop_platform.h"
#include "platform/desktop_services.h"

namespace {

// Reads the signals' pipe in the user-interface thread, once they are caught.
QSocketNotifier* signal_reader = nullptr;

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

namespace desktop_platform {

void quit_on_termination_signal(QEventLoop& loop)
{
    if (signal_reader != nullptr) {
        QObject::connect(signal_reader, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
}

}  // namespace desktop_platform
