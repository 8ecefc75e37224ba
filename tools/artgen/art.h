#pragma once
// Every picture the generator paints, one function each, at its final size.

#include <QImage>

// The bench.
QImage paint_resistance_box();     // Img_Rm, opaque
QImage paint_plug_key();           // Img_kluch, sprite
QImage paint_battery();            // Img_akum, sprite
QImage paint_switch(bool on);      // Img_vk0 / Img_vk1, opaque
QImage paint_ammeter();            // Img_amp, opaque
QImage paint_needle();             // Img_str, sprite
QImage paint_schematic(int task);  // Img_sh1 … Img_sh3, sprites

// The title and procedure screens, and the window icon.
QImage paint_title();           // Image1, sprite
QImage paint_photograph();      // Image2, opaque
QImage paint_icon(int size);    // icon48, icon128, icon256
