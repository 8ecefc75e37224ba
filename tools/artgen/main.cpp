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

    const std::pair<const char*, std::function<QImage()>> pictures[] = {
        {"Image1", paint_title},
        {"Image2", paint_photograph},
        {"Img_sh1", [] { return paint_schematic(1); }},
        {"Img_sh2", [] { return paint_schematic(2); }},
        {"Img_sh3", [] { return paint_schematic(3); }},
        {"Img_Rm", paint_resistance_box},
        {"Img_kluch", paint_plug_key},
        {"Img_akum", paint_battery},
        {"Img_vk0", [] { return paint_switch(false); }},
        {"Img_vk1", [] { return paint_switch(true); }},
        {"Img_amp", paint_ammeter},
        {"Img_str", paint_needle},
        {"icon48", [] { return paint_icon(48); }},
        {"icon128", [] { return paint_icon(128); }},
        {"icon256", [] { return paint_icon(256); }},
    };
    for (const auto& [name, paint] : pictures) {
        const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        const QImage image = paint();
        if (!image.save(path, "PNG", 0)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%-10s %4d x %-4d %s\n", name, image.width(), image.height(), qPrintable(path));
    }
    return 0;
}
