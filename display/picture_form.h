#pragma once
// The form in which the program draws a picture of assets/, made from the
// decoded PNG file. The build's picture converter turns every PNG into this
// form once, and the tests use the same rule to check the built-in pictures
// against the files they come from.

#include <QImage>

enum class PictureKind {
    Sprite,  // pure black (#000000) is left undrawn
    Plain,   // drawn as stored: opaque, or with the file's own transparency
};

// A sprite's pure-black pixels made fully transparent; every other pixel kept.
// Premultiplied, the form the painter draws from without converting again.
QImage sprite_from(const QImage& stored);

// The form a decoded picture is drawn from: a sprite as sprite_from() makes it;
// a plain picture with transparency premultiplied, one without as RGB32.
QImage drawn_form(const QImage& decoded, PictureKind kind);
