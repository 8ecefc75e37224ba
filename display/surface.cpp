#include "display/surface.h"

#include <QMouseEvent>
#include <QPainter>

Surface::Surface(QWidget* parent, QSize size, bool white_is_transparent)
    : QWidget(parent),
      canvas_(size, QImage::Format_RGB32),
      shown_(white_is_transparent ? QImage(size, QImage::Format_ARGB32_Premultiplied) : QImage()),
      white_is_transparent_(white_is_transparent)
{
    canvas_.fill(Qt::white);
    resize(size);
    setAttribute(Qt::WA_OpaquePaintEvent, !white_is_transparent);
    changed();
}

void Surface::changed()
{
    if (white_is_transparent_) {
        const QRgb white = qRgb(255, 255, 255);
        for (int y = 0; y < canvas_.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(canvas_.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            for (int x = 0; x < canvas_.width(); ++x) {
                to[x] = from[x] == white ? 0 : from[x];
            }
        }
    }
    update();
}

void Surface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), shown(), event->rect());
}

ClickArea::ClickArea(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickArea::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickArea::mouseDoubleClickEvent(QMouseEvent*)
{
    pressed_ = false;  // its release reports nothing
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}
