// Paints every built-in picture of the program and writes it as a PNG file
// into the folder given on the command line (the repository's assets/).

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "art.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER\n");
        return 2;
    }
    // Another font would silently change every picture's lettering.
    if (QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family() != QStringLiteral("Liberation Sans")) {
        std::fprintf(stderr, "artgen: the font Liberation Sans is missing (Debian package fonts-liberation2)\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "artgen: no such folder: %s\n", argv[1]);
        return 2;
    }

    // Each picture the program draws is painted twice: NAME.png, and
    // NAME@2x.png at twice the size for screens with a device pixel ratio of 2.
    // The larger icons are for the desktop only.
    struct Picture {
        const char* name;
        std::function<QImage(int scale)> paint;
        bool twice;
    };
    const Picture pictures[] = {
        {"Image1", paint_title, true},
        {"Image2", paint_photograph, true},
        {"Img_sh1", [](int scale) { return paint_schematic(1, scale); }, true},
        {"Img_sh2", [](int scale) { return paint_schematic(2, scale); }, true},
        {"Img_sh3", [](int scale) { return paint_schematic(3, scale); }, true},
        {"Img_Rm", paint_resistance_box, true},
        {"Img_kluch", paint_plug_key, true},
        {"Img_akum", paint_battery, true},
        {"Img_vk0", [](int scale) { return paint_switch(false, scale); }, true},
        {"Img_vk1", [](int scale) { return paint_switch(true, scale); }, true},
        {"Img_amp", paint_ammeter, true},
        {"Img_str", paint_needle, true},
        {"icon48", [](int scale) { return paint_icon(48 * scale); }, true},
        {"icon128", [](int) { return paint_icon(128); }, false},
        {"icon256", [](int) { return paint_icon(256); }, false},
    };
    for (const Picture& picture : pictures) {
        for (const int scale : {1, 2}) {
            if (scale == 2 && !picture.twice) {
                continue;
            }
            const QString file = QString::fromLatin1(picture.name) + (scale == 2 ? QStringLiteral("@2x") : QString());
            const QString path = out.filePath(file + QStringLiteral(".png"));
            QImage image = picture.paint(scale);
            image.setDevicePixelRatio(1);  // the file keeps the pixels; the program knows the scale
            if (!image.save(path, "PNG", 0)) {
                std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%-13s %4d x %-4d %s\n", qPrintable(file), image.width(), image.height(), qPrintable(path));
        }
    }
    return 0;
}
