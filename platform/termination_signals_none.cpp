// The termination signals where the platform has none (Windows, a browser's
// WebAssembly): nothing is caught and no termination is ever requested.

#include "platform/desktop_platform.h"
#include "platform/desktop_services.h"

void catch_termination_signals() {}

bool termination_requested() { return false; }

void close_on_termination_signals(QWidget*) {}

namespace desktop_platform {

void quit_on_termination_signal(QEventLoop&) {}

}  // namespace desktop_platform
