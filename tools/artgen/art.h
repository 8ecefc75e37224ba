#pragma once
// Every picture the generator paints, one function each, at its final size
// times the scale (1, or 2 for screens with a device pixel ratio of 2).

#include <QImage>

// The bench.
QImage paint_resistance_box(int scale);     // Img_Rm, opaque
QImage paint_plug_key(int scale);           // Img_kluch, sprite
QImage paint_battery(int scale);            // Img_akum, sprite
QImage paint_switch(bool on, int scale);    // Img_vk0 / Img_vk1, opaque
QImage paint_ammeter(int scale);            // Img_amp, opaque
QImage paint_needle(int scale);             // Img_str, sprite
QImage paint_schematic(int task, int scale);  // Img_sh1 … Img_sh3, sprites

// The title and procedure screens, and the window icon.
QImage paint_title(int scale);        // Image1, sprite
QImage paint_photograph(int scale);   // Image2, opaque
QImage paint_icon(int size);          // icon48 (and at 96 its 2x), icon128, icon256
