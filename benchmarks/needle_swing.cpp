// Times full needle swings in the real main window: keys 2, 3 and 4 are
// plugged with mouse clicks on their boxes (1 ohm, a deflection of 200 px),
// then each switch click runs one swing, up to the 2 A mark and back to zero.
// For each swing it reports the wall time, the processor time the program used
// meanwhile (all its threads, from getrusage) and how many needle moves the
// window saw.
//
//   needle_swing [swings]        default 5 swings each way
//
// With NEEDLE_SWING_SERVER_PID set to the X server's process id it also
// reports the processor time the server spent over each swing (from
// /proc/<pid>/stat, at the kernel's 10 ms clock-tick resolution).
//
// Exits 1 if the bench does not end where a full swing must leave it.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "app/mainUnit.h"
#include "app/key_box.h"

namespace {

double process_cpu_ms()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Processor time of another process in ms, or a negative number if unknown.
double other_cpu_ms(const QString& pid)
{
    if (pid.isEmpty()) {
        return -1;
    }
    std::ifstream stat("/proc/" + pid.toStdString() + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1;
    }
    // utime and stime are fields 14 and 15; fields after the parenthesised name start at 3.
    std::string rest = line.substr(line.rfind(')') + 2);
    std::size_t pos = 0;
    for (int field = 3; field < 14; ++field) {
        pos = rest.find(' ', pos) + 1;
    }
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    std::sscanf(rest.c_str() + pos, "%llu %llu", &utime, &stime);
    return static_cast<double>(utime + stime) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double wall_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

class MoveCounter : public QObject {
public:
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            ++moves;
        }
        return false;
    }
};

struct Swing {
    double wall = 0;
    double cpu = 0;
    double server_cpu = -1;
    int moves = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(const char* name, const std::vector<Swing>& swings)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    std::vector<double> server_cpus;
    for (const Swing& swing : swings) {
        std::printf("%-4s wall %7.1f ms   cpu %6.1f ms (%4.1f %%)", name, swing.wall, swing.cpu,
                    100 * swing.cpu / swing.wall);
        if (swing.server_cpu >= 0) {
            std::printf("   X server cpu %5.0f ms", swing.server_cpu);
            server_cpus.push_back(swing.server_cpu);
        }
        std::printf("   needle moves %d\n", swing.moves);
        walls.push_back(swing.wall);
        cpus.push_back(swing.cpu);
    }
    std::printf("%-4s median: wall %.1f ms, cpu %.1f ms = %.1f %% of the wall time", name, median(walls),
                median(cpus), 100 * median(cpus) / median(walls));
    if (!server_cpus.empty()) {
        std::printf(", X server cpu %.0f ms", median(server_cpus));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int swings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString server_pid = qEnvironmentVariable("NEEDLE_SWING_SERVER_PID");

    MainWindow form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "needle_swing: the window was not shown\n");
        return 1;
    }
    QTest::mouseClick(form.controls.strip.experiment, Qt::LeftButton);
    for (KeyBox* box : {form.key_box(2), form.key_box(3), form.key_box(4)}) {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    QTest::qWait(200);
    if (form.bench.state().r_box != 1 || form.bench.state().deflection != 200) {
        std::fprintf(stderr, "needle_swing: keys 2, 3 and 4 give %d ohm and %d px, not 1 ohm and 200 px\n",
                     form.bench.state().r_box, form.bench.state().deflection);
        return 1;
    }

    MoveCounter counter;
    form.controls.experiment.needle->installEventFilter(&counter);
    const int base = form.bench.state().needle_base;
    std::vector<Swing> ups;
    std::vector<Swing> backs;
    for (int i = 0; i < swings; ++i) {
        for (std::vector<Swing>* swings_of_kind : {&ups, &backs}) {
            counter.moves = 0;
            const double server0 = other_cpu_ms(server_pid);
            const double cpu0 = process_cpu_ms();
            const double wall0 = wall_ms();
            form.power_switch_clicked();
            Swing swing;
            swing.wall = wall_ms() - wall0;
            swing.cpu = process_cpu_ms() - cpu0;
            if (server0 >= 0) {
                swing.server_cpu = other_cpu_ms(server_pid) - server0;
            }
            swing.moves = counter.moves;
            swings_of_kind->push_back(swing);

            const bool up = swings_of_kind == &ups;
            const int expected = base + (up ? 200 : 0);
            if (form.controls.experiment.needle->x() != expected || form.bench.state().power_on != (up ? 1 : 0)) {
                std::fprintf(stderr, "needle_swing: after a swing %s the needle stands at %d, not %d\n",
                             up ? "up" : "back", form.controls.experiment.needle->x(), expected);
                return 1;
            }
            QTest::qWait(100);  // let the last frame reach the screen before the next swing
        }
    }
    std::printf("Full swings of 200 px on the %s platform:\n", qPrintable(QGuiApplication::platformName()));
    report("up", ups);
    report("back", backs);
    return 0;
}
