#include "display/surface.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

Surface::Surface(QWidget* parent, QSize size, bool white_is_transparent)
    : QWidget(parent), canvas_(size), white_is_transparent_(white_is_transparent)
{
    canvas_.fill(Qt::white);
    shown_ = canvas_;
    resize(size);
    setAttribute(Qt::WA_OpaquePaintEvent, !white_is_transparent);
    changed();
}

void Surface::changed()
{
    if (white_is_transparent_) {
        shown_ = canvas_;
        shown_.setMask(canvas_.createMaskFromColor(Qt::white, Qt::MaskInColor));
    }
    update();
}

void Surface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawPixmap(event->rect(), shown(), event->rect());
}

ClickArea::ClickArea(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickArea::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}
