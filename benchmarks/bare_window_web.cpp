// The bare window's setting-up in a web browser's page, as the program's is
// (platform/platform_setup_web.cpp): the font with Arial's metrics, which
// the web platform lacks, compiled in and put in Arial's place, and the
// window without a frame, the page being its frame.
//
// A page has no environment of its own: the page's query string stands for
// it, each of its parameters a variable, so the same settings reach the
// window as on the desktop (index.html?BARE_WINDOW_WIDGETS=1 for the window
// with one button and one label).

#include <string>

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QUrlQuery>
#include <QWidget>

#include <emscripten/val.h>

#include "bare_window_platform.h"

void prepare_bare_window_platform()
{
    const std::string search = emscripten::val::global("location")["search"].as<std::string>();
    const QUrlQuery query(QString::fromStdString(search).mid(1));  // without its «?»
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        qputenv(name.toUtf8().constData(), value.toUtf8());
    }
    // The fonts compiled in (benchmarks/CMakeLists.txt): the program's
    // Liberation Sans, cut down as the program's is.
    QStringList families;
    for (QDirIterator fonts(QStringLiteral(":/fonts")); fonts.hasNext();) {
        families += QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fonts.next()));
    }
    if (!families.isEmpty()) {
        QFont::insertSubstitution(QStringLiteral("Arial"), families.first());
    }
}

void prepare_bare_window(QWidget& window) { window.setWindowFlag(Qt::FramelessWindowHint); }
