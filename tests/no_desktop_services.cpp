// The desktop services of a platform that has none of them
// (platform/desktop_services_none.cpp, the web build's), on Qt's offscreen
// platform: the size at start-up is the toolkit's screen, the mode is never
// switched, «Калькулятор» opens the program's own calculator, and no
// termination is ever requested. Built where AMMETER_PLATFORM is none.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include "platform/calculator.h"
#include "platform/desktop_services.h"

namespace {

// The primary screen's size in device pixels, as a display mode counts it.
QSize screen_pixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen->size() * screen->devicePixelRatio();
}

}  // namespace

class NoDesktopServicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void start_up_keeps_the_toolkits_screen();
    void calculator_is_the_programs_own();
    void no_termination_is_requested();
    void shut_down_leaves_the_screen();

private:
    QSize before_;
    QWidget window_;
};

void NoDesktopServicesTest::initTestCase()
{
    before_ = screen_pixels();
    catch_termination_signals();
    QVERIFY2(!termination_requested(), "a termination is requested before any signal");
    window_.show();
}

void NoDesktopServicesTest::start_up_keeps_the_toolkits_screen()
{
    display_mode_startup();
    QCOMPARE(QSize(saved_width, saved_height), before_);
    QCOMPARE(screen_pixels(), before_);
}

void NoDesktopServicesTest::calculator_is_the_programs_own()
{
    start_calculator(&window_);
    start_calculator(&window_);
    const QList<Calculator*> calculators = window_.findChildren<Calculator*>();
    QCOMPARE(calculators.size(), 1);
    QVERIFY(calculators.first()->isVisible());
}

void NoDesktopServicesTest::no_termination_is_requested()
{
    close_on_termination_signals(&window_);
    QVERIFY2(window_.isVisible(), "the window was closed when handed to the termination signals");
    QVERIFY2(!termination_requested(), "a termination is requested without any signal");
}

void NoDesktopServicesTest::shut_down_leaves_the_screen()
{
    display_mode_shutdown();
    QCOMPARE(screen_pixels(), before_);
}

QTEST_MAIN(NoDesktopServicesTest)
#include "no_desktop_services.moc"
