// The desktop services that need no X server: the calculator button and the
// termination signals. The display mode itself is checked on a real server by
// desktop_display_mode_test.sh.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

#include "platform/calculator.h"
#include "platform/desktop_services.h"
#include "app/error_handler.h"
#include "app/mainUnit.h"

namespace {

// The lines of a file, or nothing where there is no file.
QStringList lines_of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Sets PATH for one test and puts the old one back.
class PathOverride {
public:
    explicit PathOverride(const QString& path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", old_); }
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    QByteArray old_;
};

}  // namespace

class DesktopServicesTest : public QObject {
    Q_OBJECT

private slots:
    void calculator_data();
    void calculator();
    void termination_signal_closes_the_window_data();
    void termination_signal_closes_the_window();
    void termination_signal_before_the_window();
    // Last: it runs the application's loop to its end.
    void own_calculator_open_at_the_end();
};

void DesktopServicesTest::calculator_data()
{
    QTest::addColumn<QStringList>("installed");     // stand-ins made executable on PATH
    QTest::addColumn<QStringList>("not_runnable");  // files of the right name that cannot run
    QTest::addColumn<QString>("expected");          // the one that starts, or none: the program's own opens

    QTest::newRow("GNOME's") << QStringList{"gnome-calculator"} << QStringList{} << "gnome-calculator";
    QTest::newRow("the first in order wins") << QStringList{"xcalc", "qalculate-gtk", "kcalc"} << QStringList{}
                                             << "kcalc";
    QTest::newRow("only the last one") << QStringList{"xcalc"} << QStringList{"gnome-calculator"} << "xcalc";
    QTest::newRow("none at all") << QStringList{} << QStringList{"gnome-calculator", "kcalc"} << QString();
}

void DesktopServicesTest::calculator()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, not_runnable);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("starts.log"));
    // Each stand-in appends its name to the log when it starts.
    for (const QString& name : installed) {
        QFile script(dir.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n").arg(name, log).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    for (const QString& name : not_runnable) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
    }
    const PathOverride path(dir.path());

    MainWindow form;
    form.show();
    QTest::mouseClick(form.controls.strip.calculator, Qt::LeftButton);
    QTest::mouseClick(form.controls.strip.calculator, Qt::LeftButton);

    const QList<Calculator*> own = form.findChildren<Calculator*>();
    if (expected.isEmpty()) {
        QCOMPARE(lines_of(log), QStringList());
        // The program's own, once: the second press raises the one open.
        QCOMPARE(own.size(), 1);
        QVERIFY(own.front()->isVisible());
        QCOMPARE(own.front()->windowTitle(), QStringLiteral("Калькулятор"));
        return;
    }
    // Each press starts it again; neither waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(lines_of(log), QStringList({expected, expected}), 60000);
    QVERIFY(own.isEmpty());
    QVERIFY(form.isVisible());
    QVERIFY(form.controls.strip.calculator->isEnabled());
}

void DesktopServicesTest::termination_signal_closes_the_window_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("error_box_open");

    for (const auto& [name, number] : {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}}) {
        QTest::addRow("%s", name) << number << false;
        QTest::addRow("%s with an error box open", name) << number << true;
    }
}

void DesktopServicesTest::termination_signal_closes_the_window()
{
    QFETCH(int, signal);
    QFETCH(bool, error_box_open);

    struct sigaction before {};
    QCOMPARE(::sigaction(signal, nullptr, &before), 0);

    auto form = std::make_unique<MainWindow>();
    form->show();
    close_on_termination_signals(form.get());

    bool box_was_open = false;
    bool box_returned = false;
    bool box_left_open = false;
    if (error_box_open) {
        // The signal comes while the default error handler's modal box waits.
        QTimer::singleShot(0, form.get(), [&] {
            QTimer::singleShot(0, [&] {
                box_was_open = QApplication::activeModalWidget() != nullptr;
                std::raise(signal);
            });
            // Only if the signal left the box open: close it, so that the
            // test fails instead of waiting in the box for ever.
            QTimer::singleShot(30000, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box_left_open = true;
                    box->close();
                }
            });
            show_default_error(form.get(), QStringLiteral("'' is not a valid floating point value"));
            box_returned = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(box_returned, 60000);
        QVERIFY(box_was_open);
        QVERIFY(!box_left_open);
    } else {
        std::raise(signal);
    }
    QTRY_VERIFY_WITH_TIMEOUT(form->quitting(), 60000);
    QVERIFY(!form->isVisible());

    // Once the window is gone the signal means again what it meant before.
    form.reset();
    struct sigaction after {};
    QCOMPARE(::sigaction(signal, nullptr, &after), 0);
    QCOMPARE(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
}

void DesktopServicesTest::termination_signal_before_the_window()
{
    struct sigaction before {};
    QCOMPARE(::sigaction(SIGTERM, nullptr, &before), 0);

    // Caught from before the window is made (and the start-up switch): the
    // signal waits for the window, which is closed as soon as it is handed over.
    catch_termination_signals();
    std::raise(SIGTERM);
    QVERIFY(termination_requested());
    auto form = std::make_unique<MainWindow>();
    form->show();
    close_on_termination_signals(form.get());
    QVERIFY(form->quitting());
    QVERIFY(!form->isVisible());
    QVERIFY(!termination_requested());  // acted on: a later window stays open

    form.reset();
    struct sigaction after {};
    QCOMPARE(::sigaction(SIGTERM, nullptr, &after), 0);
    QCOMPARE(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
}

void DesktopServicesTest::own_calculator_open_at_the_end()
{
    // No calculator of the desktop: the program's own opens, and «Закрыть»
    // still ends the program, the event loop returning 0.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const PathOverride path(dir.path());
    MainWindow form;
    form.show();
    QTest::mouseClick(form.controls.strip.calculator, Qt::LeftButton);
    QTRY_VERIFY(!form.findChildren<Calculator*>().isEmpty() && form.findChildren<Calculator*>().front()->isVisible());
    QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.controls.strip.close, Qt::LeftButton); });
    // Only a guard against a program that never ends.
    QTimer::singleShot(120000, qApp, [] { QApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(DesktopServicesTest)
#include "test_desktop_services.moc"
