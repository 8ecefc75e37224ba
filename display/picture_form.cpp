/*
 * Converts decoded pictures to the 32-bit formats they are drawn from, clearing a sprite's black
 * on the way.
 */
#include "display/picture_form.h"

QImage sprite_from(const QImage& stored)
{
    QImage image = stored.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The comparison includes alpha: only opaque black, 0xFF000000, becomes 0, while
            // half-transparent black or a near-black such as 0xFF010000 stays.
            if (row[x] == black) {
                row[x] = 0;
            }
        }
    }
    return image;
}

QImage drawn_form(const QImage& decoded, PictureKind kind)
{
    if (kind == PictureKind::Sprite) {
        return sprite_from(decoded);
    }
    return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}
