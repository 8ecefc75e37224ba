// The build's picture converter: decodes PNG files and writes their pixels, in
// the form the program draws from, as a C++ source of uncompressed data, so
// the program neither decodes nor converts a picture at run time; or, for a
// set the program reads from a file of its own, as that file.
//
//   picture_pixels OUTPUT.cpp TABLE KIND NAME FILE.png [KIND NAME FILE.png ...]
//   picture_pixels --file OUTPUT KIND NAME FILE.png [KIND NAME FILE.png ...]
//
// TABLE names the function returning the BuiltInPictureSet the source
// defines (display/built_in_pictures.h). KIND is "sprite" (pure black becomes
// transparent) or "plain". All pictures lie in one array, one after the other
// in the order given, each at a multiple of 64 bytes; a picture's pixels are
// 32-bit words in little-endian byte order, row after row with no padding.
// The file's layout is display/picture_file.h's.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstdio>
#include <vector>

#include "display/picture_file.h"
#include "display/picture_form.h"

namespace {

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

constexpr qsizetype alignment = 64;

// Appends a picture's pixels to the string literal being written, 64 bytes a
// line, padded to the next multiple of 64 bytes; returns the bytes written.
qsizetype append_pixels(QByteArray& out, const QImage& image)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray bytes = little_endian_pixels(image);
    while (bytes.size() % alignment != 0) {
        bytes += '\0';
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i % alignment == 0) {
            out += "\n\"";
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 0xfu];
        if (i % alignment == alignment - 1) {
            out += "\"";
        }
    }
    return bytes.size();
}

int write(const char* output, const QByteArray& out)
{
    QSaveFile file(QFile::decodeName(output));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "picture_pixels: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool to_file = argc > 1 && QByteArray(argv[1]) == "--file";
    // The pictures begin at the third argument either way.
    const int first = 3;
    const char* output = to_file ? argv[2] : argv[1];
    if (argc < first || (argc - first) % 3 != 0) {
        std::fprintf(stderr, "usage: picture_pixels OUTPUT.cpp TABLE [sprite|plain NAME FILE.png]...\n"
                             "       picture_pixels --file OUTPUT [sprite|plain NAME FILE.png]...\n");
        return 2;
    }
    const QByteArray table = to_file ? QByteArray() : QByteArray(argv[2]);
    if (!to_file && !is_identifier(table)) {
        std::fprintf(stderr, "picture_pixels: %s is not a C++ name\n", argv[2]);
        return 2;
    }
    std::vector<NamedPicture> entries;
    for (int i = first; i < argc; i += 3) {
        const QByteArray kind = argv[i];
        const QByteArray name = argv[i + 1];
        const QString file = QFile::decodeName(argv[i + 2]);
        if (kind != "sprite" && kind != "plain") {
            std::fprintf(stderr, "picture_pixels: unknown kind %s (sprite or plain)\n", kind.constData());
            return 2;
        }
        if (!is_identifier(name) || (to_file && name.size() >= 32)) {
            std::fprintf(stderr, "picture_pixels: %s is not a C++ name of at most 31 characters\n",
                         name.constData());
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

    if (to_file) {
        return write(output, picture_file(entries));
    }
    QByteArray out;
    out += "// Made at build time by picture_pixels from the PNG files of assets/; do not\n"
           "// edit. The pixels are 32-bit words in little-endian order, row after row.\n"
           "#include \"display/built_in_pictures.h\"\n\nnamespace {\n\n";
    // One array, so that the pictures lie in memory in the order given.
    std::vector<qsizetype> offsets;
    qsizetype offset = 0;
    out += "alignas(" + QByteArray::number(alignment) + ") const char pixels[] =";
    for (const NamedPicture& entry : entries) {
        offsets.push_back(offset);
        out += "\n// " + entry.name;
        offset += append_pixels(out, entry.pixels);
    }
    out += ";\n\n";
    out += "const BuiltInPicture table[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NamedPicture& entry = entries[i];
        const bool alpha = entry.pixels.format() == QImage::Format_ARGB32_Premultiplied;
        out += "    {\"" + entry.name + "\", " + QByteArray::number(entry.pixels.width()) + ", " +
               QByteArray::number(entry.pixels.height()) + ", " + (alpha ? "true" : "false") + ", pixels + " +
               QByteArray::number(offsets[i]) + "},\n";
    }
    out += "};\n\nconst BuiltInPictureSet set{table, " +
           QByteArray::number(static_cast<qsizetype>(entries.size())) + "};\n\n}  // namespace\n\n" +
           "const BuiltInPictureSet& " + table + "() { return set; }\n";
    return write(output, out);
}
