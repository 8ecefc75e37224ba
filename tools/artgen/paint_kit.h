#pragma once
// Shared tools of the picture generator: canvases for the two kinds of
// picture, lettering as outlines placed to the pixel, soft shadows, grain.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// The near-black of every dark stroke in a sprite: a few units above zero in
// each channel, so that it never reads as the sprite's background.
inline const QColor kInk(10, 10, 12);

// Every picture is painted at a scale, 1 or 2: its canvas has scale times its
// size in pixels and the scale as its device pixel ratio, so the painting
// code works in the picture's own coordinates at either scale, and at scale 2
// every point lands at twice its coordinates.

// A sprite is painted on a transparent layer and then laid over white: every
// pixel the painting touched gets its colour blended toward white by its
// coverage, so edges fade into the white bench; untouched pixels become the
// background, exactly #000000, which the program makes transparent.
QImage sprite_layer(int width, int height, int scale);
QImage flatten_sprite(const QImage& layer);

// An opaque picture starts as a white rectangle.
QImage opaque_canvas(int width, int height, int scale);

// A painter with anti-aliasing on.
void smooth(QPainter& painter);

// The outline of a text in a font of the given family, weight and pixel size,
// with its baseline at y 0.
QPainterPath text_outline(const QString& text, const QString& family, int weight, qreal pixel_size);

// The outline scaled and moved so that its ink fills exactly the given
// rectangle (pixel edges, so x 120–128 is QRectF(120, y, 9, h)).
QPainterPath fit_to(const QPainterPath& outline, const QRectF& box);

// The outline scaled to the given ink height, top at `top`, centred on x `centre_x`.
QPainterPath fit_height(const QPainterPath& outline, qreal centre_x, qreal top, qreal height);

// A blurred copy of a shape's silhouette in the given colour, shifted by
// `offset`, the size and scale of the whole canvas: a soft shadow to draw
// first. It fades out toward the picture's edges.
QImage soft_shadow(const QImage& canvas, const QPainterPath& shape, QPointF offset, qreal blur, const QColor& colour);

// Blurs an image in place (three box passes approximate a Gaussian).
void blur(QImage& image, int radius);

// Colour arithmetic.
QColor mix(const QColor& a, const QColor& b, qreal t);  // t = 0 gives a
QColor shade(const QColor& c, qreal factor);             // < 1 darker, > 1 lighter

// A reproducible noise source, so that every run writes the same pictures.
class Grain {
public:
    explicit Grain(quint32 seed) : state_(seed ? seed : 1) {}
    double uniform();   // 0 … 1
    double gaussian();  // mean 0, deviation 1

private:
    quint32 state_;
};
