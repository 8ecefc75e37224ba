#pragma once
// The built-in pictures. The build compiles them in already decoded, in the
// form they are drawn from (display/built_in_pictures.h): sprites have their
// pure-black pixels (#000000) transparent, so that neither a picture control
// nor a copy onto a drawing surface ever draws them. The pictures are wrapped
// where they lie in the program, neither decoded nor copied.
//
// Every picture also exists painted at twice the size, for screens with a
// device pixel ratio of 2; those carry that ratio, so they take the same room
// in the window's logical pixels and are drawn onto the screen one to one.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>

#include "bench/tasks.h"
#include "display/picture_form.h"

// The scale of the pictures for a screen: 2 from a device pixel ratio of 1.5
// up, 1 below. A run uses only the pictures of its scale.
int picture_scale(qreal device_pixel_ratio);

// A compiled-in picture by its name ("Img_Rm", "Image1", ...) at scale 1 or 2,
// in the form it is drawn from, with the scale as its device pixel ratio; a
// null image if there is no such picture. Writing to the image copies it
// first: the compiled-in pixels never change.
QImage load_picture(const QString& name, int scale = 1);

struct Pictures {
    explicit Pictures(int scale = 1);

    int scale;  // of every picture below, and of the drawing surfaces they are copied onto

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
    QPixmap Img_str;    // the needle, sprite

    QPixmap icon;  // the window icon, 48 × 48

    // A task's schematic (Img_sh1 … for tasks 1 …; also Image3 … on the
    // procedure screen), sprites.
    const QPixmap& schematic(const Task& task) const;

private:
    std::array<QPixmap, task_table.size()> schematics_;
};
