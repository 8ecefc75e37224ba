#pragma once
// The pictures of assets/ as the build compiles them in: already decoded, in
// the form the painter draws from (display/picture_form.h), uncompressed. The
// build's picture converter (tools/picture-pixels) writes one set for the
// pictures as drawn on a normal screen and one with every picture painted at
// twice the size for screens of device pixel ratio 2; the two sets lie apart,
// so a run that uses one never touches the other. A build may keep the second
// set out of the program, in a file of its own (display/picture_file.h) that
// is there only where a screen needs it: its set is then read from that file
// when first asked for, and is empty where the file is missing or damaged.

#include <cstddef>

struct BuiltInPicture {
    const char* name;    // the PNG file's name without ".png" (and without "@2x")
    int width;           // in pixels of the picture itself
    int height;
    bool has_alpha;      // premultiplied ARGB32 if true, RGB32 (opaque) if not
    const char* pixels;  // width × height 32-bit words, little-endian, row after row
};

struct BuiltInPictureSet {
    const BuiltInPicture* pictures;
    std::size_t count;
};

const BuiltInPictureSet& built_in_pictures_1x();
const BuiltInPictureSet& built_in_pictures_2x();
