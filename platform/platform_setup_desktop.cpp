// The platform's setting-up on a desktop (X11, Windows, a platform without
// desktop services): nothing to do. The desktop has the fonts (Arial, or
// Liberation Sans in its place through fontconfig) and frames the window
// itself.

#include "platform/desktop_services.h"

void prepare_platform() {}

void prepare_main_window(QWidget*) {}
