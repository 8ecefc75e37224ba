// The pictures of the title and procedure screens: the title lettering, the
// photograph of a panel ammeter, the three circuit schematics; and the window
// icon.

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "art.h"
#include "paint_kit.h"

namespace {

const QString kSans = QStringLiteral("Liberation Sans");

}  // namespace

// ---------------------------------------------------------------------------
// Schematics, 293 × 165, sprites. A loop of 2-px wires: top on y 17–18,
// bottom on y 146–147, left on x 16–17, right on x 274–275. The battery sits
// bottom left (short plate x 47–48, long plate x 57–58), the open switch on the
// left wire; ammeter circle and resistor box per task:
//   task 1: ammeter on the top wire x 126–157, resistor on the bottom wire
//           x 155–234 with R above, switch gap y 84–111;
//   task 2: ammeter on the bottom wire x 169–200, resistor on the top wire
//           x 143–222 with R below, switch gap y 84–111;
//   task 3: ammeter on the left wire y 83–115, resistor on the top wire
//           x 143–222 with R below, switch gap y 29–57.

QImage paint_schematic(int task, int scale)
{
    QImage layer = sprite_layer(293, 165, scale);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing, false);

    auto clear = [&](const QRectF& r, bool round) {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setRenderHint(QPainter::Antialiasing, round);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (round) {
            p.drawEllipse(r);
        } else {
            p.drawRect(r);
        }
        p.restore();
    };

    // The loop.
    p.fillRect(QRect(16, 17, 260, 2), kInk);   // top
    p.fillRect(QRect(16, 146, 260, 2), kInk);  // bottom
    p.fillRect(QRect(16, 17, 2, 131), kInk);   // left
    p.fillRect(QRect(274, 17, 2, 131), kInk);  // right

    // Battery: the wire broken between a short and a long plate.
    clear(QRectF(49, 146, 8, 2), false);
    p.fillRect(QRect(47, 138, 2, 18), kInk);   // short plate, the negative
    p.fillRect(QRect(57, 130, 2, 34), kInk);   // long plate, the positive

    // Open switch: a gap in the left wire and a blade hinged at its upper end,
    // slanting down to the left.
    const int gap_top = task == 3 ? 29 : 84;
    const int gap_bottom = task == 3 ? 57 : 111;
    clear(QRectF(16, gap_top, 2, gap_bottom - gap_top + 1), false);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, gap_top), QPointF(3.5, gap_bottom - 4));

    // Resistor: an 80 × 33 box on its wire, its letter beside it.
    const bool resistor_on_bottom = task == 1;
    const int rx = resistor_on_bottom ? 155 : 143;
    const int ry = resistor_on_bottom ? 131 : 2;
    clear(QRectF(rx + 2, ry + 2, 76, 29), false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(rx, ry, 80, 2), kInk);
    p.fillRect(QRect(rx, ry + 31, 80, 2), kInk);
    p.fillRect(QRect(rx, ry, 2, 33), kInk);
    p.fillRect(QRect(rx + 78, ry, 2, 33), kInk);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const QPainterPath r_letter = text_outline(QStringLiteral("R"), kSans, QFont::Bold, 100);
    p.drawPath(fit_height(r_letter, rx + 40, resistor_on_bottom ? ry - 20 : ry + 38, 15));

    // Ammeter: a circle on its wire with the letter A inside.
    QPointF centre;
    qreal radius = 16;
    switch (task) {
    case 1:
        centre = QPointF(142, 18);
        break;
    case 2:
        centre = QPointF(185, 147);
        break;
    default:
        centre = QPointF(17, 99.5);
        radius = 16.5;
        break;
    }
    clear(QRectF(centre.x() - radius + 1, centre.y() - radius + 1, 2 * radius - 2, 2 * radius - 2), true);
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius - 1, radius - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(fit_height(text_outline(QStringLiteral("A"), kSans, QFont::Bold, 100), centre.x(), centre.y() - 7, 14));

    p.end();
    return flatten_sprite(layer);
}

// ---------------------------------------------------------------------------
// Title lettering, 340 × 81, sprite: «Измерение  силы» over «тока
// амперметром» in bold sans-serif letters filled with a blue gradient, with
// a bevel and a soft shadow.

QImage paint_title(int scale)
{
    QImage layer = sprite_layer(340, 81, scale);
    QPainter p(&layer);
    smooth(p);

    const QPainterPath first = text_outline(QStringLiteral("Измерение  силы"), kSans, QFont::Bold, 100);
    const QPainterPath second = text_outline(QStringLiteral("тока амперметром"), kSans, QFont::Bold, 100);
    // One scale for both lines, as large as the picture allows.
    const qreal size = std::min(332.0 / std::max(first.boundingRect().width(), second.boundingRect().width()),
                                36.0 / 100.0);
    auto place = [size](const QPainterPath& line, qreal baseline) {
        QTransform t;
        const qreal width = line.boundingRect().width() * size;
        t.translate((337 - width) / 2 - line.boundingRect().left() * size, baseline);
        t.scale(size, size);
        return t.map(line);
    };
    const QPainterPath top_line = place(first, 31);
    const QPainterPath bottom_line = place(second, 69);
    QPainterPath lettering = top_line;
    lettering.addPath(bottom_line);

    p.drawImage(0, 0, soft_shadow(layer, lettering, QPointF(2, 2.5), 1.5, QColor(10, 20, 60, 130)));

    for (const QPainterPath& line : {top_line, bottom_line}) {
        const QRectF box = line.boundingRect();
        QLinearGradient fill(0, box.top(), 0, box.bottom());
        fill.setColorAt(0.0, QColor(8, 26, 112));
        fill.setColorAt(0.45, QColor(38, 86, 196));
        fill.setColorAt(0.8, QColor(150, 190, 246));
        fill.setColorAt(1.0, QColor(232, 240, 255));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(line);
        // Bevel: a light rim inside the upper left edges, a dark one lower right.
        p.save();
        p.setClipPath(line);
        p.strokePath(line.translated(1.3, 1.3), QPen(QColor(255, 255, 255, 210), 2.4));
        p.strokePath(line.translated(-1.1, -1.1), QPen(QColor(4, 14, 70, 170), 2.0));
        p.restore();
        p.strokePath(line, QPen(QColor(6, 20, 90), 0.9));
    }

    p.end();
    return flatten_sprite(layer);
}

// ---------------------------------------------------------------------------
// Photograph of a square panel ammeter, 234 × 236, opaque, grey: an arc scale
// 0, 50, 100, 150 with the letter A, the needle at 0, a black lower housing.
// Painted at twice the size and reduced, as a camera's softness; then grain.

QImage paint_photograph(int scale)
{
    const int w = 234;
    const int h = 236;
    const int k = 2 * scale;  // the painting's pixels per picture pixel
    QImage big(k * w, k * h, QImage::Format_RGB32);
    QPainter p(&big);
    smooth(p);
    p.scale(k, k);

    // Studio backdrop.
    QLinearGradient backdrop(0, 0, w, h);
    backdrop.setColorAt(0, QColor(236, 236, 236));
    backdrop.setColorAt(1, QColor(188, 188, 188));
    p.fillRect(QRectF(0, 0, w, h), backdrop);

    QPainterPath body;
    body.addRoundedRect(QRectF(12, 9, 210, 216), 9, 9);
    {
        QImage shadow = soft_shadow(big, QTransform::fromScale(k, k).map(body), QPointF(5 * k, 6.5 * k), 4.5 * k,
                                    QColor(0, 0, 0, 150));
        p.save();
        p.resetTransform();
        p.drawImage(0, 0, shadow);
        p.restore();
    }
    // Bakelite body.
    QLinearGradient bakelite(12, 9, 222, 225);
    bakelite.setColorAt(0, QColor(76, 76, 76));
    bakelite.setColorAt(0.4, QColor(32, 32, 32));
    bakelite.setColorAt(1, QColor(12, 12, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(bakelite);
    p.drawPath(body);
    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12.8, 9.8, 208.4, 214.4), 8.5, 8.5);

    // The window with the dial behind its clear cover.
    const QRectF window(22, 18, 190, 134);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(window, 5, 5);
    const QRectF dial = window.adjusted(3, 3, -3, -3);
    QLinearGradient paper(dial.topLeft(), dial.bottomRight());
    paper.setColorAt(0, QColor(246, 246, 246));
    paper.setColorAt(1, QColor(222, 222, 222));
    p.setBrush(paper);
    p.drawRoundedRect(dial, 3, 3);
    p.save();
    p.setClipRect(dial);

    // Arc scale 0 … 150 about a pivot hidden under the housing.
    const QPointF pivot(117, 174);
    const qreal radius = 120;
    const qreal sweep = 35 * M_PI / 180;
    auto at = [&](qreal value, qreal r) {
        const qreal a = -sweep + 2 * sweep * value / 150;
        return pivot + QPointF(std::sin(a) * r, -std::cos(a) * r);
    };
    const QColor print(24, 24, 24);
    p.setPen(QPen(print, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius), static_cast<int>((90 - 35) * 16),
              static_cast<int>(70 * 16));
    p.drawArc(QRectF(pivot.x() - radius + 4, pivot.y() - radius + 4, 2 * radius - 8, 2 * radius - 8),
              static_cast<int>((90 - 35) * 16), static_cast<int>(70 * 16));
    for (int v = 0; v <= 150; v += 5) {
        const qreal length = v % 50 == 0 ? 11 : v % 10 == 0 ? 7 : 4.5;
        p.setPen(QPen(print, v % 50 == 0 ? 1.5 : 1.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(at(v, radius), at(v, radius + length));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(print);
    for (int v = 0; v <= 150; v += 50) {
        const QPointF c = at(v, radius + 20);
        p.drawPath(fit_height(text_outline(QString::number(v), kSans, QFont::Normal, 100), c.x(), c.y() - 5, 10));
    }
    p.drawPath(fit_height(text_outline(QStringLiteral("A"), kSans, QFont::Bold, 100), 117, 100, 19));
    p.setBrush(QColor(70, 70, 70));
    p.drawPath(fit_height(text_outline(QStringLiteral("1,5"), kSans, QFont::Normal, 100), 44, 132, 6));
    p.drawPath(fit_height(text_outline(QStringLiteral("М42100"), kSans, QFont::Normal, 100), 186, 132, 6));

    // The needle at zero, and its shadow on the dial.
    const QPointF tip = at(0, radius + 9);
    {
        QPainterPath needle;
        needle.moveTo(pivot);
        needle.lineTo(tip);
        const QPainterPath stroke = QPainterPathStroker(QPen(Qt::black, 1.4)).createStroke(needle);
        QImage shadow = soft_shadow(big, QTransform::fromScale(k, k).map(stroke), QPointF(2.5 * k, 3 * k), 1.5 * k,
                                    QColor(0, 0, 0, 110));
        p.save();
        p.resetTransform();
        p.drawImage(0, 0, shadow);
        p.restore();
        p.setPen(QPen(QColor(10, 10, 10), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pivot, at(0, radius - 30));
        p.setPen(QPen(QColor(10, 10, 10), 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0, radius - 30), tip);
    }
    // The window's frame casts a shadow onto the dial.
    for (int i = 0; i < 7; ++i) {
        const qreal a = 70.0 * std::pow(0.6, i);
        p.setPen(QPen(QColor(0, 0, 0, static_cast<int>(a)), 1));
        p.drawLine(QPointF(dial.left(), dial.top() + i + 0.5), QPointF(dial.right(), dial.top() + i + 0.5));
        p.drawLine(QPointF(dial.left() + i + 0.5, dial.top() + i), QPointF(dial.left() + i + 0.5, dial.bottom()));
    }
    p.restore();

    // Reflections on the clear cover.
    {
        QPainterPath band;
        band.moveTo(window.left() + 40, window.top());
        band.lineTo(window.left() + 95, window.top());
        band.lineTo(window.left() + 30, window.bottom());
        band.lineTo(window.left() - 25, window.bottom());
        band.closeSubpath();
        p.save();
        p.setClipRect(window);
        QLinearGradient sheen(window.topLeft(), window.bottomLeft());
        sheen.setColorAt(0, QColor(255, 255, 255, 70));
        sheen.setColorAt(1, QColor(255, 255, 255, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(sheen);
        p.drawPath(band);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
        p.drawLine(QPointF(window.left() + 4, window.top() + 1.5), QPointF(window.right() - 4, window.top() + 1.5));
        p.restore();
    }

    // The black lower housing with the zero corrector and two screws.
    {
        const QRectF housing(22, 156, 190, 62);
        QLinearGradient g(housing.topLeft(), housing.bottomLeft());
        g.setColorAt(0, QColor(46, 46, 46));
        g.setColorAt(1, QColor(14, 14, 14));
        p.setPen(QPen(QColor(90, 90, 90), 0.7));
        p.setBrush(g);
        p.drawRoundedRect(housing, 4, 4);
        const QPointF c(117, 187);
        QRadialGradient knob(c - QPointF(3, 3), 13);
        knob.setColorAt(0, QColor(120, 120, 120));
        knob.setColorAt(1, QColor(10, 10, 10));
        p.setPen(QPen(QColor(0, 0, 0), 0.8));
        p.setBrush(knob);
        p.drawEllipse(c, 9, 9);
        p.setPen(QPen(QColor(4, 4, 4), 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c + QPointF(-6, 2), c + QPointF(6, -2));
        for (const QPointF s : {QPointF(34, 206), QPointF(200, 206)}) {
            QRadialGradient head(s - QPointF(1.5, 1.5), 6);
            head.setColorAt(0, QColor(190, 190, 190));
            head.setColorAt(1, QColor(40, 40, 40));
            p.setPen(QPen(QColor(10, 10, 10), 0.6));
            p.setBrush(head);
            p.drawEllipse(s, 4, 4);
            p.setPen(QPen(QColor(20, 20, 20), 1.1));
            p.drawLine(s + QPointF(-3, 0), s + QPointF(3, 0));
        }
    }
    p.end();

    // The camera: a little softness, grey tones, a vignette and film grain.
    const int pw = w * scale;
    const int ph = h * scale;
    QImage photo = big.scaled(pw, ph, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    Grain grain(20240915);
    for (int y = 0; y < ph; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < pw; ++x) {
            const QRgb c = row[x];
            double v = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            const double dx = (x - pw / 2.0) / (pw / 2.0);
            const double dy = (y - ph / 2.0) / (ph / 2.0);
            v *= 1.0 - 0.12 * (dx * dx + dy * dy);
            v += grain.gaussian() * 3.2;
            const int g = std::clamp(static_cast<int>(std::lround(v)), 1, 255);
            row[x] = qRgb(g, g, g);
        }
    }
    return photo;
}

// ---------------------------------------------------------------------------
// Window icon: a panel ammeter in colour, on a transparent background.

QImage paint_icon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    smooth(p);
    const qreal k = size / 256.0;
    p.scale(k, k);

    QPainterPath body;
    body.addRoundedRect(QRectF(14, 12, 228, 232), 34, 34);
    if (size >= 128) {
        QImage shadow = soft_shadow(icon, QTransform::fromScale(k, k).map(body), QPointF(2 * k * 3, 3 * k * 3),
                                    4 * k * 2, QColor(0, 0, 0, 110));
        p.save();
        p.resetTransform();
        p.drawImage(0, 0, shadow);
        p.restore();
    }
    QLinearGradient bezel(14, 12, 160, 260);
    bezel.setColorAt(0, QColor(92, 96, 106));
    bezel.setColorAt(0.4, QColor(36, 38, 44));
    bezel.setColorAt(1, QColor(14, 14, 18));
    p.setPen(QPen(QColor(8, 8, 10), 3));
    p.setBrush(bezel);
    p.drawPath(body);

    const QRectF dial(34, 32, 188, 130);
    QLinearGradient paper(dial.topLeft(), dial.bottomRight());
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(226, 230, 236));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(dial, 14, 14);

    p.save();
    p.setClipRect(dial);
    const QPointF pivot(128, 190);
    const qreal radius = 122;
    auto at = [&](qreal t, qreal r) {
        const qreal a = (-40 + 80 * t) * M_PI / 180;
        return pivot + QPointF(std::sin(a) * r, -std::cos(a) * r);
    };
    const QColor print(20, 22, 30);
    const int ticks = size >= 128 ? 20 : 8;
    for (int i = 0; i <= ticks; ++i) {
        const bool major = i % (ticks / 4) == 0;
        p.setPen(QPen(print, major ? 7 : 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(at(static_cast<qreal>(i) / ticks, radius - 6), at(static_cast<qreal>(i) / ticks, radius + (major ? 22 : 12)));
    }
    p.setPen(QPen(print, 5));
    p.drawArc(QRectF(pivot.x() - radius + 6, pivot.y() - radius + 6, 2 * radius - 12, 2 * radius - 12), 50 * 16, 80 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(print);
    p.drawPath(fit_height(text_outline(QStringLiteral("A"), kSans, QFont::Bold, 100), 128, 96, 48));
    // Red needle.
    p.setPen(QPen(QColor(214, 28, 32), size >= 128 ? 7 : 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, at(0.72, radius + 14));
    p.restore();

    // Lower case with a black (−) and a red (+) terminal.
    for (int i = 0; i < 2; ++i) {
        const QPointF c(i == 0 ? 84 : 172, 202);
        QRadialGradient g(c - QPointF(8, 8), 30);
        if (i == 0) {
            g.setColorAt(0, QColor(150, 152, 160));
            g.setColorAt(1, QColor(20, 20, 24));
        } else {
            g.setColorAt(0, QColor(255, 140, 130));
            g.setColorAt(1, QColor(150, 10, 16));
        }
        p.setPen(QPen(QColor(6, 6, 8), 3));
        p.setBrush(g);
        p.drawEllipse(c, 20, 20);
    }
    p.end();
    return icon;
}
