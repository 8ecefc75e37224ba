#pragma once
// The application's default error handler. Qt does not let exceptions pass
// through its own code, so every event handler is connected through guarded(),
// which catches what the handler did not and reports it here; the rest of that
// handler is skipped and the program carries on.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <utility>

// Shows a modal message box over the window (none: centred on the screen) with
// the error icon, one OK button and the application's title; its text is the
// message followed by a full stop.
void show_default_error(QWidget* window, const QString& message);

// Reports an exception caught at the edge of one of the window's handlers.
void report_handler_error(QWidget* window, const std::exception& error);

// Wraps a handler of the window so that an error escaping it goes to the
// default handler, whose box opens over the window while it is there. The
// wrapper takes and ignores whatever arguments a signal passes.
template <class Handler>
auto guarded(QWidget* window, Handler handler)
{
    return [window = QPointer<QWidget>(window), handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            report_handler_error(window, error);
        }
    };
}

// Runs a handler body at once under the same protection (for handlers called
// from event filters and overridden events rather than from signals).
template <class Handler>
void run_guarded(QWidget* window, Handler&& handler)
{
    guarded(window, std::forward<Handler>(handler))();
}
