#pragma once
// The built-in pictures. Sprites have their pure-black pixels (#000000) turned
// transparent once, at load time, so that neither a picture control nor a copy
// onto a drawing surface ever draws them.

#include <QImage>
#include <QPixmap>
#include <QString>

// Loads a compiled-in picture by its name ("Img_Rm", "Image1", ...), as stored.
QImage load_picture(const QString& name);

// A sprite's pure-black pixels made fully transparent; every other pixel kept.
QImage sprite_from(const QImage& stored);

struct Pictures {
    Pictures();

    // Title and procedure screens.
    QPixmap Image1;  // title lettering, sprite
    QPixmap Image2;  // photograph of a panel ammeter, opaque

    // The bench.
    QPixmap Img_Rm;     // resistance box, opaque
    QPixmap Img_kluch;  // plug key, sprite
    QPixmap Img_akum;   // battery, sprite
    QPixmap Img_vk0;    // switch off, opaque
    QPixmap Img_vk1;    // switch on, opaque
    QPixmap Img_amp;    // ammeter, opaque
    QPixmap Img_sh1;    // schematics of tasks 1 to 3, sprites (also Image3 … Image5)
    QPixmap Img_sh2;
    QPixmap Img_sh3;
    QPixmap Img_str;    // the needle, sprite

    QPixmap icon;  // the window icon, 48 × 48
};
