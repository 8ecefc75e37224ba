// Starts a program on the X display and measures, from outside and without
// any hook in the program, the time from its start to its first painted frame,
// and its peak resident memory.
//
//   first_frame [--size WxH] [--settle-ms N] [--timeout-ms N] -- program [args...]
//
// How: before starting the program it watches the creation of top-level
// windows on the root window. Each new top-level window gets an X Damage
// object, which reports drawing into the window's contents. Qt maps its
// windows with no background of their own, so nothing is drawn into them
// until the program flushes its first frame: the first damage of the window
// of the given size (the main window's client size) after which the window's
// pixels are painted is that frame. The time runs from just before fork() to
// that event, so it covers exec, dynamic loading, the program's own start-up,
// its first paint and the X server's handling of it: the moment the frame is
// on the screen.
//
// Then it lets the program run for the settling time, ends it (SIGTERM, and
// SIGKILL if it lingers) and reads its peak resident set size from wait4():
// the kernel's figure that GNU time prints as "Maximum resident set size".
//
// It also reads the processor time the program has used by its first frame,
// over all its threads (from /proc/<pid>/task/*/schedstat, in nanoseconds):
// unlike the wall time, that figure hardly moves with the machine's load.
//
// Prints one line: first_frame_ms=<ms> cpu_ms=<ms> max_rss_kb=<kB>; exits 1
// if the window does not appear and draw within the timeout.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <map>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Windows may vanish between their creation and our requests about them.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// True once the window's top-left corner shows anything but the black of
// the empty screen beneath an unpainted window. The X server now and then
// reports a damage at the moment of mapping, before the program has drawn
// anything; this tells such a report from a real frame. Both programs measured
// here paint that corner white.
bool shows_a_frame(Display* display, Window window)
{
    XImage* image = XGetImage(display, window, 0, 0, 8, 8, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool painted = false;
    for (int y = 0; y < 8 && !painted; ++y) {
        for (int x = 0; x < 8 && !painted; ++x) {
            painted = XGetPixel(image, x, y) != 0;
        }
    }
    XDestroyImage(image);
    return painted;
}

struct Size {
    int width = 0;
    int height = 0;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: first_frame [--size WxH] [--settle-ms N] [--timeout-ms N] -- program [args...]\n");
    std::exit(2);
}

// Processor time used so far by the live threads of a process, in ms.
double process_cpu_ms(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return -1;
    }
    unsigned long long on_cpu_ns = 0;
    while (const dirent* task = readdir(dir)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        std::ifstream schedstat(tasks + "/" + task->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (schedstat >> ns) {
            on_cpu_ns += ns;
        }
    }
    closedir(dir);
    return static_cast<double>(on_cpu_ns) / 1e6;
}

// Ends the program and returns its peak resident set size in kB.
long end_program(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    const double deadline = now_ms() + 3000;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (now_ms() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        usleep(5000);
    }
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    Size wanted{992, 669};
    int settle_ms = 500;
    int timeout_ms = 20000;
    int first_arg = 1;
    for (; first_arg < argc; ++first_arg) {
        const char* arg = argv[first_arg];
        if (std::strcmp(arg, "--") == 0) {
            ++first_arg;
            break;
        }
        if (first_arg + 1 >= argc) {
            usage();
        }
        if (std::strcmp(arg, "--size") == 0) {
            if (std::sscanf(argv[++first_arg], "%dx%d", &wanted.width, &wanted.height) != 2) {
                usage();
            }
        } else if (std::strcmp(arg, "--settle-ms") == 0) {
            settle_ms = std::atoi(argv[++first_arg]);
        } else if (std::strcmp(arg, "--timeout-ms") == 0) {
            timeout_ms = std::atoi(argv[++first_arg]);
        } else {
            usage();
        }
    }
    if (first_arg >= argc) {
        usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the X display\n");
        return 1;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "first_frame: the X server has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_errors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double started = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("first_frame: fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first_arg], argv + first_arg);
        std::perror("first_frame: exec");
        _exit(127);
    }

    std::map<Window, Size> windows;
    double first_frame = -1;
    double cpu_ms = -1;
    while (first_frame < 0) {
        if (now_ms() - started > timeout_ms) {
            std::fprintf(stderr, "first_frame: no %dx%d window was drawn within %d ms\n", wanted.width,
                         wanted.height, timeout_ms);
            end_program(pid);
            return 1;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "first_frame: the program ended before its first frame\n");
            return 1;
        }
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const XCreateWindowEvent& created = event.xcreatewindow;
            windows[created.window] = {created.width, created.height};
            XDamageCreate(display, created.window, XDamageReportNonEmpty);
            XFlush(display);
        } else if (event.type == ConfigureNotify && windows.count(event.xconfigure.window) != 0) {
            windows[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
        } else if (event.type == damage_event + XDamageNotify) {
            const auto& damaged = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const auto window = windows.find(damaged.drawable);
            if (window != windows.end() && window->second.width == wanted.width &&
                window->second.height == wanted.height && shows_a_frame(display, damaged.drawable)) {
                first_frame = now_ms() - started;
                cpu_ms = process_cpu_ms(pid);
            } else {
                XDamageSubtract(display, damaged.damage, None, None);
                XFlush(display);
            }
        }
    }

    usleep(static_cast<useconds_t>(settle_ms) * 1000);
    const long max_rss_kb = end_program(pid);
    std::printf("first_frame_ms=%.1f cpu_ms=%.1f max_rss_kb=%ld\n", first_frame, cpu_ms, max_rss_kb);
    return 0;
}
