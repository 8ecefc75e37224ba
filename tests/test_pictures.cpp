// The built-in pictures, as compiled into the program: their sizes and kinds,
// and every pixel that the bench drawing, the needle and the schematics rely
// on. Each row names a picture, an area of it and what that area must hold;
// the picture at twice the size must hold the same at twice the coordinates:
// its kind pixel by pixel, and the rest as it looks at its own size.
// Then every built-in picture against the PNG file it is made from, and the
// pictures of the window sharing the built-in pixels.

#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/tasks.h"
#include "display/built_in_pictures.h"
#include "display/picture_file.h"
#include "display/pictures.h"
#include "display/qt_versions.h"

#ifndef AMMETER_ASSETS_DIR
#error "the build names the folder of the PNG files"
#endif

namespace {

// The values fall into three groups in check(): Size looks only at dimensions, then Sprite, Opaque
// and TrueColour are judged on the stored pixels, and the rest on the picture as seen at its own
// size. A new value needs a case in one of the switches there, or its rows fail as an unhandled
// expectation.
enum class Want {
    Size,        // the picture is exactly the area's size
    Sprite,      // the area's corners are background; nothing visible is darker than a near-black stroke
    Opaque,      // no transparency anywhere; the corners are not background
    GreyScale,   // every pixel has equal red, green and blue
    // Judged as a stored depth of at least 24 bits and at least one visible pixel whose channels
    // lie more than 40 apart; the area of the row plays no part beyond having to fit the picture.
    TrueColour,  // 8 bits per channel with colour in it
    Clear,       // every pixel is background (#000000, transparent on screen)
    Visible,     // no pixel is background
    Ink,         // every pixel is a dark stroke
    Dark,        // every pixel is dark (metal in shade, black plastic)
    Light,       // every pixel is white or nearly
    SomeInk,     // at least one dark stroke pixel
    NoInk,       // no dark stroke pixel
    SomeLight,   // at least one light pixel
    NoLight,     // no light pixel
    SomeBlue,    // at least one clearly blue pixel
    Brass,       // every pixel is brass-coloured
    Silver,      // every pixel is light, colourless metal
    Metal,       // every pixel is colourless metal or plate, neither black nor white
    Red,         // every pixel is clearly red
    Green,       // every pixel is clearly green
    Grey,        // every pixel is a middle grey
    Fitting,     // every pixel is solid equipment: visible and not the white margin
};

// One expectation as a table row. The picture name is what load_picture() is asked for, while the
// last field only goes into the name of the test row, so it must tell rows for the same picture
// apart for a reader of the log.
struct Check {
    const char* picture;
    QRect area;
    Want want;
    const char* what;
};

// Masks the alpha byte off, so opaque black 0xff000000 and transparent 0x00000000 both count.
// Where transparency itself matters, the caller has to test the alpha separately, as the Sprite
// case does.
bool background(QRgb c) { return (c & 0xffffff) == 0; }
// The weights add up to 1, so the result runs from 0 for black to 255 for white, and a grey pixel
// has its own channel value as its luminance. The thresholds below are on that scale.
double luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }
// Background has luminance 0 and would pass as the darkest stroke, so it is ruled out first;
// otherwise a gap in a wire would count as wire.
bool ink(QRgb c) { return !background(c) && luminance(c) < 128; }
// Undrawn pixels have luminance 0 here, so they do not count as light even though they show white
// on screen.
bool light(QRgb c) { return luminance(c) > 225; }
// All three pairs are compared because two small differences can add up: (100,120,140) with a
// tolerance of 20 passes red-green and green-blue, but red and blue are 40 apart and the pixel is
// rejected.
bool colourless(QRgb c, int tolerance)
{
    return std::abs(qRed(c) - qGreen(c)) <= tolerance && std::abs(qGreen(c) - qBlue(c)) <= tolerance &&
           std::abs(qRed(c) - qBlue(c)) <= tolerance;
}

// The fixed rows. Coordinates are the picture's own pixels, ranges inclusive
// as QRect(x, y, width, height).
const Check fixed_checks[] = {
    // Sizes and kinds.
    {"Image1", {0, 0, 340, 81}, Want::Size, "size"},
    {"Image1", {0, 0, 340, 81}, Want::Sprite, "kind"},
    {"Image1", {0, 0, 340, 40}, Want::SomeBlue, "first line in blue"},
    {"Image1", {0, 41, 340, 40}, Want::SomeBlue, "second line in blue"},
    {"Image2", {0, 0, 234, 236}, Want::Size, "size"},
    {"Image2", {0, 0, 234, 236}, Want::Opaque, "kind"},
    {"Image2", {0, 0, 234, 236}, Want::GreyScale, "a grey photograph"},
    {"Img_sh1", {0, 0, 293, 165}, Want::Size, "size"},
    {"Img_sh1", {0, 0, 293, 165}, Want::Sprite, "kind"},
    {"Img_sh2", {0, 0, 293, 165}, Want::Size, "size"},
    {"Img_sh2", {0, 0, 293, 165}, Want::Sprite, "kind"},
    {"Img_sh3", {0, 0, 293, 165}, Want::Size, "size"},
    {"Img_sh3", {0, 0, 293, 165}, Want::Sprite, "kind"},
    {"Img_Rm", {0, 0, 228, 137}, Want::Size, "size"},
    {"Img_Rm", {0, 0, 228, 137}, Want::Opaque, "kind"},
    {"Img_kluch", {0, 0, 17, 37}, Want::Size, "size"},
    {"Img_kluch", {0, 0, 17, 37}, Want::Sprite, "kind"},
    {"Img_akum", {0, 0, 166, 146}, Want::Size, "size"},
    {"Img_akum", {0, 0, 166, 146}, Want::Sprite, "kind"},
    {"Img_vk0", {0, 0, 103, 103}, Want::Size, "size"},
    {"Img_vk0", {0, 0, 103, 103}, Want::Opaque, "kind"},
    {"Img_vk1", {0, 0, 103, 103}, Want::Size, "size"},
    {"Img_vk1", {0, 0, 103, 103}, Want::Opaque, "kind"},
    {"Img_amp", {0, 0, 248, 159}, Want::Size, "size"},
    {"Img_amp", {0, 0, 248, 159}, Want::Opaque, "kind"},
    {"Img_str", {0, 0, 10, 42}, Want::Size, "size"},
    {"Img_str", {0, 0, 10, 8}, Want::Sprite, "kind (the base bar fills the lower corners)"},
    {"icon48", {0, 0, 48, 48}, Want::Size, "size"},
    {"icon48", {0, 0, 48, 48}, Want::TrueColour, "true colour"},

    // Schematic of task 1: ammeter on the top wire, resistor on the bottom.
    {"Img_sh1", {60, 17, 1, 2}, Want::Ink, "top wire, rows 17-18"},
    {"Img_sh1", {60, 16, 1, 1}, Want::Clear, "above the top wire"},
    {"Img_sh1", {60, 19, 1, 1}, Want::Clear, "below the top wire"},
    {"Img_sh1", {100, 146, 1, 2}, Want::Ink, "bottom wire, rows 146-147"},
    {"Img_sh1", {100, 145, 1, 1}, Want::Clear, "above the bottom wire"},
    {"Img_sh1", {100, 148, 1, 1}, Want::Clear, "below the bottom wire"},
    {"Img_sh1", {16, 70, 2, 1}, Want::Ink, "left wire, columns 16-17"},
    {"Img_sh1", {15, 70, 1, 1}, Want::Clear, "left of the left wire"},
    {"Img_sh1", {18, 70, 1, 1}, Want::Clear, "right of the left wire"},
    {"Img_sh1", {274, 80, 2, 1}, Want::Ink, "right wire, columns 274-275"},
    {"Img_sh1", {273, 80, 1, 1}, Want::Clear, "left of the right wire"},
    {"Img_sh1", {276, 80, 1, 1}, Want::Clear, "right of the right wire"},
    {"Img_sh1", {47, 138, 2, 18}, Want::Ink, "battery short plate, columns 47-48"},
    {"Img_sh1", {46, 140, 1, 1}, Want::Clear, "left of the short plate"},
    {"Img_sh1", {49, 140, 1, 1}, Want::Clear, "right of the short plate"},
    {"Img_sh1", {57, 130, 2, 34}, Want::Ink, "battery long plate, columns 57-58"},
    {"Img_sh1", {56, 135, 1, 1}, Want::Clear, "left of the long plate"},
    {"Img_sh1", {59, 135, 1, 1}, Want::Clear, "right of the long plate"},
    {"Img_sh1", {49, 146, 8, 2}, Want::Clear, "bottom wire broken between the plates"},
    {"Img_sh1", {16, 89, 2, 23}, Want::Clear, "switch gap down to row 111"},
    {"Img_sh1", {16, 83, 2, 1}, Want::Ink, "left wire up to the gap"},
    {"Img_sh1", {16, 112, 2, 1}, Want::Ink, "left wire from the gap"},
    {"Img_sh1", {3, 88, 12, 20}, Want::SomeInk, "switch blade left of the gap"},
    {"Img_sh1", {141, 2, 2, 2}, Want::Ink, "ammeter circle top, row 2"},
    {"Img_sh1", {141, 0, 2, 2}, Want::Clear, "above the ammeter circle"},
    {"Img_sh1", {141, 32, 2, 2}, Want::Ink, "ammeter circle bottom, row 33"},
    {"Img_sh1", {141, 34, 2, 2}, Want::Clear, "below the ammeter circle"},
    {"Img_sh1", {126, 15, 1, 1}, Want::Ink, "ammeter circle left, column 126"},
    {"Img_sh1", {125, 15, 1, 1}, Want::Clear, "left of the ammeter circle"},
    {"Img_sh1", {157, 15, 1, 1}, Want::Ink, "ammeter circle right, column 157"},
    {"Img_sh1", {158, 15, 1, 1}, Want::Clear, "right of the ammeter circle"},
    {"Img_sh1", {129, 17, 4, 2}, Want::Clear, "top wire broken inside the circle"},
    {"Img_sh1", {135, 10, 14, 16}, Want::SomeInk, "letter A in the circle"},
    {"Img_sh1", {160, 131, 70, 2}, Want::Ink, "resistor top edge, row 131"},
    {"Img_sh1", {160, 130, 70, 1}, Want::Clear, "above the resistor"},
    {"Img_sh1", {160, 162, 70, 2}, Want::Ink, "resistor bottom edge, row 163"},
    {"Img_sh1", {160, 164, 70, 1}, Want::Clear, "below the resistor"},
    {"Img_sh1", {155, 135, 2, 10}, Want::Ink, "resistor left edge, column 155"},
    {"Img_sh1", {154, 135, 1, 10}, Want::Clear, "left of the resistor"},
    {"Img_sh1", {233, 135, 2, 10}, Want::Ink, "resistor right edge, column 234"},
    {"Img_sh1", {235, 135, 1, 10}, Want::Clear, "right of the resistor"},
    {"Img_sh1", {158, 134, 74, 26}, Want::Clear, "resistor empty inside"},
    {"Img_sh1", {180, 108, 30, 20}, Want::SomeInk, "letter R above the resistor"},

    // Task 2: ammeter on the bottom wire, resistor on the top.
    {"Img_sh2", {60, 17, 1, 2}, Want::Ink, "top wire, rows 17-18"},
    {"Img_sh2", {250, 146, 1, 2}, Want::Ink, "bottom wire, rows 146-147"},
    {"Img_sh2", {16, 70, 2, 1}, Want::Ink, "left wire, columns 16-17"},
    {"Img_sh2", {274, 80, 2, 1}, Want::Ink, "right wire, columns 274-275"},
    {"Img_sh2", {47, 138, 2, 18}, Want::Ink, "battery short plate"},
    {"Img_sh2", {57, 130, 2, 34}, Want::Ink, "battery long plate"},
    {"Img_sh2", {49, 146, 8, 2}, Want::Clear, "bottom wire broken between the plates"},
    {"Img_sh2", {16, 89, 2, 23}, Want::Clear, "switch gap down to row 111"},
    {"Img_sh2", {16, 83, 2, 1}, Want::Ink, "left wire up to the gap"},
    {"Img_sh2", {16, 112, 2, 1}, Want::Ink, "left wire from the gap"},
    {"Img_sh2", {184, 131, 2, 2}, Want::Ink, "ammeter circle top"},
    {"Img_sh2", {184, 129, 2, 2}, Want::Clear, "above the ammeter circle"},
    {"Img_sh2", {184, 161, 2, 2}, Want::Ink, "ammeter circle bottom"},
    {"Img_sh2", {184, 163, 2, 2}, Want::Clear, "below the ammeter circle"},
    {"Img_sh2", {169, 144, 1, 1}, Want::Ink, "ammeter circle left, column 169"},
    {"Img_sh2", {168, 144, 1, 1}, Want::Clear, "left of the ammeter circle"},
    {"Img_sh2", {200, 144, 1, 1}, Want::Ink, "ammeter circle right, column 200"},
    {"Img_sh2", {201, 144, 1, 1}, Want::Clear, "right of the ammeter circle"},
    {"Img_sh2", {160, 146, 9, 2}, Want::Ink, "bottom wire into the circle"},
    {"Img_sh2", {201, 146, 9, 2}, Want::Ink, "bottom wire out of the circle"},
    {"Img_sh2", {150, 2, 60, 2}, Want::Ink, "resistor top edge, row 2"},
    {"Img_sh2", {150, 1, 60, 1}, Want::Clear, "above the resistor"},
    {"Img_sh2", {150, 33, 60, 2}, Want::Ink, "resistor bottom edge, row 34"},
    {"Img_sh2", {150, 35, 60, 1}, Want::Clear, "below the resistor"},
    {"Img_sh2", {143, 5, 2, 10}, Want::Ink, "resistor left edge, column 143"},
    {"Img_sh2", {142, 5, 1, 10}, Want::Clear, "left of the resistor"},
    {"Img_sh2", {221, 5, 2, 10}, Want::Ink, "resistor right edge, column 222"},
    {"Img_sh2", {223, 5, 1, 10}, Want::Clear, "right of the resistor"},
    {"Img_sh2", {146, 5, 74, 27}, Want::Clear, "resistor empty inside"},
    {"Img_sh2", {170, 36, 26, 20}, Want::SomeInk, "letter R below the resistor"},

    // Task 3: ammeter on the left wire, under the switch.
    {"Img_sh3", {60, 17, 1, 2}, Want::Ink, "top wire, rows 17-18"},
    {"Img_sh3", {100, 146, 1, 2}, Want::Ink, "bottom wire, rows 146-147"},
    {"Img_sh3", {16, 70, 2, 1}, Want::Ink, "left wire between switch and ammeter"},
    {"Img_sh3", {16, 130, 2, 1}, Want::Ink, "left wire below the ammeter"},
    {"Img_sh3", {274, 80, 2, 1}, Want::Ink, "right wire, columns 274-275"},
    {"Img_sh3", {47, 138, 2, 18}, Want::Ink, "battery short plate"},
    {"Img_sh3", {57, 130, 2, 34}, Want::Ink, "battery long plate"},
    {"Img_sh3", {49, 146, 8, 2}, Want::Clear, "bottom wire broken between the plates"},
    {"Img_sh3", {16, 34, 2, 24}, Want::Clear, "switch gap down to row 57"},
    {"Img_sh3", {16, 28, 2, 1}, Want::Ink, "left wire up to the gap"},
    {"Img_sh3", {16, 58, 2, 1}, Want::Ink, "left wire from the gap"},
    {"Img_sh3", {3, 33, 12, 20}, Want::SomeInk, "switch blade left of the gap"},
    {"Img_sh3", {16, 83, 2, 2}, Want::Ink, "ammeter circle top, row 83"},
    {"Img_sh3", {16, 75, 2, 8}, Want::Ink, "left wire into the circle"},
    {"Img_sh3", {16, 114, 2, 2}, Want::Ink, "ammeter circle bottom, row 115"},
    {"Img_sh3", {16, 117, 2, 10}, Want::Ink, "left wire out of the circle"},
    {"Img_sh3", {1, 99, 1, 1}, Want::Ink, "ammeter circle left"},
    {"Img_sh3", {32, 99, 1, 1}, Want::Ink, "ammeter circle right"},
    {"Img_sh3", {34, 99, 1, 1}, Want::Clear, "right of the ammeter circle"},
    {"Img_sh3", {16, 87, 2, 4}, Want::Clear, "left wire broken inside the circle"},
    {"Img_sh3", {8, 90, 18, 18}, Want::SomeInk, "letter A in the circle"},
    {"Img_sh3", {150, 2, 60, 2}, Want::Ink, "resistor top edge, row 2"},
    {"Img_sh3", {150, 33, 60, 2}, Want::Ink, "resistor bottom edge, row 34"},
    {"Img_sh3", {143, 5, 2, 10}, Want::Ink, "resistor left edge, column 143"},
    {"Img_sh3", {221, 5, 2, 10}, Want::Ink, "resistor right edge, column 222"},
    {"Img_sh3", {146, 5, 74, 27}, Want::Clear, "resistor empty inside"},

    // Resistance box.
    {"Img_Rm", {4, 11, 2, 1}, Want::Dark, "left terminal under the wire end (4-5, 11)"},
    {"Img_Rm", {220, 10, 3, 2}, Want::Dark, "right terminal under the wire ends (220-222, 10-11)"},
    {"Img_Rm", {7, 11, 15, 1}, Want::Dark, "left knob, x 7-21"},
    {"Img_Rm", {206, 11, 14, 1}, Want::Dark, "right knob, x 206-219"},
    {"Img_Rm", {62, 5, 1, 12}, Want::Brass, "bar, rows 5-16, second block"},
    {"Img_Rm", {120, 5, 1, 12}, Want::Brass, "bar, third block"},
    {"Img_Rm", {150, 5, 1, 12}, Want::Brass, "bar, fourth block"},
    {"Img_Rm", {190, 5, 1, 12}, Want::Brass, "bar, fifth block"},
    {"Img_Rm", {62, 2, 1, 2}, Want::Light, "ivory lid above the bar"},
    {"Img_Rm", {46, 5, 3, 12}, Want::Dark, "gap 1, x 46-48"},
    {"Img_Rm", {45, 5, 1, 12}, Want::Brass, "bar left of gap 1"},
    {"Img_Rm", {49, 5, 1, 12}, Want::Brass, "bar right of gap 1"},
    {"Img_Rm", {89, 5, 4, 12}, Want::Dark, "gap 2, x 89-92"},
    {"Img_Rm", {88, 5, 1, 12}, Want::Brass, "bar left of gap 2"},
    {"Img_Rm", {93, 5, 1, 12}, Want::Brass, "bar right of gap 2"},
    {"Img_Rm", {133, 5, 4, 12}, Want::Dark, "gap 3, x 133-136"},
    {"Img_Rm", {132, 5, 1, 12}, Want::Brass, "bar left of gap 3"},
    {"Img_Rm", {137, 5, 1, 12}, Want::Brass, "bar right of gap 3"},
    {"Img_Rm", {176, 5, 4, 12}, Want::Dark, "gap 4, x 176-179"},
    {"Img_Rm", {175, 5, 1, 12}, Want::Brass, "bar left of gap 4"},
    {"Img_Rm", {180, 5, 1, 12}, Want::Brass, "bar right of gap 4"},
    {"Img_Rm", {124, 82, 1, 13}, Want::SomeInk, "ohm sign's left column 124"},
    {"Img_Rm", {137, 82, 1, 13}, Want::SomeInk, "ohm sign's right column 137"},
    {"Img_Rm", {124, 82, 14, 1}, Want::SomeInk, "ohm sign's top row 82"},
    {"Img_Rm", {124, 94, 14, 1}, Want::SomeInk, "ohm sign's bottom row 94"},
    {"Img_Rm", {123, 78, 1, 20}, Want::NoInk, "nothing left of the ohm sign"},
    {"Img_Rm", {138, 78, 1, 20}, Want::NoInk, "nothing right of the ohm sign"},
    {"Img_Rm", {120, 81, 22, 1}, Want::NoInk, "nothing above the ohm sign"},
    {"Img_Rm", {120, 95, 22, 1}, Want::NoInk, "nothing below the ohm sign"},
    {"Img_Rm", {88, 72, 35, 32}, Want::NoInk, "clear ivory where the red value stands"},

    // Plug key.
    {"Img_kluch", {0, 2, 17, 14}, Want::Visible, "head, rows 2-15, full width"},
    {"Img_kluch", {4, 16, 9, 19}, Want::Visible, "shaft, columns 4-12"},
    {"Img_kluch", {5, 36, 7, 1}, Want::Visible, "shaft reaches row 36"},
    {"Img_kluch", {2, 18, 12, 12}, Want::Brass, "jaws, columns 2-13, rows 18-29"},
    {"Img_kluch", {0, 16, 2, 21}, Want::Clear, "nothing left of the jaws"},
    {"Img_kluch", {14, 16, 3, 21}, Want::Clear, "nothing right of the jaws"},
    {"Img_kluch", {2, 16, 2, 2}, Want::Clear, "left of the shaft above the jaws"},
    {"Img_kluch", {13, 16, 1, 2}, Want::Clear, "right of the shaft above the jaws"},
    {"Img_kluch", {2, 30, 2, 7}, Want::Clear, "left of the shaft below the jaws"},
    {"Img_kluch", {13, 30, 1, 7}, Want::Clear, "right of the shaft below the jaws"},

    // Battery.
    {"Img_akum", {13, 43, 1, 1}, Want::Brass, "left clamp under the wire end (13, 43)"},
    {"Img_akum", {152, 43, 2, 1}, Want::Brass, "right clamp under the wire end (152-153, 43)"},
    {"Img_akum", {23, 36, 6, 4}, Want::Silver, "silver negative post, top left"},
    {"Img_akum", {133, 36, 6, 4}, Want::Red, "red positive post, top right"},

    // Switch, off and on.
    {"Img_vk0", {50, 4, 1, 1}, Want::Fitting, "top terminal (50, 4)"},
    {"Img_vk0", {50, 97, 1, 1}, Want::Fitting, "bottom terminal (50, 97)"},
    {"Img_vk0", {1, 50, 1, 1}, Want::Fitting, "left terminal (1, 50)"},
    {"Img_vk0", {100, 50, 1, 1}, Want::Fitting, "right terminal (100, 50)"},
    {"Img_vk0", {6, 60, 10, 10}, Want::Metal, "plate"},
    {"Img_vk0", {40, 45, 20, 15}, Want::Red, "crimson button"},
    {"Img_vk0", {23, 48, 1, 4}, Want::Red, "button's left edge"},
    {"Img_vk0", {77, 48, 1, 4}, Want::Red, "button's right edge"},
    {"Img_vk0", {6, 7, 34, 12}, Want::SomeInk, "caption, top left"},
    {"Img_vk1", {50, 4, 1, 1}, Want::Fitting, "top terminal (50, 4)"},
    {"Img_vk1", {50, 97, 1, 1}, Want::Fitting, "bottom terminal (50, 97)"},
    {"Img_vk1", {1, 50, 1, 1}, Want::Fitting, "left terminal (1, 50)"},
    {"Img_vk1", {100, 50, 1, 1}, Want::Fitting, "right terminal (100, 50)"},
    {"Img_vk1", {6, 60, 10, 10}, Want::Metal, "plate"},
    {"Img_vk1", {40, 45, 20, 15}, Want::Green, "green button"},
    {"Img_vk1", {23, 48, 1, 4}, Want::Green, "button's left edge"},
    {"Img_vk1", {77, 48, 1, 4}, Want::Green, "button's right edge"},
    {"Img_vk1", {6, 7, 34, 12}, Want::SomeInk, "caption, top left"},

    // Ammeter: scale line, numbers, unit, dial, case, terminals.
    {"Img_amp", {24, 45, 201, 1}, Want::Dark, "scale line on y 45, x 24-224"},
    {"Img_amp", {23, 45, 1, 1}, Want::Light, "scale line starts at x 24"},
    {"Img_amp", {225, 45, 1, 1}, Want::Light, "scale line ends at x 224"},
    {"Img_amp", {24, 44, 201, 1}, Want::Light, "scale line one pixel high"},
    {"Img_amp", {120, 85, 1, 12}, Want::SomeInk, "letter A's left column 120"},
    {"Img_amp", {128, 85, 1, 12}, Want::SomeInk, "letter A's right column 128"},
    {"Img_amp", {120, 85, 9, 1}, Want::SomeInk, "letter A's top row 85"},
    {"Img_amp", {120, 96, 9, 1}, Want::SomeInk, "letter A's bottom row 96"},
    {"Img_amp", {119, 83, 1, 16}, Want::NoInk, "nothing left of the A"},
    {"Img_amp", {129, 83, 1, 16}, Want::NoInk, "nothing right of the A"},
    {"Img_amp", {118, 84, 13, 1}, Want::NoInk, "nothing above the A"},
    {"Img_amp", {118, 97, 13, 1}, Want::NoInk, "nothing below the A"},
    {"Img_amp", {30, 60, 80, 25}, Want::Light, "white dial where the needle swings"},
    {"Img_amp", {14, 102, 20, 30}, Want::Dark, "dark case under the dial"},
    {"Img_amp", {59, 139, 1, 1}, Want::Metal, "minus terminal ring, left"},
    {"Img_amp", {75, 139, 1, 1}, Want::Metal, "minus terminal ring, right"},
    {"Img_amp", {67, 131, 1, 1}, Want::Metal, "minus terminal ring, top"},
    {"Img_amp", {67, 147, 1, 1}, Want::Metal, "minus terminal ring, bottom"},
    {"Img_amp", {67, 139, 2, 2}, Want::Dark, "minus terminal's post hole at (67, 139)"},
    {"Img_amp", {175, 139, 1, 1}, Want::Metal, "plus terminal ring, left"},
    {"Img_amp", {191, 139, 1, 1}, Want::Metal, "plus terminal ring, right"},
    {"Img_amp", {183, 131, 1, 1}, Want::Metal, "plus terminal ring, top"},
    {"Img_amp", {183, 147, 1, 1}, Want::Metal, "plus terminal ring, bottom"},
    {"Img_amp", {182, 139, 2, 2}, Want::Dark, "plus terminal's post hole at (183, 139)"},
    {"Img_amp", {42, 134, 14, 12}, Want::SomeLight, "minus sign left of the minus terminal"},
    {"Img_amp", {80, 132, 10, 14}, Want::NoLight, "no sign right of the minus terminal"},
    {"Img_amp", {160, 132, 10, 14}, Want::NoLight, "no sign left of the plus terminal"},
    {"Img_amp", {194, 132, 14, 14}, Want::SomeLight, "plus sign right of the plus terminal"},
};

// The needle's rows: the visible columns of each band of rows.
struct NeedleBand {
    // Rows and columns are both inclusive at either end, so the band {9, 16, 3, 6} is 8 rows high
    // and 4 columns wide.
    int first_row;
    int last_row;
    int left;
    int right;
};
// The bands follow each other without a gap from row 0 to row 40, each one column wider than the
// band before, from 2 columns at the tip to all 10. Row 41, the base bar, has a row of its own in
// the test data.
const NeedleBand needle_bands[] = {
    {0, 7, 4, 5},   {8, 8, 4, 6},   {9, 16, 3, 6},  {17, 17, 3, 7},  {18, 24, 2, 7},
    {25, 25, 2, 8}, {26, 32, 1, 8}, {33, 33, 1, 9}, {34, 40, 0, 9},
};

// Where each task draws the picture a wire end meets, on the drawing surface.
struct Placed {
    // The size repeats the Size row of the same picture in the fixed checks. If a picture changes
    // its dimensions, both must change, or wire ends near its edge are matched to the wrong area.
    const char* picture;
    QPoint at;
    QSize size;
};

// Box, battery and meter move with the task's layout, while the switch stands at one position for
// every task. Only the switched-off picture is listed; the terminals of the switched-on one are
// covered by its fixed rows at the same coordinates.
std::vector<Placed> placed_pictures(int task)
{
    // Task numbers start at 1, and the callers here pass 1 to 3.
    const Task& layout = task_row(task);
    return {
        {"Img_Rm", layout.box, {228, 137}},
        {"Img_akum", layout.battery, {166, 146}},
        {"Img_vk0", switch_position, {103, 103}},
        {"Img_amp", layout.meter, {248, 159}},
    };
}

// A picture at twice the size as it looks at its own size: each block of 2 × 2
// pixels becomes one, the mean of its colours, where an undrawn pixel counts
// as the white it shows (as the painting of a sprite blends its edges toward
// white); a block undrawn throughout stays undrawn.
QImage seen_at_half_size(const QImage& twice)
{
    // Expects an ARGB32 image with even width and height: the halving drops an odd last row or
    // column, and the test for undrawn pixels reads the alpha channel.
    QImage seen(twice.width() / 2, twice.height() / 2, QImage::Format_ARGB32);
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            int sum[3] = {0, 0, 0};
            int undrawn = 0;
            // The four offsets pick the block for (x, y): pixel (3, 5) of the result is made from
            // columns 6-7 and rows 10-11.
            for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QRgb c = twice.pixel(2 * x + at.x(), 2 * y + at.y());
                // Alpha decides, not colour, so an opaque black pixel would enter the mean as
                // black instead of white.
                const bool shows_white = qAlpha(c) == 0;
                undrawn += shows_white ? 1 : 0;
                sum[0] += shows_white ? 255 : qRed(c);
                sum[1] += shows_white ? 255 : qGreen(c);
                sum[2] += shows_white ? 255 : qBlue(c);
            }
            // Adding 2 before dividing by 4 rounds to the nearest value. Three undrawn pixels and
            // one of value 4 give (765 + 4 + 2) / 4 = 192, a light grey that is no longer ink.
            // Only a fully undrawn block becomes 0, so Clear still recognises it; qRgb() makes
            // every other block opaque.
            seen.setPixel(x, y, undrawn == 4 ? 0 : qRgb((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4));
        }
    }
    return seen;
}

// Alpha is part of the text because background() ignores it: a transparent and an opaque black
// pixel would otherwise read the same in a failure message.
QString describe(QRgb c)
{
    return QStringLiteral("(%1,%2,%3,a%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

}  // namespace

// Lets a QVariant carry the enum, which the test table needs for its "want" column. It has to
// stand at global scope, outside the unnamed namespace, and before the first use of Want as a
// column type.
Q_DECLARE_METATYPE(Want)

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs the private slots as tests in the order they are declared. A slot whose name
    // ends in _data is not a test itself: it fills the table for the slot of the same name without
    // the ending, so the two names must be changed together.
    void picture_holds_what_the_bench_relies_on_data();
    void picture_holds_what_the_bench_relies_on();
    void built_in_picture_is_its_file_data();
    void built_in_picture_is_its_file();
    void window_pictures_share_the_built_in_pixels_data();
    void window_pictures_share_the_built_in_pixels();
    void writing_to_a_picture_leaves_the_built_in_one_data();
    void writing_to_a_picture_leaves_the_built_in_one();
    void picture_file_holds_the_pictures_as_drawn();
    void damaged_picture_file_holds_none_data();
    void damaged_picture_file_holds_none();

private:
    // Kept out of the slots, so that the test runner does not call it as a test. QVERIFY2,
    // QCOMPARE and QFAIL return only from the function they stand in, so a caller learns of a
    // failure through QTest::currentTestFailed().
    void check(const QString& picture, int scale, QRect area, Want want);
};

// Collects the fixed rows and then computes those that follow a pattern: the ammeter's ticks and
// numbers, the needle's bands and the wire ends of the three tasks. Every row is later checked at
// both scales.
void TestPictures::picture_holds_what_the_bench_relies_on_data()
{
    // Column names and types must match the QFETCH lines of the test, and the values streamed into
    // a row must come in this order.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<Want>("want");

    // The picture's name leads the row name, so the log shows at once which picture broke an
    // expectation.
    for (const Check& check : fixed_checks) {
        QTest::addRow("%s: %s", check.picture, check.what)
            << QString::fromLatin1(check.picture) << check.area << check.want;
    }

    // Ammeter scale: 41 one-pixel ticks, crisp, every 5 px from x 24.
    for (int k = 0; k <= 40; ++k) {
        // Tick 0 stands at x 24 and tick 40 at 24 + 200 = 224, the two ends of the scale line in
        // the fixed rows.
        const int x = 24 + 5 * k;
        // Every tenth tick is the longest, other even ones are middling and odd ones short.
        // Multiples of 10 are even too, so they must be asked for first: k = 20 reaches y 54, k =
        // 22 y 51 and k = 23 y 49.
        const int bottom = k % 10 == 0 ? 54 : k % 2 == 0 ? 51 : 49;
        // Counts the rows from 46 to the bottom inclusive, 9 for the longest tick and 4 for the
        // shortest. Row 45 is left out because the scale line fills it with dark pixels between
        // the ticks as well.
        const int length = bottom - 45;
        QTest::addRow("Img_amp: tick %d at x %d down to y %d", k, x, bottom)
            << QStringLiteral("Img_amp") << QRect(x, 46, 1, length) << Want::Dark;
        // Three light rows right below the tick pin its length: a tick of the next longer kind
        // would reach into them.
        QTest::addRow("Img_amp: tick %d ends at y %d", k, bottom)
            << QStringLiteral("Img_amp") << QRect(x, bottom + 1, 1, 3) << Want::Light;
        // Together with the row for the right-hand side this demands nearly white neighbours, so a
        // tick smeared over two columns fails even if its own column is dark enough.
        QTest::addRow("Img_amp: tick %d one pixel wide", k)
            << QStringLiteral("Img_amp") << QRect(x - 1, 46, 1, length) << Want::Light;
        QTest::addRow("Img_amp: tick %d one pixel wide, right", k)
            << QStringLiteral("Img_amp") << QRect(x + 1, 46, 1, length) << Want::Light;
    }
    // Numbers 0, 1, 2 on y 28-39 above the ticks at x 24, 124, 224.
    for (int i = 0; i < 3; ++i) {
        // The numbers belong to ticks 0, 20 and 40, at x 24, 124 and 224.
        const int x = 24 + 100 * i;
        // Thirteen columns centred on the tick, x - 6 to x + 6. Some ink on row 28 here and on row
        // 39 in the next check fixes the top and bottom of the digit without prescribing its
        // shape.
        QTest::addRow("Img_amp: number %d reaches y 28", i) << QStringLiteral("Img_amp") << QRect(x - 6, 28, 13, 1) << Want::SomeInk;
        QTest::addRow("Img_amp: number %d reaches y 39", i) << QStringLiteral("Img_amp") << QRect(x - 6, 39, 13, 1) << Want::SomeInk;
        // Rows 25 to 27 right above the digit must be free of ink; the window is two columns wider
        // on either side than the one for the digit itself.
        QTest::addRow("Img_amp: number %d no higher", i) << QStringLiteral("Img_amp") << QRect(x - 8, 25, 17, 3) << Want::NoInk;
        // Stops at row 43, before the scale line on row 45, whose pixels would count as ink.
        QTest::addRow("Img_amp: number %d no lower", i) << QStringLiteral("Img_amp") << QRect(x - 8, 40, 17, 4) << Want::NoInk;
        // Columns x - 10 to x - 7, next to the digit's thirteen. With the matching strip on the
        // right from x + 7, the digit has to stay within six pixels of its tick on both sides.
        QTest::addRow("Img_amp: number %d over its tick, left side", i) << QStringLiteral("Img_amp") << QRect(x - 10, 28, 4, 12) << Want::NoInk;
        QTest::addRow("Img_amp: number %d over its tick, right side", i) << QStringLiteral("Img_amp") << QRect(x + 7, 28, 4, 12) << Want::NoInk;
    }

    // Needle: the stepped wedge row by row, the pointer column, the base bar.
    for (const NeedleBand& band : needle_bands) {
        // Both rows are inclusive, hence the 1: rows 18-24 are 7 rows.
        const int rows = band.last_row - band.first_row + 1;
        QTest::addRow("Img_str: rows %d-%d cover columns %d-%d", band.first_row, band.last_row, band.left, band.right)
            << QStringLiteral("Img_str") << QRect(band.left, band.first_row, band.right - band.left + 1, rows) << Want::Visible;
        // A band that starts at column 0 has nothing on its left, and its area would have no
        // width. The same reasoning skips the right side when the band ends at column 9, the last
        // of the picture.
        if (band.left > 0) {
            QTest::addRow("Img_str: rows %d-%d clear left of column %d", band.first_row, band.last_row, band.left)
                << QStringLiteral("Img_str") << QRect(0, band.first_row, band.left, rows) << Want::Clear;
        }
        if (band.right < 9) {
            // From the column after the band to column 9: a band ending at column 5 leaves 6 to 9,
            // which is 9 - 5 = 4 columns.
            QTest::addRow("Img_str: rows %d-%d clear right of column %d", band.first_row, band.last_row, band.right)
                << QStringLiteral("Img_str") << QRect(band.right + 1, band.first_row, 9 - band.right, rows) << Want::Clear;
        }
    }
    // Column 4 lies inside every band, from the narrowest at 4-5 to the widest at 0-9, so the
    // pointer can run unbroken over rows 0 to 40.
    QTest::addRow("Img_str: pointer column 4 dark from tip to base")
        << QStringLiteral("Img_str") << QRect(4, 0, 1, 41) << Want::Dark;
    // Row 41 is the last row of the 42-pixel picture and is filled across all 10 columns. That is
    // why the Sprite row for this picture takes only the top 8 rows as its area: the lower corners
    // of the whole picture are not background.
    QTest::addRow("Img_str: grey base bar on row 41") << QStringLiteral("Img_str") << QRect(0, 41, 10, 1) << Want::Grey;

    // Every wire end of every task lands on the fitting of the picture it meets.
    for (int task = 1; task <= 3; ++task) {
        const Task& layout = task_row(task);
        // The stroke index is printed from 1 in the row name, while the container counts from 0.
        for (std::size_t s = 0; s < layout.wires.size(); ++s) {
            const Stroke& stroke = layout.wires[s];
            // Only the two ends of a stroke meet a picture's fitting; its corners in between are
            // not looked at. A stroke must hold at least one point for front() and back() to be
            // valid.
            for (const QPoint end : {stroke.front(), stroke.back()}) {
                for (const Placed& placed : placed_pictures(task)) {
                    // An end that lies in none of the pictures adds no row, so a wire that misses
                    // its picture completely is not reported by this loop.
                    if (QRect(placed.at, placed.size).contains(end)) {
                        // Surface coordinates become the picture's own: an end 4 right and 11
                        // below the box's corner is looked up as pixel (4, 11) of Img_Rm, whatever
                        // task the box is placed for.
                        const QPoint local = end - placed.at;
                        QTest::addRow("task %d stroke %d: end (%d,%d) on %s at (%d,%d)", task, static_cast<int>(s + 1),
                                      end.x(), end.y(), placed.picture, local.x(), local.y())
                            << QString::fromLatin1(placed.picture) << QRect(local, QSize(1, 1)) << Want::Fitting;
                    }
                }
            }
        }
    }
}

// Runs one row against the picture at its own size and then at twice the size.
void TestPictures::picture_holds_what_the_bench_relies_on()
{
    QFETCH(QString, picture);
    QFETCH(QRect, area);
    QFETCH(Want, want);

    check(picture, 1, area, want);
    // A failed macro inside check() ends only check(), so this question is what stops the row
    // before the second scale.
    if (QTest::currentTestFailed()) {
        return;
    }
    check(picture, 2, area, want);
    if (QTest::currentTestFailed()) {
        // The messages from check() do not mention the scale. Coming here means that scale 1 had
        // passed, so this line tells the reader which of the two pictures to look at.
        qWarning("in the picture at twice the size, %s@2x.png", qPrintable(picture));
    }
}

// Checks the picture at a scale. At scale 2 the kind of picture must hold for
// every pixel of the area at twice its coordinates; what the area shows must
// hold for the picture as seen at its own size.
void TestPictures::check(const QString& picture, int scale, QRect area, Want want)
{
    // Kept beside the converted image, because TrueColour asks for the depth the picture was
    // stored with.
    const QImage stored = load_picture(picture, scale);
    QVERIFY2(!stored.isNull(), qPrintable(picture + QStringLiteral(" is not compiled in")));
    // One common format for the pixel tests: after this an opaque picture reads with alpha 255
    // throughout, and every picture has 32 bits per pixel.
    QImage image = stored.convertToFormat(QImage::Format_ARGB32);

    if (want == Want::Size) {
        // Only the size of the area counts, not its position. A row of 340 × 81 demands 680 × 162
        // at scale 2.
        QCOMPARE(image.size(), area.size() * scale);
        return;
    }
    if (want == Want::Sprite || want == Want::Opaque || want == Want::TrueColour) {
        // These kinds look at the stored pixels, so the area is enlarged instead of the picture
        // being reduced: 10 × 8 at (0, 0) becomes 20 × 16, with its far corner at (19, 15).
        area = QRect(area.topLeft() * scale, area.size() * scale);
    } else if (scale == 2) {
        // The reduced picture has the coordinates of scale 1, so the area of the row is used as it
        // is, and the same thresholds apply at both scales.
        image = seen_at_half_size(image);
    }
    // Guards the pixel reads below, since QImage::pixel() has no valid result outside the image. A
    // mistyped coordinate in the table shows up here as a message of its own.
    QVERIFY2(image.rect().contains(area), "the area lies outside the picture");

    // QRect's right and bottom are the last column and row inside it, so all four points are
    // pixels of the area.
    const std::vector<QPoint> corners{area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
    // First switch: the kinds that judge stored pixels finish here with a return. Everything else
    // passes through the default to the second switch.
    switch (want) {
    case Want::Sprite: {
        // Compiled in as it is shown: the background already transparent.
        for (const QPoint corner : corners) {
            // This test accepts opaque black as well, which is why the alpha is compared on the
            // next line.
            QVERIFY2(background(image.pixel(corner)), qPrintable(describe(image.pixel(corner))));
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        }
        // Anything drawn is a few units above black, so it never vanishes.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // One low channel is enough to fail: (4,4,4) passes, (3,200,200) does not. Drawn
                // colours must therefore have at least 4 in red, green and blue alike.
                if (!background(c) && (qRed(c) < 4 || qGreen(c) < 4 || qBlue(c) < 4)) {
                    QFAIL(qPrintable(QStringLiteral("(%1,%2) is nearly background: %3").arg(x).arg(y).arg(describe(c))));
                }
            }
        }
        return;
    }
    case Want::Opaque:
        // Opacity alone would let a black corner through, as it has alpha 255; the corners must
        // differ from the sprites' background colour too.
        for (const QPoint corner : corners) {
            QVERIFY2(!background(image.pixel(corner)), "an opaque picture's corner would read as background");
        }
        // Covers the whole picture, while the corners above come from the area of the row.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 255) {
                    QFAIL(qPrintable(QStringLiteral("(%1,%2) is not opaque").arg(x).arg(y)));
                }
            }
        }
        return;
    case Want::TrueColour: {
        // Asks the stored picture, because the converted one has 32 bits per pixel whatever it was
        // made from.
        QVERIFY(stored.depth() >= 24);
        bool coloured = false;
        // One coloured pixel is enough, and the flag in both loop conditions ends the search as
        // soon as it is found.
        for (int y = 0; y < image.height() && !coloured; ++y) {
            for (int x = 0; x < image.width() && !coloured; ++x) {
                // Fully transparent pixels are passed over, since a colour hidden in them is not
                // seen. The tolerance of 40 keeps slightly tinted greys from counting as colour.
                coloured = qAlpha(image.pixel(x, y)) > 0 && !colourless(image.pixel(x, y), 40);
            }
        }
        QVERIFY2(coloured, "the icon has no colour");
        return;
    }
    default:
        break;
    }

    // Predicates that every pixel of the area must meet, or at least one / none.
    auto every = [&](auto&& ok, const char* what) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!ok(image.pixel(x, y))) {
                    QFAIL(qPrintable(QStringLiteral("(%1,%2) %3: %4").arg(x).arg(y).arg(QString::fromLatin1(what)).arg(describe(image.pixel(x, y)))));
                }
            }
        }
    };
    // Holds no QtTest macro, because those return without a value and this lambda has to return
    // the number. The cases below decide whether zero is right or wrong.
    auto count = [&](auto&& ok) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += ok(image.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    };

    switch (want) {
    case Want::GreyScale:
        // A tolerance of 0 demands three equal channels.
        every([](QRgb c) { return colourless(c, 0); }, "is not grey");
        break;
    case Want::Clear:
        every(background, "is not background");
        break;
    case Want::Visible:
        every([](QRgb c) { return !background(c); }, "is background");
        break;
    case Want::Ink:
        every(ink, "is not a dark stroke");
        break;
    case Want::Dark:
        // Stricter than ink(), which allows a luminance up to 128: a grey of 120 is ink but not
        // dark.
        every([](QRgb c) { return !background(c) && luminance(c) < 100; }, "is not dark");
        break;
    case Want::Light:
        every(light, "is not white");
        break;
    case Want::SomeInk:
        QVERIFY2(count(ink) > 0, "no dark stroke in the area");
        break;
    case Want::NoInk:
        // Compared with QCOMPARE so that a failure shows how many ink pixels were found.
        QCOMPARE(count(ink), 0);
        break;
    case Want::SomeLight:
        // The limit of 180 is lower than the 225 of light(), so a pale grey of 190 counts as part
        // of a sign here. NoLight uses the same limit, which makes the two exact opposites for the
        // same area.
        QVERIFY2(count([](QRgb c) { return luminance(c) > 180; }) > 0, "nothing light in the area");
        break;
    case Want::NoLight:
        QCOMPARE(count([](QRgb c) { return luminance(c) > 180; }), 0);
        break;
    case Want::SomeBlue:
        // Blue is measured against red alone, so green may be high as well: (0,150,200) counts as
        // blue.
        QVERIFY2(count([](QRgb c) { return !background(c) && qBlue(c) > qRed(c) + 80; }) > 0, "nothing blue");
        break;
    case Want::Brass:
        // Red must lead, with blue well behind: (200,160,80) passes with a difference of 120. A
        // grey fails, because its red and blue are equal.
        every([](QRgb c) { return qRed(c) > 90 && qRed(c) - qBlue(c) > 60 && qRed(c) >= qGreen(c); }, "is not brass");
        break;
    case Want::Silver:
        // No separate test for background is needed, since its luminance of 0 is below the limit.
        every([](QRgb c) { return luminance(c) > 150 && colourless(c, 20); }, "is not silver");
        break;
    case Want::Metal:
        // Open to both sides: black plastic falls under 110 and plain white above 240. Compared
        // with Silver it accepts darker metal and a slightly stronger tint, 25 instead of 20.
        every([](QRgb c) { return luminance(c) > 110 && luminance(c) < 240 && colourless(c, 25); }, "is not metal");
        break;
    case Want::Red:
        // The channels are ints, so the comparisons hold for dark pixels as well: (80,10,10) is
        // red, since 80 > 10 + 70 fails but (81,10,10) meets both margins.
        every([](QRgb c) { return qRed(c) > qGreen(c) + 70 && qRed(c) > qBlue(c) + 60; }, "is not red");
        break;
    case Want::Green:
        // The margin over blue is half of that over red, so a green leaning toward blue still
        // passes: (40,140,100) does.
        every([](QRgb c) { return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 30; }, "is not green");
        break;
    case Want::Grey:
        // The luminance must lie between 90 and 210, which keeps the base bar apart from both a
        // black stroke and a white margin.
        every([](QRgb c) { return !background(c) && luminance(c) > 90 && luminance(c) < 210 && colourless(c, 15); },
              "is not middle grey");
        break;
    case Want::Fitting:
        // At scale 2 the wire end is judged by the mean of its block. Three pixels of grey 100 and
        // one undrawn give (300 + 255 + 2) / 4 = 139 and pass; one such pixel and three undrawn
        // give 216, just over the limit, and fail.
        every([](QRgb c) { return !background(c) && luminance(c) < 215; }, "is not on the equipment");
        break;
    default:
        // Reached by a Want that has no case in either switch, so a new value cannot pass without
        // being checked.
        QFAIL("unhandled expectation");
    }
}

// Every built-in picture at both scales against its PNG file, read as the
// program once read its pictures at start-up: decoded, a sprite's pure black
// made transparent, and handed to a pixmap; nothing may differ.
void TestPictures::built_in_picture_is_its_file_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("sprite");

    // The build supplies both lists as string literals with commas between the names. The names
    // are used as they come out of the split, so a space after a comma would become part of a
    // name.
    const QStringList sprites = QStringLiteral(AMMETER_SPRITES).split(QLatin1Char(','));
    const QStringList plain = QStringLiteral(AMMETER_PLAIN_PICTURES).split(QLatin1Char(','));
    // Each name gets a row for both scales, so a name in the lists needs two PNG files.
    for (const int scale : {1, 2}) {
        for (const QString& name : sprites + plain) {
            // Membership in the sprite list decides whether black is made transparent before the
            // comparison; a picture put in the wrong list is compared with the wrong expectation.
            QTest::addRow("%s at scale %d", qPrintable(name), scale) << name << scale << sprites.contains(name);
        }
    }
}

void TestPictures::built_in_picture_is_its_file()
{
    QFETCH(QString, picture);
    QFETCH(int, scale);
    QFETCH(bool, sprite);

    const QString file = QStringLiteral(AMMETER_ASSETS_DIR "/%1%2.png")
                             .arg(picture, scale == 2 ? QStringLiteral("@2x") : QString());
    const QImage decoded(file);
    QVERIFY2(!decoded.isNull(), qPrintable(file + QStringLiteral(" cannot be read")));
    // The way through a pixmap and back gives the expected image the format the platform's pixmaps
    // use, and the compiled-in picture must have that very format, so that it can be shown without
    // conversion.
    const QImage expected = QPixmap::fromImage(sprite ? sprite_from(decoded) : decoded).toImage();

    const QImage built_in = load_picture(picture, scale);
    QVERIFY2(!built_in.isNull(), qPrintable(picture + QStringLiteral(" is not compiled in")));
    // Format and size come first because the row comparison depends on them: it reads the same
    // number of bytes from both images.
    QCOMPARE(built_in.format(), expected.format());
    QCOMPARE(built_in.size(), expected.size());
    QCOMPARE(built_in.devicePixelRatio(), qreal(scale));
    for (int y = 0; y < expected.height(); ++y) {
        // Compared row by row, since two images of equal width may still have different strides.
        // Only the width times 4 bytes of 32-bit pixels is read, so padding at the end of a row
        // plays no part.
        if (std::memcmp(built_in.constScanLine(y), expected.constScanLine(y), std::size_t(expected.width()) * 4) != 0) {
            QFAIL(qPrintable(QStringLiteral("row %1 differs from the file").arg(y)));
        }
    }
}

void TestPictures::window_pictures_share_the_built_in_pixels_data()
{
    // These two rows also serve the test about writing to a picture, whose data function calls
    // this one; a column added here must suit both.
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
}

// The window's pixmaps are the compiled-in pixels themselves, neither decoded
// nor copied, and take the same room in the window at either scale.
void TestPictures::window_pictures_share_the_built_in_pixels()
{
    QFETCH(int, scale);

    // Has to outlive the table below, which holds pointers to its members.
    const Pictures pictures(scale);
    QCOMPARE(pictures.scale, scale);
    // Pairs each pixmap with the built-in name it must come from. A pixmap newly added to Pictures
    // is tested only once it is listed here.
    const std::pair<const QPixmap*, const char*> members[] = {
        {&pictures.title_lettering, "Image1"},   {&pictures.ammeter_photo, "Image2"},   {&pictures.box, "Img_Rm"},
        {&pictures.plug, "Img_kluch"}, {&pictures.battery, "Img_akum"}, {&pictures.switch_off, "Img_vk0"},
        {&pictures.switch_on, "Img_vk1"}, {&pictures.ammeter, "Img_amp"},
        {&pictures.schematic(task_row(1)), "Img_sh1"}, {&pictures.schematic(task_row(2)), "Img_sh2"},
        {&pictures.schematic(task_row(3)), "Img_sh3"}, {&pictures.needle, "Img_str"},
        {&pictures.icon, "icon48"},
    };
    for (const auto& [pixmap, name] : members) {
        const QString picture = QString::fromLatin1(name);
        const QImage built_in = load_picture(picture, scale);
        QVERIFY2(!pixmap->isNull(), name);
        QCOMPARE(pixmap->devicePixelRatio(), qreal(scale));
        // The size divided by the pixel ratio must equal the size of the picture at scale 1: 680 ×
        // 162 at ratio 2 is 340 × 81.
        QCOMPARE(device_independent_size(*pixmap).toSize(), load_picture(picture, 1).size());
        // Compares addresses, not contents, so an equal copy fails. constBits() is needed for
        // that, because bits() may detach the image and return the address of a fresh copy.
        QVERIFY2(pixmap->toImage().constBits() == built_in.constBits(),
                 qPrintable(picture + QStringLiteral(" was copied")));
    }
}

void TestPictures::writing_to_a_picture_leaves_the_built_in_one_data()
{
    window_pictures_share_the_built_in_pixels_data();
}

// The compiled-in pixels are read-only: whoever paints on a picture paints on
// a copy of it, and the next one loaded is as built.
void TestPictures::writing_to_a_picture_leaves_the_built_in_one()
{
    QFETCH(int, scale);

    QImage image = load_picture(QStringLiteral("Img_Rm"), scale);
    // A deep copy taken before the painting. It shares no memory with the compiled-in pixels, so
    // it would keep the old picture even if the writes below went through to them.
    const QImage built = image.copy();
    // Two ways of writing, a fill of the whole image and a single pixel; the picture loaded
    // afterwards must show neither.
    image.fill(Qt::red);
    image.setPixel(0, 0, qRgb(0, 255, 0));
    QCOMPARE(load_picture(QStringLiteral("Img_Rm"), scale), built);

    const Pictures pictures(scale);
    // Shares its pixels with the window's picture until something paints on it, which is the
    // moment under test.
    QPixmap pixmap = pictures.ammeter;
    // The painter is a temporary and ends with this statement, so the painting is finished before
    // the pixmap is read. The rectangle is in the picture's own units and covers 40 × 40 pixels at
    // scale 2.
    QPainter(&pixmap).fillRect(QRect(0, 0, 20, 20), Qt::red);
    // Shows that the paint really arrived in the copy; without this the next comparison would also
    // hold if nothing had been drawn.
    QVERIFY(pixmap.toImage() != pictures.ammeter.toImage());
    QCOMPARE(pictures.ammeter.toImage(), load_picture(QStringLiteral("Img_amp"), scale));
}

// A set written into a file of its own (as the web build keeps the pictures
// at twice the size) reads back as the compiled-in set: the same names,
// sizes, kinds and pixels, each picture's pixels where a 32-bit word may be read.
void TestPictures::picture_file_holds_the_pictures_as_drawn()
{
    // The set at twice the size is both the source of the file and the expectation it is compared
    // with.
    const BuiltInPictureSet& set = built_in_pictures_2x();
    std::vector<NamedPicture> written;
    for (std::size_t i = 0; i < set.count; ++i) {
        written.push_back({set.pictures[i].name, load_picture(QLatin1String(set.pictures[i].name), 2)});
    }
    const QByteArray data = picture_file(written);
    // The entries that are read point into the file's bytes instead of owning pixels, as the
    // offset computed below shows, so data must stay alive and unchanged while they are used.
    const std::vector<BuiltInPicture> read = pictures_in_file(data);
    // Also guards the loop, which uses one index for both sets and thereby demands the same order
    // of pictures.
    QCOMPARE(read.size(), set.count);
    for (std::size_t i = 0; i < set.count; ++i) {
        const BuiltInPicture& expected = set.pictures[i];
        // Wrapped in byte arrays so that the text of the names is compared, not the addresses of
        // two strings.
        QCOMPARE(QByteArray(read[i].name), QByteArray(expected.name));
        QCOMPARE(read[i].width, expected.width);
        QCOMPARE(read[i].height, expected.height);
        QCOMPARE(read[i].has_alpha, expected.has_alpha);
        // The distance from the start of the file must be a multiple of 4, the size of one pixel
        // word.
        QCOMPARE((read[i].pixels - data.constData()) % 4, 0);
        // Reads the pixels as one block, rows following each other without padding. The cast comes
        // first so that the product is computed as std::size_t.
        QVERIFY2(std::memcmp(read[i].pixels, expected.pixels, std::size_t(expected.width) * expected.height * 4) == 0,
                 expected.name);
    }
}

// Starts from a good file with two pictures and spoils one thing in each row, mostly in the second
// entry, so that the first stays intact and a reader that kept it would be caught.
void TestPictures::damaged_picture_file_holds_none_data()
{
    QTest::addColumn<QByteArray>("data");

    // One opaque picture and one sprite, so both kinds occur in the file.
    const QImage opaque = load_picture(QStringLiteral("Img_Rm"), 1);
    const QImage sprite = load_picture(QStringLiteral("Img_str"), 1);
    const QByteArray whole = picture_file({{"Img_Rm", opaque}, {"Img_str", sprite}});
    // The undamaged file must read as two pictures; otherwise the rows below could be refused for
    // a reason that has nothing to do with their damage.
    QVERIFY(pictures_in_file(whole).size() == 2);
    // Where the words of the second picture's entry lie (after the 16-byte
    // header, 48 bytes an entry: the name's 32, then width, height, kind, offset).
    const int second = 16 + 48;
    // Overwrites four bytes at the given offset, low byte first, in a copy; the whole file stays
    // as it was for the next row. In the second entry, which starts at byte 64, the width is at
    // 96, the height at 100, the kind at 104 and the offset at 108.
    auto with_word = [&whole](int at, quint32 word) {
        QByteArray data = whole;
        qToLittleEndian(word, data.data() + at);
        return data;
    };
    QByteArray unnamed = whole;
    // Fills all 32 bytes of the name, leaving no room for the zero that ends it. The replacement
    // has the same length, so everything behind it keeps its place.
    unnamed.replace(second, 32, QByteArray(32, 'x'));

    QTest::newRow("empty") << QByteArray();
    // Only the first 8 bytes are exchanged, for the PNG signature. Length, count and entries
    // remain right, so the refusal has to come from the start of the file.
    QTest::newRow("another kind of file") << QByteArray("\x89PNG\r\n\x1a\n").append(whole.mid(8));
    // One missing byte is enough, since the last picture then reaches past the end.
    QTest::newRow("cut short in the last picture") << whole.left(whole.size() - 1);
    // Leaves 84 bytes, which ends the file inside the name of the second entry while the header
    // still counts two.
    QTest::newRow("cut short in the entries") << whole.left(second + 20);
    // The count is at byte 8. A thousand entries would need 16 + 48 × 1000 = 48016 bytes before
    // the first pixel.
    QTest::newRow("more pictures counted than entries") << with_word(8, 1000);
    // Rounded down to a multiple of 64, so the offset is aligned and only the end of the file can
    // be the reason. Fewer than 64 bytes follow it, while the needle needs 10 × 42 × 4 = 1680.
    QTest::newRow("a picture beyond the end") << with_word(second + 44, quint32(whole.size()) / 64 * 64);
    // Offset 4100 lies well within the file, as the first picture alone takes 228 × 137 × 4 =
    // 124944 bytes. It is even a multiple of 4, so the alignment asked of a file is coarser than
    // one pixel word.
    QTest::newRow("a picture not aligned") << with_word(second + 44, 4096 + 4);
    // At a height of 42 this width asks for 100000 × 42 × 4 = 16800000 bytes, far more than the
    // file holds.
    QTest::newRow("a picture too wide for the file") << with_word(second + 32, 100000);
    QTest::newRow("a kind other than opaque or transparent") << with_word(second + 40, 2);
    QTest::newRow("a name without its end") << unnamed;
}

// A file that is not whole is refused entirely: the program then draws the
// normal pictures, never a picture read from beyond the file.
void TestPictures::damaged_picture_file_holds_none()
{
    QFETCH(QByteArray, data);
    // Zero is demanded, not merely fewer than two: the intact first picture must be dropped along
    // with the damaged one. The cast gives both sides the same type, as QCOMPARE requires.
    QCOMPARE(pictures_in_file(data).size(), std::size_t(0));
}

// Supplies main() with the application object, which has to exist before a QPixmap can be made.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
