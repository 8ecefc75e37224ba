/*
 * Supplies the drawing helpers for painting pictures: blank images, text outlines, blur, shadows,
 * colour arithmetic and random grain. Sizes are given in logical units and multiplied by a scale,
 * while the device pixel ratio lets a painter keep using the logical coordinates. A sprite starts
 * as a transparent layer and is flattened last, because flattening drops its alpha. Text becomes a
 * path first and is then stretched to its place by measured bounds. The helpers that walk raw
 * pixels, such as the blur, count in device pixels.
 */
#include "paint_kit.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <vector>

QImage sprite_layer(int width, int height, int scale)
{
    // A 100 x 50 layer at scale 2 holds 200 x 100 pixels. A new QImage has undefined contents, so
    // the fill below is required.
    QImage layer(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    return layer;
}

// Blends the layer onto white and keeps pure black as the mark for untouched pixels, so the result
// needs no alpha channel.
QImage flatten_sprite(const QImage& layer)
{
    // Conversion to plain ARGB32 undoes the premultiplication; otherwise the blend below would
    // apply alpha twice.
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a == 0) {
                row[x] = qRgb(0, 0, 0);
                continue;
            }
            // Adding 127 rounds to nearest in integer arithmetic: black at alpha 128 gives (0 +
            // 32385 + 127) / 255 = 127.
            auto over_white = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            // Nothing painted may come out as the background colour.
            const int r = std::max(4, over_white(qRed(in[x])));
            const int g = std::max(4, over_white(qGreen(in[x])));
            const int b = std::max(4, over_white(qBlue(in[x])));
            row[x] = qRgb(r, g, b);
        }
    }
    return out;
}

QImage opaque_canvas(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

void smooth(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPainterPath text_outline(const QString& text, const QString& family, int weight, qreal pixel_size)
{
    QFont font(family);
    // The pixel size must be a positive integer, so 0.3 rounds to 0 and is raised to 1. Exact
    // sizes come from scaling the path afterwards.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixel_size))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

// Stretches the two axes independently, so proportions can change. The outline must have a width
// and height above zero, since both are divisors.
QPainterPath fit_to(const QPainterPath& outline, const QRectF& box)
{
    const QRectF ink = outline.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / ink.width(), box.height() / ink.height());
    // The transform added last acts first: the ink moves to the origin, is scaled there, then
    // moves to the box.
    t.translate(-ink.left(), -ink.top());
    return t.map(outline);
}

// Keeps proportions by deriving the width from the height: ink of 40 x 10 fitted to height 20
// becomes 80 wide, centred on centre_x.
QPainterPath fit_height(const QPainterPath& outline, qreal centre_x, qreal top, qreal height)
{
    const QRectF ink = outline.boundingRect();
    const qreal width = ink.width() * height / ink.height();
    return fit_to(outline, QRectF(centre_x - width / 2, top, width, height));
}

// Replaces the image with a blurred premultiplied copy. A radius below 1 leaves it untouched,
// format included.
void blur(QImage& image, int radius)
{
    if (radius < 1) {
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<float> channel(static_cast<std::size_t>(w * h));
    std::vector<float> line;
    auto pass = [&](std::vector<float>& data, bool horizontal) {
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        line.assign(static_cast<std::size_t>(n), 0.0f);
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& {
                const int x = horizontal ? i : l;
                const int y = horizontal ? l : i;
                return data[static_cast<std::size_t>(y * w + x)];
            };
            for (int i = 0; i < n; ++i) {
                float sum = 0;
                int count = 0;
                for (int j = i - radius; j <= i + radius; ++j) {
                    if (j >= 0 && j < n) {
                        sum += at(j);
                        ++count;
                    }
                }
                line[static_cast<std::size_t>(i)] = sum / static_cast<float>(count);
            }
            for (int i = 0; i < n; ++i) {
                at(i) = line[static_cast<std::size_t>(i)];
            }
        }
    };
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb p = row[x];
                const int v = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p);
                channel[static_cast<std::size_t>(y * w + x)] = static_cast<float>(v);
            }
        }
        // Three rounds of box averaging in both directions come close to a Gaussian blur. Floats
        // are kept between passes so that rounding happens once.
        for (int k = 0; k < 3; ++k) {
            pass(channel, true);
            pass(channel, false);
        }
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int v = std::clamp(static_cast<int>(std::lround(channel[static_cast<std::size_t>(y * w + x)])), 0, 255);
                const QRgb p = row[x];
                row[x] = c == 0   ? qRgba(v, qGreen(p), qBlue(p), qAlpha(p))
                         : c == 1 ? qRgba(qRed(p), v, qBlue(p), qAlpha(p))
                         : c == 2 ? qRgba(qRed(p), qGreen(p), v, qAlpha(p))
                                  : qRgba(qRed(p), qGreen(p), qBlue(p), v);
            }
        }
    }
    // Premultiplied colour may not exceed its alpha.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(row[x]);
            row[x] = qRgba(std::min(a, qRed(row[x])), std::min(a, qGreen(row[x])), std::min(a, qBlue(row[x])), a);
        }
    }
}

QImage soft_shadow(const QImage& canvas, const QPainterPath& shape, QPointF offset, qreal blur_radius,
                   const QColor& colour)
{
    const qreal scale = canvas.devicePixelRatio();
    QImage mask(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the mask's pixels are changed directly.
        QPainter p(&mask);
        smooth(p);
        p.translate(offset);
        p.fillPath(shape, colour);
    }
    blur(mask, static_cast<int>(std::lround(blur_radius * scale)));
    // The shadow fades out before the picture's edge, so that no cut line
    // shows where the picture meets the white around it.
    const int fade = static_cast<int>(std::lround(4 * scale));
    for (int y = 0; y < mask.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int edge = std::min({x, y, mask.width() - 1 - x, mask.height() - 1 - y});
            if (edge < fade) {
                // The fade is quadratic: at scale 1 it spans 4 pixels, so edge distance 2 keeps a
                // quarter and distance 0 nothing. Scaling all four channels alike keeps the colour
                // premultiplied.
                const double k = static_cast<double>(edge) / fade;
                const QRgb p = row[x];
                auto f = [k](int v) { return static_cast<int>(v * k * k); };
                row[x] = qRgba(f(qRed(p)), f(qGreen(p)), f(qBlue(p)), f(qAlpha(p)));
            }
        }
    }
    return mask;
}

// Returns a at t = 0 and b at t = 1, alpha included. t is not clamped, so callers must keep it
// within 0 to 1.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

// Factor 0 gives black, 1 the same colour, and 2 or more white, with alpha kept. A channel of 100
// becomes 50 at 0.5 and 139 at 1.25.
QColor shade(const QColor& c, qreal factor)
{
    if (factor <= 1) {
        return mix(QColor(0, 0, 0, c.alpha()), c, factor);
    }
    return mix(c, QColor(255, 255, 255, c.alpha()), std::min<qreal>(1, factor - 1));
}

// Each call advances the state, so the order of calls determines the grain. The state must start
// nonzero, because zero stays zero under these shifts.
double Grain::uniform()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (state_ & 0xffffff) / static_cast<double>(0x1000000);
}

double Grain::gaussian()
{
    double sum = 0;
    for (int i = 0; i < 6; ++i) {
        sum += uniform();
    }
    // Six uniform draws sum to mean 3 and variance 6/12, so this yields mean 0 and deviation 1,
    // bounded at about 4.24 either way.
    return (sum - 3.0) * std::sqrt(2.0);
}
