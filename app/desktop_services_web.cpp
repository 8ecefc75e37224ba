// The desktop services in a web browser's page (Qt's wasm platform): the
// display mode is the visitor's, no calculator can be started from a page, so
// the program's own opens, and there is no termination signal to catch. The
// page holds the window in its canvas, without a frame, and the font with
// Arial's metrics is compiled in (app/web/web.cmake), for the web has no
// Arial.

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QWidget>

#include <emscripten.h>

#include "app/calculator.h"
#include "app/desktop_platform.h"
#include "app/desktop_services.h"

// ---------------------------------------------------------------- the platform's setting-up

void prepare_platform()
{
    for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void prepare_main_window(QWidget* window)
{
    window->setWindowFlag(Qt::FramelessWindowHint);
    // The web platform's event loop never returns to main(): once the last
    // window has closed («Закрыть»), the program ends here, and the page
    // learns it from the runtime's exit (onExit) and says so.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { emscripten_force_exit(0); },
                     Qt::QueuedConnection);
}

// ---------------------------------------------------------------- the display mode

namespace desktop_platform {

std::optional<DisplaySize> primary_display_size() { return std::nullopt; }

bool set_display_mode(std::uint16_t, std::uint16_t) { return false; }

void after_startup_switch() {}

void quit_on_termination_signal(QEventLoop&) {}

}  // namespace desktop_platform

// ---------------------------------------------------------------- the calculator

void start_calculator(QWidget* owner) { open_own_calculator(owner); }

// ---------------------------------------------------------------- the termination signals

void catch_termination_signals() {}

bool termination_requested() { return false; }

void close_on_termination_signals(QWidget*) {}
