// The build's picture converter: decodes PNG files and writes their pixels, in
// the form the program draws from, as a C++ source of uncompressed data, so
// the program neither decodes nor converts a picture at run time.
//
//   picture_pixels OUTPUT.cpp TABLE MEMORY KIND NAME FILE.png [KIND NAME FILE.png ...]
//
// TABLE names the BuiltInPictureSet the source defines
// (display/built_in_pictures.h). MEMORY is "read-only" or "writable": the
// program can give a picture in writable memory a device pixel ratio without
// copying it, which the pictures at twice the size need (display/pictures.cpp).
// KIND is "sprite" (pure black becomes transparent) or "plain". Pixels are
// written as 32-bit words in little-endian byte order, row after row with no
// padding.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstdio>
#include <vector>

#include "display/picture_form.h"

namespace {

struct Entry {
    QByteArray name;
    QImage pixels;
};

bool is_identifier(const QByteArray& name)
{
    if (name.isEmpty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

void append_pixels(QByteArray& out, const QImage& image)
{
    static const char hex[] = "0123456789abcdef";
    int in_line = 0;
    out += "\"";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned byte = (p >> shift) & 0xffu;
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 0xfu];
            }
            if (++in_line == 16) {
                out += "\"\n\"";
                in_line = 0;
            }
        }
    }
    out += "\"";
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr,
                     "usage: picture_pixels OUTPUT.cpp TABLE read-only|writable [sprite|plain NAME FILE.png]...\n");
        return 2;
    }
    const QByteArray table = argv[2];
    if (!is_identifier(table)) {
        std::fprintf(stderr, "picture_pixels: %s is not a C++ name\n", argv[2]);
        return 2;
    }
    const QByteArray memory = argv[3];
    if (memory != "read-only" && memory != "writable") {
        std::fprintf(stderr, "picture_pixels: unknown memory %s (read-only or writable)\n", argv[3]);
        return 2;
    }

    std::vector<Entry> entries;
    for (int i = 4; i < argc; i += 3) {
        const QByteArray kind = argv[i];
        const QByteArray name = argv[i + 1];
        const QString file = QFile::decodeName(argv[i + 2]);
        if (kind != "sprite" && kind != "plain") {
            std::fprintf(stderr, "picture_pixels: unknown kind %s (sprite or plain)\n", kind.constData());
            return 2;
        }
        if (!is_identifier(name)) {
            std::fprintf(stderr, "picture_pixels: %s is not a C++ name\n", name.constData());
            return 2;
        }
        QImageReader reader(file, "png");
        const QImage decoded = reader.read();
        if (decoded.isNull()) {
            std::fprintf(stderr, "picture_pixels: cannot read %s: %s\n", argv[i + 2],
                         qPrintable(reader.errorString()));
            return 1;
        }
        entries.push_back({name, drawn_form(decoded, kind == "sprite" ? PictureKind::Sprite : PictureKind::Plain)});
    }

    QByteArray out;
    out += "// Made at build time by picture_pixels from the PNG files of assets/; do not\n"
           "// edit. The pixels are 32-bit words in little-endian order, row after row.\n"
           "#include \"display/built_in_pictures.h\"\n\nnamespace {\n\n";
    for (const Entry& entry : entries) {
        out += QByteArray("alignas(64) ") + (memory == "writable" ? "" : "const ") + "char pixels_" + entry.name +
               "[] =\n";
        append_pixels(out, entry.pixels);
        out += ";\n\n";
    }
    out += "const BuiltInPicture table[] = {\n";
    for (const Entry& entry : entries) {
        const bool alpha = entry.pixels.format() == QImage::Format_ARGB32_Premultiplied;
        out += "    {\"" + entry.name + "\", " + QByteArray::number(entry.pixels.width()) + ", " +
               QByteArray::number(entry.pixels.height()) + ", " + (alpha ? "true" : "false") + ", pixels_" + entry.name +
               "},\n";
    }
    out += "};\n\n}  // namespace\n\nconst BuiltInPictureSet " + table + "{table, " +
           QByteArray::number(static_cast<qsizetype>(entries.size())) + "};\n";

    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "picture_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
