#pragma once
// A set of pictures in a file of its own, in the form they are drawn from
// (display/picture_form.h), so that the program takes them as they lie in
// memory, without decoding. The build's picture converter writes such a file
// where a build keeps a set out of the program; the program reads it back.
//
// The layout, every number a 32-bit little-endian word:
//   the signature (8 bytes), the count of pictures, a zero word;
//   for each picture: its name (32 bytes, padded with zeros), width, height,
//   1 if it has transparency (premultiplied ARGB32) or 0 (RGB32), and where
//   its pixels begin, counted from the file's start;
//   the pixels, each picture's at a multiple of 64 bytes, row after row.

#include <QByteArray>
#include <QImage>
#include <vector>

#include "display/built_in_pictures.h"

struct NamedPicture {
    QByteArray name;  // at most 31 bytes
    QImage pixels;    // in the form it is drawn from
};

// A picture's pixels as the program keeps them: 32-bit words in little-endian
// order, row after row with no padding.
QByteArray little_endian_pixels(const QImage& image);

// The contents of the file holding pictures, in the order given.
QByteArray picture_file(const std::vector<NamedPicture>& pictures);

// The pictures of a file's contents, their names and pixels pointing into
// data, which must outlive them; none where data is not a whole picture file
// (another kind of file, cut short, a picture lying outside it).
std::vector<BuiltInPicture> pictures_in_file(const QByteArray& data);
