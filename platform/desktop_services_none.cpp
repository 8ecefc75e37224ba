// The desktop services on a platform that has none of them (a browser's
// WebAssembly, for one): the display mode is the host's, there is no
// calculator of the desktop to start, so the program's own opens, and no
// termination signal to catch. The shared part keeps the toolkit's screen
// size as the size at start-up.

#include "platform/calculator.h"
#include "platform/desktop_platform.h"
#include "platform/desktop_services.h"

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
