// The yardstick for the program's start-up time and memory: a bare window with
// the main window's client size (992 x 669), flags, caption and white
// background, centred on the screen, with nothing in it.
//
// With BARE_WINDOW_TEXT=1 it also draws one line of text in the program's font
// (Arial, 24 px), so that it pays the start-up of the font machinery as every
// window with text does.
//
// With BARE_WINDOW_WIDGETS=1 it holds one button and one label in the
// program's font instead: the smallest real Widgets window, which pays for the
// style and the widgets' own start-up too. This is the yardstick the start-up
// targets are set against.
//
// With AMMETER_EXIT_AFTER_FIRST_FRAME=1 it prints the milliseconds from its
// process start to its first paint and exits there; first_frame measures the
// same moment from outside, and this figure lets one check that it does.
//
// Where the program's platform sets its main window up (a web page: the font
// compiled in, no frame), the bare window's is set up the same way
// (bare_window_platform.h); in a web page the settings above are the page's
// query parameters.

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "app/build_facts.h"
#include "bare_window_platform.h"

namespace {

#ifdef Q_OS_WIN
// Milliseconds since this process was created, from the system's clock.
double ms_since_process_start()
{
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {  // 100-ns units
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 1e4;
}
#else
// Milliseconds since this process started, at the kernel's clock-tick
// resolution (usually 10 ms).
double ms_since_process_start()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::string rest = line.substr(line.rfind(')') + 2);
    unsigned long long start_ticks = 0;
    int field = 3;
    std::size_t pos = 0;
    while (field < 22) {
        pos = rest.find(' ', pos) + 1;
        ++field;
    }
    start_ticks = std::stoull(rest.substr(pos));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double now_ms = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return now_ms - static_cast<double>(start_ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
#endif

class BareWindow : public QWidget {
public:
    BareWindow()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    {
        setWindowTitle(QString::fromUtf8(build_facts::window_title));
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        setFixedSize(992, 669);
        if (qEnvironmentVariable("BARE_WINDOW_WIDGETS") == QLatin1String("1")) {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(24);
            font.setStyleHint(QFont::SansSerif);
            setFont(font);
            (new QLabel(QStringLiteral("Лабораторная работа"), this))->setGeometry(24, 16, 243, 27);
            (new QPushButton(QStringLiteral("Закрыть"), this))->setGeometry(856, 630, 120, 28);
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->geometry().center() - QPoint(992 / 2, 669 / 2));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (with_text_) {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(24);
            font.setStyleHint(QFont::SansSerif);
            painter.setFont(font);
            painter.drawText(24, 40, QStringLiteral("Лабораторная работа"));
        }
        if (exit_after_first_frame_ && !painted_) {
            painted_ = true;
            std::printf("first_paint_ms=%.1f\n", ms_since_process_start());
            std::fflush(stdout);
            // Quit once this frame has been flushed to the screen.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    const bool exit_after_first_frame_ = qEnvironmentVariable("AMMETER_EXIT_AFTER_FIRST_FRAME") == QLatin1String("1");
    const bool with_text_ = qEnvironmentVariable("BARE_WINDOW_TEXT") == QLatin1String("1");
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bare_window"));
    prepare_bare_window_platform();
    BareWindow window;
    prepare_bare_window(window);
    window.show();
    return QApplication::exec();
}
