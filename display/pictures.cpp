#include "display/pictures.h"

namespace {

QPixmap sprite(const QString& name) { return QPixmap::fromImage(sprite_from(load_picture(name))); }

QPixmap opaque(const QString& name) { return QPixmap::fromImage(load_picture(name)); }

}  // namespace

QImage load_picture(const QString& name)
{
    return QImage(QStringLiteral(":/pictures/%1.png").arg(name));
}

QImage sprite_from(const QImage& stored)
{
    // Premultiplied, the form the painter draws from without converting again.
    QImage image = stored.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == qRgb(0, 0, 0)) {
                row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return image;
}

Pictures::Pictures()
    : Image1(sprite("Image1")),
      Image2(opaque("Image2")),
      Img_Rm(opaque("Img_Rm")),
      Img_kluch(sprite("Img_kluch")),
      Img_akum(sprite("Img_akum")),
      Img_vk0(opaque("Img_vk0")),
      Img_vk1(opaque("Img_vk1")),
      Img_amp(opaque("Img_amp")),
      Img_sh1(sprite("Img_sh1")),
      Img_sh2(sprite("Img_sh2")),
      Img_sh3(sprite("Img_sh3")),
      Img_str(sprite("Img_str")),
      icon(opaque("icon48"))
{
}
