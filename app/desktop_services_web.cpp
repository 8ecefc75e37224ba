// The platform's setting-up in a web browser's page (Qt's wasm platform). The
// page holds the window in its canvas, without a frame, and the font with
// Arial's metrics is compiled in (app/web/web.cmake), for the web has no
// Arial. The desktop services themselves are those of a platform without any
// (desktop_services_none.cpp): the display mode is the visitor's, no
// calculator can be started from a page, so the program's own opens, and
// there is no termination signal to catch.

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QWidget>

#include <emscripten.h>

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
