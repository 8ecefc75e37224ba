#pragma once
// Names and descriptions of the window's controls for screen readers.
//
// Every button, field, key box and picture gets a Russian accessible name and,
// where it helps, a description. The texts that follow the bench (the needle's
// reading, the switch's position, the current task's schematic) follow what the
// bench, the needle and the answers say has changed, and what changed is
// announced.
// Nothing here changes what the window shows or how it behaves.

#include <QString>

class Answers;
class Bench;
class Needle;
class QWidget;
struct WindowControls;

// Call once, at the end of the window's construction, after the window's own
// followers of the bench are connected: the announcements must run after them.
// The texts describe the window's controls and follow the bench, the needle
// and the answers; all of them must live as long as the window.
void install_accessibility(QWidget& window, const WindowControls& controls, const Bench& bench, const Needle& needle,
                           const Answers& answers);

// The needle's reading for a deflection in pixels, on the meter's scale, as
// the screen reader says it: "Показание 0,40 А".
QString needle_reading_text(int deflection_px);
