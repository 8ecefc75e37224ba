#pragma once
// The calls of Qt and Qt Test that the tests use and that differ between
// Qt 5.15 (the Windows build) and Qt 6 (the Linux build), each written once.

#include <QLabel>
#include <QPixmap>
#include <QtTest>

#if QT_VERSION < QT_VERSION_CHECK(6, 3, 0)
// Qt Test before 6.3 names it QVERIFY_EXCEPTION_THROWN, with the arguments
// the other way round.
#define QVERIFY_THROWS_EXCEPTION(exceptiontype, ...) QVERIFY_EXCEPTION_THROWN((__VA_ARGS__), exceptiontype)
#endif

// The picture a label shows (a null one where it shows none).
inline QPixmap label_pixmap(const QLabel* label)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return label->pixmap();
#else
    return label->pixmap(Qt::ReturnByValue);
#endif
}
