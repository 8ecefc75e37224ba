#pragma once
// Services outside the main window: the display mode for the run and the
// desktop's calculator. Nothing is read back from either and nothing is
// reported: the rest of the program does not depend on them succeeding.

#include <cstdint>

class QWidget;

// The primary display's size when the program started (low 16 bits).
extern std::uint16_t saved_width;
extern std::uint16_t saved_height;

// Asks the display to change to a mode of that many pixels across and down.
void set_resolution(std::uint16_t width, std::uint16_t height);

// Start-up hook: remember the primary display's size, then switch to 1024 × 768.
void display_mode_startup();

// Shut-down hook: give back the size remembered at start-up.
void display_mode_shutdown();

// Starts the desktop's calculator, detached; each call starts it again.
void start_calculator(QWidget* owner);

// Makes SIGINT, SIGTERM and SIGHUP close the window the normal way, so that the
// shut-down hook runs.
void close_on_termination_signals(QWidget* window);
