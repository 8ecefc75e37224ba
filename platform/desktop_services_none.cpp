// The desktop services on a platform that has none of them (a browser's
// WebAssembly, for one): the display mode is the host's, there is no
// calculator of the desktop to start, so the program's own opens (nor any
// termination signal to catch: termination_signals_none.cpp). The shared
// part keeps the toolkit's screen size as the size at start-up.

#include "platform/calculator.h"
#include "platform/desktop_platform.h"
#include "platform/desktop_services.h"

// ---------------------------------------------------------------- the display mode

namespace desktop_platform {

std::optional<DisplaySize> primary_display_size() { return std::nullopt; }

bool set_display_mode(std::uint16_t, std::uint16_t) { return false; }

void after_startup_switch() {}

}  // namespace desktop_platform

// ---------------------------------------------------------------- the calculator

void start_calculator(QWidget* owner) { open_own_calculator(owner); }
