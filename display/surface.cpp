#include "display/surface.h"

#include "display/qt_versions.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

Surface::Surface(QWidget* parent, QSize size, int scale, bool white_is_transparent)
    : QWidget(parent), canvas_size_(size * scale), scale_(scale), white_is_transparent_(white_is_transparent)
{
    resize(size);
    setAttribute(Qt::WA_OpaquePaintEvent, !white_is_transparent);
}

const QImage& Surface::canvas() const
{
    if (canvas_.isNull()) {
        canvas_ = QImage(canvas_size_, QImage::Format_RGB32);
        canvas_.setDevicePixelRatio(scale_);
        canvas_.fill(Qt::white);
    }
    return canvas_;
}

QImage& Surface::canvas()
{
    std::as_const(*this).canvas();
    return canvas_;
}

void Surface::changed()
{
    shown_stale_ = true;
    update();
}

const QImage& Surface::shown() const
{
    const QImage& canvas = this->canvas();
    if (!white_is_transparent_) {
        return canvas;
    }
    if (!shown_stale_) {
        return shown_;
    }
    if (shown_.size() != canvas.size()) {
        shown_ = QImage(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        shown_.setDevicePixelRatio(canvas.devicePixelRatio());
    }
    // 32-bit rows have no padding, so both images are one run of pixels. The
    // pass goes in blocks of a fixed size, which the compiler does several
    // pixels at a time: it costs about what a copy costs.
    const auto* from = reinterpret_cast<const QRgb*>(canvas.constBits());
    auto* to = reinterpret_cast<QRgb*>(shown_.bits());
    const qsizetype count = canvas.sizeInBytes() / qsizetype{sizeof(QRgb)};
    const QRgb white = qRgb(255, 255, 255);
    constexpr int block = 8;
    qsizetype i = 0;
    for (; i + block <= count; i += block) {
        QRgb pixels[block];
        for (int k = 0; k < block; ++k) {
            pixels[k] = from[i + k];
        }
        for (int k = 0; k < block; ++k) {
            pixels[k] &= 0u - static_cast<QRgb>(pixels[k] != white);  // white becomes 0, transparent
        }
        for (int k = 0; k < block; ++k) {
            to[i + k] = pixels[k];
        }
    }
    for (; i < count; ++i) {
        to[i] = from[i] == white ? 0 : from[i];
    }
    shown_stale_ = false;
    return shown_;
}

void Surface::paintEvent(QPaintEvent* event)
{
    // The canvas counts in its own pixels: scale times the widget's.
    const QRect area = event->rect();
    const qreal scale = scale_;
    QPainter painter(this);
    // On a screen whose ratio is not the canvas's (1.5, say) the canvas is
    // scaled on the way; smoothly, so that no line is lost.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != scale);
    painter.drawImage(area, shown(),
                      QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale));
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
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event_point(event));
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}
