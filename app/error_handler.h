#pragma once
// The application's default error handler. Qt does not let exceptions pass
// through its own code, so every event handler is connected through guarded(),
// which catches what the handler did not and reports it here; the rest of that
// handler is skipped and the program carries on.

#include <QString>
#include <exception>
#include <utility>

// Shows a modal message box with the error icon, one OK button and the
// application's title; its text is the message followed by a full stop.
void show_default_error(const QString& message);

// Reports an exception caught at the edge of a handler.
void report_handler_error(const std::exception& error);

// Wraps a handler so that an error escaping it goes to the default handler.
// The wrapper takes and ignores whatever arguments a signal passes.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            report_handler_error(error);
        }
    };
}

// Runs a handler body at once under the same protection (for handlers called
// from event filters and overridden events rather than from signals).
template <class Handler>
void run_guarded(Handler&& handler)
{
    guarded(std::forward<Handler>(handler))();
}
