#pragma once
// The benchmarks' window runs on the offscreen platform, with the program's
// font, unless the environment names another platform or font folder.

#include <QByteArray>
#include <QtGlobal>

inline void use_headless_platform_unless_set()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/liberation2");
    }
}
