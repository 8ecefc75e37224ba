#pragma once
// The X11 side of the display mode, through the RandR extension. Plain XCB,
// no Qt: the caller hands over the application's own connection and its
// screen (default_screen()).
//
// Only the primary output is touched (or, where none is marked primary, the
// first connected output that is lit). Where the server has no RandR 1.3 the
// switch does nothing.
//
// The questions of each step go to the server together and their answers are
// read after, so that a step costs one trip to the server, however many
// outputs and CRTCs it has.

#include <cstdint>

#include "platform/display_size.h"

struct _XDisplay;
struct xcb_connection_t;
struct xcb_screen_t;

namespace desktop_x11 {

// The display's default screen, the toolkit's, as the server described it
// when the connection was made; null where the connection lists no such
// screen.
const xcb_screen_t* default_screen(_XDisplay* display, xcb_connection_t* connection);

// Whether the server is XWayland, the X server of a Wayland compositor: it
// accepts a mode change for the one client that asks while the compositor's
// output keeps its mode, so there is nothing to switch.
bool is_xwayland(xcb_connection_t* connection, const xcb_screen_t& screen);

// The size of the primary output's current mode; where no output can be
// found, the size of the screen.
DisplaySize primary_display_size(xcb_connection_t* connection, const xcb_screen_t& screen);

// Switches the primary output to a mode of exactly width × height, the one
// whose refresh rate is nearest the current one, and resizes the screen to
// hold it; every other output is left as it is. Where the output has no such
// mode, or the change does not take, everything stays as it was. Returns
// whether the mode was changed.
bool set_mode(xcb_connection_t* connection, const xcb_screen_t& screen, std::uint32_t width, std::uint32_t height);

}  // namespace desktop_x11
