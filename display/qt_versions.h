#pragma once
// The calls of Qt that differ between Qt 5.15 (the Windows build, which runs
// on Windows 7 and later) and Qt 6 (the Linux build): each written once here,
// for the program and its tests.

#include <QMouseEvent>
#include <QPixmap>
#include <QSizeF>
#include <QtGlobal>

// The picture's size in the window's pixels, whatever its scale.
inline QSizeF device_independent_size(const QPixmap& picture)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    return picture.deviceIndependentSize();
#else
    return QSizeF(picture.size()) / picture.devicePixelRatio();
#endif
}

// Where in the widget the mouse event happened.
inline QPoint event_point(const QMouseEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}
