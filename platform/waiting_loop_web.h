#pragma once
// On the web platform, the events that run the program's handlers are kept
// for the event loop that waits, on its own stack (waiting_loop_web.cpp).

// Called once the application object exists, before any window is made.
void keep_events_for_the_waiting_loop();
