#include "display/pictures.h"

#include <QHash>
#include <QtEndian>

#include "display/built_in_pictures.h"

namespace {

const BuiltInPicture* find_built_in(const QString& name, int scale)
{
    const BuiltInPictureSet& set = scale == 2 ? built_in_pictures_2x() : built_in_pictures_1x();
    for (std::size_t i = 0; i < set.count; ++i) {
        if (name == QLatin1String(set.pictures[i].name)) {
            return &set.pictures[i];
        }
    }
    return nullptr;
}

QImage wrap(const BuiltInPicture& picture, int scale)
{
    const QImage::Format format = picture.has_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const qsizetype bytes_per_line = qsizetype{4} * picture.width;
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        // The pixels are stored little-endian; a big-endian machine needs its own copy.
        QImage image(picture.width, picture.height, format);
        for (int y = 0; y < picture.height; ++y) {
            qFromLittleEndian<quint32>(picture.pixels + y * bytes_per_line, picture.width, image.scanLine(y));
        }
        image.setDevicePixelRatio(scale);
        return image;
    }
    if (scale == 1) {
        // Over read-only data: any write to the image makes a copy first.
        return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height, bytes_per_line,
                      format);
    }
    // An image over read-only data would be copied to take another device
    // pixel ratio, so this one is made as if over writable data. It is never
    // written: load_picture() keeps it for the whole run, and while a second
    // reference lives, every write to an image copies it first.
    QImage image(reinterpret_cast<uchar*>(const_cast<char*>(picture.pixels)), picture.width, picture.height,
                 bytes_per_line, format);
    image.setDevicePixelRatio(scale);
    return image;
}

// The scale the pictures are drawn at: the one wanted where every picture
// exists at that scale, at its size times the scale; 1 otherwise (the set at
// twice the size left out of a build, or its file missing), where a screen
// of device pixel ratio 2 shows the normal pictures enlarged.
int available_scale(int wanted)
{
    if (wanted != 2) {
        return 1;
    }
    const BuiltInPictureSet& normal = built_in_pictures_1x();
    for (std::size_t i = 0; i < normal.count; ++i) {
        const BuiltInPicture* twice = find_built_in(QLatin1String(normal.pictures[i].name), 2);
        if (twice == nullptr || twice->width != 2 * normal.pictures[i].width ||
            twice->height != 2 * normal.pictures[i].height) {
            return 1;
        }
    }
    return 2;
}

QPixmap pixmap(const QString& name, int scale)
{
    // Already in the form the pixmap keeps, so the pixmap shares the pixels.
    return QPixmap::fromImage(load_picture(name, scale), Qt::NoOpaqueDetection);
}

}  // namespace

int picture_scale(qreal device_pixel_ratio) { return device_pixel_ratio >= 1.5 ? 2 : 1; }

QImage load_picture(const QString& name, int scale)
{
    const BuiltInPicture* picture = find_built_in(name, scale);
    if (picture == nullptr) {
        return {};
    }
    if (scale == 1) {
        return wrap(*picture, scale);
    }
    // One image for each picture at twice the size, kept for the whole run (see wrap()).
    static QHash<const BuiltInPicture*, QImage> kept;
    auto found = kept.find(picture);
    if (found == kept.end()) {
        found = kept.insert(picture, wrap(*picture, scale));
    }
    return *found;
}

Pictures::Pictures(int wanted_scale)
    : scale(available_scale(wanted_scale)),
      title_lettering(pixmap(QStringLiteral("Image1"), scale)),
      ammeter_photo(pixmap(QStringLiteral("Image2"), scale)),
      box(pixmap(QStringLiteral("Img_Rm"), scale)),
      plug(pixmap(QStringLiteral("Img_kluch"), scale)),
      battery(pixmap(QStringLiteral("Img_akum"), scale)),
      switch_off(pixmap(QStringLiteral("Img_vk0"), scale)),
      switch_on(pixmap(QStringLiteral("Img_vk1"), scale)),
      ammeter(pixmap(QStringLiteral("Img_amp"), scale)),
      needle(pixmap(QStringLiteral("Img_str"), scale)),
      icon(pixmap(QStringLiteral("icon48"), scale))
{
    for (const Task& task : task_table) {
        schematics_[task_index(task)] = pixmap(QLatin1String(task.schematic), scale);
    }
}

const QPixmap& Pictures::schematic(const Task& task) const
{
    return schematics_.at(task_index(task));
}
