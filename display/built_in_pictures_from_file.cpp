// The pictures at twice the size where the build keeps them out of the
// program: read, the first time they are asked for, from the file whose path
// the build gives (AMMETER_PICTURES_2X_PATH), and kept for the whole run as
// read. Where the file is missing or not a whole picture file the set is
// empty, and the program draws the normal set enlarged.

#include <QByteArray>
#include <QFile>
#include <vector>

#include "display/built_in_pictures.h"
#include "display/picture_file.h"

#ifndef AMMETER_PICTURES_2X_PATH
#error "the build names the file of the pictures at twice the size"
#endif

const BuiltInPictureSet& built_in_pictures_2x()
{
    static const QByteArray data = [] {
        QFile file(QStringLiteral(AMMETER_PICTURES_2X_PATH));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    static const std::vector<BuiltInPicture> pictures = pictures_in_file(data);
    static const BuiltInPictureSet set{pictures.data(), pictures.size()};
    return set;
}
