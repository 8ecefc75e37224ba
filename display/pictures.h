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

// A compiled-in picture by its file name ("Img_Rm", "Image1", ...) at scale 1
// or 2, in the form it is drawn from, with the scale as its device pixel
// ratio; a null image if there is no such picture. Writing to the image copies it
// first: the compiled-in pixels never change.
QImage load_picture(const QString& name, int scale = 1);

struct Pictures {
    // At scale 2 where the pictures exist at twice the size, else at scale 1.
    explicit Pictures(int scale = 1);

    int scale;  // of every picture below, and of the drawing surfaces they are copied onto

    // Title and procedure screens.
    QPixmap title_lettering;  // sprite
    QPixmap ammeter_photo;    // photograph of a panel ammeter, opaque

    // The bench.
    QPixmap box;         // the resistance box, opaque
    QPixmap plug;        // a key's plug, sprite
    QPixmap battery;     // sprite
    QPixmap switch_off;  // opaque
    QPixmap switch_on;   // opaque
    QPixmap ammeter;     // opaque
    QPixmap needle;      // sprite

    QPixmap icon;  // the window icon, 48 × 48

    // A task's schematic, shown beside the bench and on the procedure
    // screen (the file Img_sh1 … for tasks 1 …), sprites.
    const QPixmap& schematic(const Task& task) const;

private:
    std::array<QPixmap, task_table.size()> schematics_;
};
