#pragma once
// Services of the desktop outside the main window, in four parts: the
// platform's setting-up before the window, the display mode for the run, the
// desktop's calculator, and the termination signals that must not end the
// program with the mode still switched. None of them reports a failure: the
// rest of the program does not depend on them succeeding. The one answer read
// back is termination_requested(), by which main() learns that a signal came
// during the start-up.
//
// The shared part is desktop_services.cpp; what differs between platforms is
// in one file per platform (desktop_platform.h), and the termination signals
// in one of their own (termination_signals_posix.cpp where the platform has
// them, termination_signals_none.cpp elsewhere), chosen by
// platform/CMakeLists.txt.

#include <cstdint>

class QWidget;

// ---------------------------------------------------------------- the platform's setting-up

// Called once the application object exists and before any window is made:
// what the platform lacks for the program's texts (on the web, the font with
// Arial's metrics put in Arial's place); nothing on a desktop.
void prepare_platform();

// Called for the main window before it is first shown: on the web the page
// holds the window, which is shown without a frame of the toolkit's; nothing
// on a desktop, whose frame is the window manager's.
void prepare_main_window(QWidget* window);

// ---------------------------------------------------------------- the display mode

// The primary display's size when the program started (low 16 bits).
extern std::uint16_t saved_width;
extern std::uint16_t saved_height;

// Asks the display to change to a mode of that many pixels across and down.
void set_resolution(std::uint16_t width, std::uint16_t height);

// Start-up hook: remember the primary display's size, then switch to 1024 × 768.
void display_mode_startup();

// Shut-down hook: give back the size remembered at start-up, if the start-up
// switch changed the mode (a copy that found the mode already at 1024 × 768,
// or a desktop whose compositor owns the mode, has nothing to give back).
void display_mode_shutdown();

// The display mode for the program's run, made before its main window and
// ended after it: display_mode_startup() when made, display_mode_shutdown()
// when it ends, whichever way the program leaves its main(). A window made
// without one (a test's) leaves the display alone.
class DisplayModeForTheRun {
public:
    DisplayModeForTheRun() { display_mode_startup(); }
    ~DisplayModeForTheRun() { display_mode_shutdown(); }
    DisplayModeForTheRun(const DisplayModeForTheRun&) = delete;
    DisplayModeForTheRun& operator=(const DisplayModeForTheRun&) = delete;
};

// ---------------------------------------------------------------- the calculator

// Starts the desktop's calculator, detached; each call starts it again. Where
// there is none to start (a page in a browser, a desktop without any of the
// known calculators) the program's own calculator opens instead
// (platform/calculator.h).
void start_calculator(QWidget* owner);

// ---------------------------------------------------------------- the termination signals
// SIGINT, SIGTERM and SIGHUP, where the platform has them; elsewhere these
// do nothing and no termination is ever requested.

// Catches the signals from now on. Call it before the window is made, so that
// a signal during the start-up switch (and its wait for the screen) cannot end
// the program with the mode still switched.
void catch_termination_signals();

// True once a signal has come that no window was there to close: the program
// should end as soon as its window is made, without showing it.
bool termination_requested();

// Makes the signals close the window the normal way, so that the shut-down
// hook runs; a signal that came before closes it at once. When the window is
// gone the signals mean again what they meant before they were caught.
void close_on_termination_signals(QWidget* window);
