/*
 * Packs a set of pictures into one block of bytes and reads it back without copying pixels. The
 * writer works out each offset while laying down the table, then appends the pixels with the same
 * rounding, so the two passes must agree. The reader checks each entry before using it and returns
 * pointers into the caller's bytes, which must stay unchanged.
 */
#include "display/picture_file.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr char signature[8] = {'P', 'I', 'X', 'E', 'L', 'S', '1', '\n'};
constexpr qsizetype name_bytes = 32;
constexpr qsizetype header_bytes = sizeof signature + 2 * 4;
constexpr qsizetype entry_bytes = name_bytes + 4 * 4;
constexpr qsizetype alignment = 64;

// Rounds up to a multiple of 64: 112, the end of a table of two entries, becomes 128, and 128
// stays 128.
qsizetype aligned(qsizetype offset) { return (offset + alignment - 1) / alignment * alignment; }

void append_word(QByteArray& out, quint32 word)
{
    char bytes[4];
    qToLittleEndian(word, bytes);
    out.append(bytes, 4);
}

quint32 word_at(const QByteArray& data, qsizetype offset) { return qFromLittleEndian<quint32>(data.constData() + offset); }

}  // namespace

QByteArray little_endian_pixels(const QImage& image)
{
    QByteArray bytes;
    bytes.reserve(qsizetype{4} * image.width() * image.height());
    for (int y = 0; y < image.height(); ++y) {
        // Each pixel is read as a 32-bit word, so the image must have a 32-bit format. Going by
        // scan line skips any padding at a row's end.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            append_word(bytes, row[x]);
        }
    }
    return bytes;
}

QByteArray picture_file(const std::vector<NamedPicture>& pictures)
{
    QByteArray out(signature, sizeof signature);
    append_word(out, static_cast<quint32>(pictures.size()));
    append_word(out, 0);
    qsizetype offset = aligned(header_bytes + entry_bytes * static_cast<qsizetype>(pictures.size()));
    std::vector<QByteArray> pixels;
    for (const NamedPicture& picture : pictures) {
        // Cut to 31 bytes so that at least one zero follows, which pictures_in_file() demands.
        const QByteArray name = picture.name.left(name_bytes - 1);
        out += name;
        out += QByteArray(name_bytes - name.size(), '\0');
        append_word(out, static_cast<quint32>(picture.pixels.width()));
        append_word(out, static_cast<quint32>(picture.pixels.height()));
        append_word(out, picture.pixels.format() == QImage::Format_ARGB32_Premultiplied ? 1 : 0);
        append_word(out, static_cast<quint32>(offset));
        pixels.push_back(little_endian_pixels(picture.pixels));
        offset = aligned(offset + pixels.back().size());
    }
    for (const QByteArray& bytes : pixels) {
        // Must repeat the rounding used for offset: 60 bytes at 128 end at 188, and four zeros
        // bring the next picture to 192.
        out += QByteArray(aligned(out.size()) - out.size(), '\0');
        out += bytes;
    }
    return out;
}

std::vector<BuiltInPicture> pictures_in_file(const QByteArray& data)
{
    if (data.size() < header_bytes || std::memcmp(data.constData(), signature, sizeof signature) != 0) {
        return {};
    }
    const quint32 count = word_at(data, sizeof signature);
    // Dividing the room left by the entry size keeps every table read below inside data, however
    // large the count.
    if (count > static_cast<quint64>((data.size() - header_bytes) / entry_bytes)) {
        return {};
    }
    std::vector<BuiltInPicture> pictures;
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = header_bytes + static_cast<qsizetype>(i) * entry_bytes;
        const char* name = data.constData() + entry;
        const quint32 width = word_at(data, entry + name_bytes);
        const quint32 height = word_at(data, entry + name_bytes + 4);
        const quint32 alpha = word_at(data, entry + name_bytes + 8);
        const quint32 offset = word_at(data, entry + name_bytes + 12);
        // The name ends within its 32 bytes; the size fits in an int; the pixels lie
        // inside the file, where a 32-bit word may be read.
        if (std::memchr(name, '\0', name_bytes) == nullptr || alpha > 1 || width == 0 || height == 0 ||
            width > 0x4000 || height > 0x4000 || offset % alignment != 0) {
            return {};
        }
        // In 64 bits neither this product, at most 2^30, nor its sum with offset can wrap and slip
        // past the check.
        const quint64 size = quint64{4} * width * height;
        if (quint64{offset} + size > static_cast<quint64>(data.size())) {
            return {};
        }
        pictures.push_back({name, static_cast<int>(width), static_cast<int>(height), alpha == 1,
                            data.constData() + offset});
    }
    return pictures;
}
