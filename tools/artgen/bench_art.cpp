// The pictures of the bench: resistance box, plug key, battery, switch,
// ammeter and needle. One light falls from the top left on all of them.
//
// The program places these pictures by fixed coordinates and runs its wires to
// fixed points on them, so every part that a wire meets, and the ammeter's
// scale under the needle, sits on exact pixels; the numbers below are picture
// pixels (x 120–128 is the nine columns 120 to 128). The points by which the
// program places its needle and its resistance label over the pictures are
// named in bench/picture_points.h, which the program reads too.

#include <QLinearGradient>
#include <QRadialGradient>
#include <QRegion>
#include <array>
#include <cmath>

#include "art.h"
#include "bench/picture_points.h"
#include "paint_kit.h"

namespace {

const QString kSans = QStringLiteral("Liberation Sans");

// Brass, as polished fittings: bright where the light meets it, brown in shade.
const QColor kBrassLight(250, 226, 152);
const QColor kBrass(214, 170, 78);
const QColor kBrassDark(138, 98, 38);
const QColor kBrassDeep(96, 66, 24);

QLinearGradient brass_across(qreal x0, qreal x1)
{
    // A round brass part lit from the left: a bright streak near the left edge.
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0.0, kBrassDark);
    g.setColorAt(0.22, kBrassLight);
    g.setColorAt(0.5, kBrass);
    g.setColorAt(1.0, kBrassDeep);
    return g;
}

QLinearGradient brass_down(qreal y0, qreal y1)
{
    // A flat brass bar seen from above: lit top edge, shaded bottom edge.
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0.0, kBrassLight);
    g.setColorAt(0.25, QColor(236, 200, 112));
    g.setColorAt(0.7, kBrass);
    g.setColorAt(1.0, kBrassDark);
    return g;
}

// A small slotted screw head.
void screw(QPainter& p, QPointF c, qreal r, qreal slot_angle)
{
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.6);
    g.setColorAt(0, QColor(236, 237, 240));
    g.setColorAt(0.6, QColor(160, 162, 168));
    g.setColorAt(1, QColor(92, 94, 100));
    p.setPen(QPen(QColor(70, 72, 78), 0.8));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    const qreal dx = std::cos(slot_angle) * r * 0.8;
    const qreal dy = std::sin(slot_angle) * r * 0.8;
    p.setPen(QPen(QColor(50, 50, 56), std::max<qreal>(0.9, r * 0.32), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c - QPointF(dx, dy), c + QPointF(dx, dy));
}

// Light from the top left on a flat part: a bright edge up and left, a dark
// edge down and right.
void bevel(QPainter& p, const QPainterPath& shape, qreal width, int light_alpha, int dark_alpha)
{
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, QColor(255, 255, 255, light_alpha));
    g.setColorAt(0.5, QColor(255, 255, 255, 0));
    g.setColorAt(0.5, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, dark_alpha));
    p.save();
    p.setClipPath(shape);
    p.strokePath(shape, QPen(QBrush(g), width * 2));
    p.restore();
}

}  // namespace

// ---------------------------------------------------------------------------
// Resistance box, 228 × 137, opaque.
//
// Exact parts: the brass bar along y 5–16; its four gaps at x 46–48, 89–92,
// 133–136, 176–179; the black terminal knobs at x 7–21 and 206–219 on dark
// washers that reach out to the wire ends (4–5, 11) and (220–222, 10–11); the
// values under the coils at y 51–64; the Ω at x 124–137, y 82–94. The red
// value label of the program stands at (92, 76), left of the Ω.

QImage paint_resistance_box(int scale)
{
    QImage image = opaque_canvas(228, 137, scale);
    QPainter p(&image);
    smooth(p);

    // Shadow on the table under the box and its feet.
    QPainterPath footprint;
    footprint.addRoundedRect(QRectF(6, 108, 216, 24), 10, 10);
    p.drawImage(0, 0, soft_shadow(image, footprint, QPointF(3, 2), 3, QColor(40, 36, 30, 80)));

    // Two slanted grey feet.
    for (int side = 0; side < 2; ++side) {
        QPolygonF foot;
        if (side == 0) {
            foot << QPointF(16, 110) << QPointF(44, 110) << QPointF(34, 132) << QPointF(5, 132);
        } else {
            foot << QPointF(184, 110) << QPointF(212, 110) << QPointF(223, 132) << QPointF(194, 132);
        }
        QLinearGradient g(foot.boundingRect().topLeft(), foot.boundingRect().bottomRight());
        g.setColorAt(0, QColor(182, 184, 190));
        g.setColorAt(0.45, QColor(132, 134, 140));
        g.setColorAt(1, QColor(78, 80, 86));
        p.setPen(QPen(QColor(70, 72, 78), 0.8));
        p.setBrush(g);
        p.drawPolygon(foot);
        // Rubber sole.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 52, 56));
        const QRectF sole = side == 0 ? QRectF(5, 129.5, 29.5, 3) : QRectF(194, 129.5, 29.5, 3);
        p.drawRoundedRect(sole, 1.2, 1.2);
    }

    // The ivory body: a lid seen from above and the front edge below it.
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 1.5, 225, 114), 6, 6);
    QLinearGradient ivory(0, 0, 0, 100);
    ivory.setColorAt(0, QColor(250, 245, 228));
    ivory.setColorAt(1, QColor(238, 229, 204));
    p.setPen(Qt::NoPen);
    p.setBrush(ivory);
    p.drawPath(body);

    QPainterPath front;
    front.addRect(QRectF(0, 101, 228, 20));
    front = front.intersected(body);
    QLinearGradient front_light(0, 101, 0, 116);
    front_light.setColorAt(0, QColor(226, 214, 184));
    front_light.setColorAt(1, QColor(196, 182, 148));
    p.setBrush(front_light);
    p.drawPath(front);
    p.setPen(QPen(QColor(255, 252, 240), 1.0));
    p.drawLine(QPointF(3, 101.5), QPointF(225, 101.5));
    bevel(p, body, 1.2, 230, 120);
    p.setPen(QPen(QColor(150, 136, 104), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    // The maker's plate text on the front edge.
    {
        const QPainterPath caption = fit_height(text_outline(QStringLiteral("МАГАЗИН СОПРОТИВЛЕНИЙ"), kSans, QFont::Bold, 100),
                                                114, 105.5, 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 236, 200));
        p.drawPath(caption.translated(0.6, 0.6));
        p.setBrush(QColor(112, 98, 70));
        p.drawPath(caption);
    }

    // Two screws holding the lid.
    screw(p, QPointF(10.5, 92.5), 3.2, 0.6);
    screw(p, QPointF(217.5, 92.5), 3.2, 2.2);

    // Coils: a U of resistance wire under each gap, longer for a larger value.
    struct Coil {
        qreal centre;  // the gap's middle
        qreal bottom;
        const char* value;
    };
    const std::array<Coil, 4> coils{{{47.5, 31, "1"}, {91, 37, "2"}, {135, 37, "2"}, {178, 44, "5"}}};
    for (const Coil& coil : coils) {
        const qreal half = 7;
        QPainterPath u;
        u.moveTo(coil.centre - half, 16);
        u.lineTo(coil.centre - half, coil.bottom - half);
        u.arcTo(QRectF(coil.centre - half, coil.bottom - 2 * half, 2 * half, 2 * half), 180, 180);
        u.lineTo(coil.centre + half, 16);

        const QPainterPath thick = QPainterPathStroker(QPen(Qt::black, 5.5, Qt::SolidLine, Qt::FlatCap)).createStroke(u);
        p.drawImage(0, 0, soft_shadow(image, thick, QPointF(1.6, 1.8), 1.5, QColor(90, 70, 40, 110)));
        p.setPen(QPen(kBrassDeep, 5.5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(u);
        p.setPen(QPen(kBrassDark, 3.6, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(u);

        // The windings, each a bright slanted turn with a shaded back.
        const qreal length = u.length();
        for (qreal s = 1.6; s < length - 0.5; s += 1.9) {
            const qreal t = u.percentAtLength(s);
            const QPointF at = u.pointAtPercent(t);
            const qreal angle = -u.angleAtPercent(t) * M_PI / 180.0;
            const QPointF along(std::cos(angle), std::sin(angle));
            const QPointF across(-along.y(), along.x());
            p.setPen(QPen(QColor(248, 214, 130), 1.15, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at + across * 2.5 - along * 0.6, at - across * 2.5 + along * 0.6);
            p.setPen(QPen(QColor(255, 246, 206, 200), 0.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at + across * 2.2 - along * 0.9, at - across * 0.4 - along * 0.3);
        }

        // The value printed under the coil.
        const QPainterPath digit = fit_height(text_outline(QString::fromLatin1(coil.value), kSans, QFont::Bold, 100),
                                              coil.centre, 51, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 26, 22));
        p.drawPath(digit);
    }

    // The unit after the program's red value label.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 26, 22));
    p.drawPath(fit_to(text_outline(QString(QChar(0x03A9)), kSans, QFont::Bold, 100), QRectF(ohm_sign_left, 82, 14, 13)));

    // The brass bar, y 5–16, cut into five blocks by the four gaps.
    {
        QPainterPath bar;
        bar.addRect(QRectF(16, 5, 197, 12));
        p.drawImage(0, 0, soft_shadow(image, bar, QPointF(1.5, 2), 1.5, QColor(80, 60, 30, 120)));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    const std::array<std::pair<int, int>, 5> blocks{{{16, 45}, {49, 88}, {93, 132}, {137, 175}, {180, 212}}};
    for (const auto& [x0, x1] : blocks) {
        p.fillRect(QRect(x0, 5, x1 - x0 + 1, 12), brass_down(5, 17));
        // Ends of the blocks: the left end faces the light, the right end does not.
        p.fillRect(QRect(x0, 6, 1, 10), QColor(252, 232, 168));
        p.fillRect(QRect(x1, 6, 1, 10), kBrassDark);
    }
    // The gaps: dark slots between the blocks.
    const std::array<std::pair<int, int>, 4> gaps{{{46, 48}, {89, 92}, {133, 136}, {176, 179}}};
    for (const auto& [x0, x1] : gaps) {
        QLinearGradient slot(0, 5, 0, 17);
        slot.setColorAt(0, QColor(92, 74, 46));
        slot.setColorAt(1, QColor(40, 32, 22));
        p.fillRect(QRect(x0, 5, x1 - x0 + 1, 12), slot);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // A few screws fixing the blocks to the lid.
    for (qreal x : {31.0, 69.0, 112.5, 156.0, 196.0}) {
        screw(p, QPointF(x, 11), 2.4, 0.9);
    }

    // The two terminals: a dark washer under a black knurled knob.
    for (const qreal centre : {14.5, 213.0}) {
        const QRectF washer(centre - 12.5, 5.5, 25, 13);
        p.drawImage(0, 0, [&] {
            QPainterPath w;
            w.addEllipse(washer);
            return soft_shadow(image, w, QPointF(1.2, 1.6), 1.2, QColor(40, 30, 20, 120));
        }());
        QLinearGradient steel(washer.topLeft(), washer.bottomRight());
        steel.setColorAt(0, QColor(92, 94, 100));
        steel.setColorAt(0.5, QColor(44, 45, 50));
        steel.setColorAt(1, QColor(22, 22, 26));
        p.setPen(QPen(QColor(18, 18, 20), 0.8));
        p.setBrush(steel);
        p.drawEllipse(washer);

        const qreal half = centre == 14.5 ? 7.5 : 7.0;  // x 7–21 and 206–219
        const qreal left = centre - half;
        const qreal right = centre + half;
        // Knurled side of the knob.
        QPainterPath side;
        side.moveTo(left, 6.5);
        side.lineTo(left, 14);
        side.arcTo(QRectF(left, 11, right - left, 6), 180, 180);
        side.lineTo(right, 6.5);
        side.closeSubpath();
        QLinearGradient bakelite(left, 0, right, 0);
        bakelite.setColorAt(0, QColor(58, 58, 62));
        bakelite.setColorAt(0.25, QColor(92, 92, 98));
        bakelite.setColorAt(0.6, QColor(30, 30, 33));
        bakelite.setColorAt(1, QColor(14, 14, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(bakelite);
        p.drawPath(side);
        p.setPen(QPen(QColor(8, 8, 10, 150), 0.7));
        for (qreal x = left + 1.5; x < right - 0.5; x += 1.9) {
            p.drawLine(QPointF(x, 8.5), QPointF(x, 14.5 + 2.6 * std::sin(M_PI * (x - left) / (right - left))));
        }
        // Domed top.
        const QRectF top(left, 3.5, right - left, 6);
        QRadialGradient dome(QPointF(left + 4, 4.8), 10);
        dome.setColorAt(0, QColor(150, 150, 156));
        dome.setColorAt(0.45, QColor(62, 62, 68));
        dome.setColorAt(1, QColor(22, 22, 25));
        p.setPen(QPen(QColor(12, 12, 14), 0.6));
        p.setBrush(dome);
        p.drawEllipse(top);
    }

    return image;
}

// ---------------------------------------------------------------------------
// Plug key, 17 × 37, sprite: the turned grey head on rows 0–15 over the full
// width, the brass shaft on columns 4–12 (rows 16–36), and the brass jaws on
// columns 2–13 (rows 18–29) that lie on the box's bar across the gap.

QImage paint_plug_key(int scale)
{
    QImage layer = sprite_layer(17, 37, scale);
    QPainter p(&layer);
    smooth(p);
    // The key's silhouette is exact: smoothing inside it, nothing outside.
    QRegion silhouette(0, 0, 17, 16);
    silhouette += QRegion(4, 16, 9, 21);
    silhouette += QRegion(2, 18, 12, 12);
    p.setClipRegion(silhouette);

    // Shaft, a brass cylinder ending in a rounded tip.
    QPainterPath shaft;
    shaft.moveTo(4, 16);
    shaft.lineTo(4, 34.5);
    shaft.quadTo(4, 37, 6.5, 37);
    shaft.lineTo(10.5, 37);
    shaft.quadTo(13, 37, 13, 34.5);
    shaft.lineTo(13, 16);
    shaft.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(brass_across(4, 13));
    p.drawPath(shaft);

    // Jaws: two brass clamp plates gripping the bar on both sides of the gap.
    for (const QRectF& jaw : {QRectF(2, 18, 6, 12), QRectF(9, 18, 5, 12)}) {
        QLinearGradient g(jaw.topLeft(), jaw.bottomRight());
        g.setColorAt(0, kBrassLight);
        g.setColorAt(0.5, kBrass);
        g.setColorAt(1, kBrassDark);
        p.setPen(QPen(kBrassDeep, 0.8));
        p.setBrush(g);
        p.drawRect(jaw.adjusted(0.4, 0.4, -0.4, -0.4));
    }

    // Head: a turned grey cylinder, lit from the left.
    QPainterPath head;
    head.moveTo(0, 16);
    head.lineTo(0, 3.5);
    head.quadTo(0, 0.5, 3.5, 0.5);
    head.lineTo(13.5, 0.5);
    head.quadTo(17, 0.5, 17, 3.5);
    head.lineTo(17, 16);
    head.closeSubpath();
    QLinearGradient turned(0, 0, 17, 0);
    turned.setColorAt(0, QColor(126, 128, 134));
    turned.setColorAt(0.2, QColor(236, 237, 241));
    turned.setColorAt(0.42, QColor(182, 184, 190));
    turned.setColorAt(0.78, QColor(96, 98, 104));
    turned.setColorAt(1, QColor(62, 64, 70));
    p.setBrush(turned);
    p.setPen(Qt::NoPen);
    p.drawPath(head);
    // Turned grooves and the collar.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y : {5, 10}) {
        p.fillRect(QRect(0, y, 17, 1), QColor(40, 42, 48, 110));
        p.fillRect(QRect(0, y + 1, 17, 1), QColor(255, 255, 255, 70));
    }
    p.fillRect(QRect(0, 14, 17, 2), QColor(30, 32, 36, 120));
    p.setRenderHint(QPainter::Antialiasing, true);
    // The flat top catches the light.
    QLinearGradient top(0, 0, 17, 0);
    top.setColorAt(0, QColor(255, 255, 255, 60));
    top.setColorAt(0.3, QColor(255, 255, 255, 170));
    top.setColorAt(1, QColor(255, 255, 255, 20));
    p.setBrush(top);
    p.drawRoundedRect(QRectF(1.2, 1.0, 14.6, 2.2), 1, 1);

    p.end();
    return flatten_sprite(layer);
}

// ---------------------------------------------------------------------------
// Battery, 166 × 146, sprite: a car battery seen from above and in front,
// the silver negative post at the top left and the red positive one at the top
// right. The wires end at (13, 43) and (152–153, 43), on the brass clamps
// beside the posts.

QImage paint_battery(int scale)
{
    QImage layer = sprite_layer(166, 146, scale);
    QPainter p(&layer);
    smooth(p);
    // The shadow stays clear of the picture's corners, which must be background.
    {
        QPainterPath inside;
        inside.addRoundedRect(QRectF(0, 0, 166, 146), 14, 14);
        p.setClipPath(inside);
    }

    // Shadow on the table.
    {
        QPainterPath base;
        base.addRoundedRect(QRectF(5, 120, 158, 16), 6, 6);
        p.drawImage(0, 0, soft_shadow(layer, base, QPointF(3, 4), 3, QColor(20, 20, 24, 150)));
    }

    // Front face of the case.
    QPainterPath front;
    front.moveTo(3, 58);
    front.lineTo(163, 58);
    front.lineTo(163, 131);
    front.quadTo(163, 137, 157, 137);
    front.lineTo(9, 137);
    front.quadTo(3, 137, 3, 131);
    front.closeSubpath();
    QLinearGradient case_light(3, 58, 163, 137);
    case_light.setColorAt(0, QColor(74, 77, 84));
    case_light.setColorAt(0.5, QColor(44, 46, 51));
    case_light.setColorAt(1, QColor(24, 25, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(case_light);
    p.drawPath(front);
    // Moulded ribs on the front.
    for (qreal x : {12.0, 154.0}) {
        QLinearGradient rib(x - 3, 0, x + 3, 0);
        rib.setColorAt(0, QColor(255, 255, 255, 36));
        rib.setColorAt(1, QColor(0, 0, 0, 60));
        p.setBrush(rib);
        p.drawRect(QRectF(x - 3, 64, 6, 66));
    }

    // Top face, foreshortened.
    QPolygonF top;
    top << QPointF(11, 16) << QPointF(155, 16) << QPointF(163, 58) << QPointF(3, 58);
    QLinearGradient lid(11, 16, 150, 62);
    lid.setColorAt(0, QColor(104, 107, 114));
    lid.setColorAt(0.6, QColor(72, 75, 81));
    lid.setColorAt(1, QColor(56, 58, 63));
    p.setBrush(lid);
    p.drawPolygon(top);
    // The raised cover in the middle of the lid.
    QPolygonF cover;
    cover << QPointF(44, 21) << QPointF(122, 21) << QPointF(125, 50) << QPointF(41, 50);
    p.setBrush(QColor(255, 255, 255, 26));
    p.setPen(QPen(QColor(20, 20, 24, 120), 0.8));
    p.drawPolygon(cover);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.8));
    p.drawLine(QPointF(44, 21.8), QPointF(122, 21.8));
    // Vent caps.
    for (int i = 0; i < 6; ++i) {
        const QPointF c(53.5 + i * 11.8, 35);
        QRadialGradient g(c - QPointF(1.5, 1.2), 5.5);
        g.setColorAt(0, QColor(128, 131, 138));
        g.setColorAt(1, QColor(34, 35, 39));
        p.setPen(QPen(QColor(18, 18, 20), 0.7));
        p.setBrush(g);
        p.drawEllipse(c, 4.4, 2.9);
        p.setPen(QPen(QColor(20, 20, 22), 0.9));
        p.drawLine(c - QPointF(2.2, 0), c + QPointF(2.2, 0));
    }
    // The edge between lid and front catches the light.
    p.setPen(QPen(QColor(150, 153, 160), 1.1));
    p.drawLine(QPointF(3.5, 58), QPointF(162.5, 58));
    p.setPen(QPen(QColor(150, 153, 160, 160), 0.9));
    p.drawLine(QPointF(11, 16.5), QPointF(155, 16.5));
    p.drawLine(QPointF(11, 16.5), QPointF(3.5, 57.5));
    p.setPen(QPen(QColor(20, 20, 24, 160), 0.9));
    p.drawLine(QPointF(155, 16.5), QPointF(162.5, 57.5));

    // The label on the front.
    {
        const QRectF label(22, 70, 122, 52);
        QLinearGradient blue(label.topLeft(), label.bottomLeft());
        blue.setColorAt(0, QColor(44, 96, 178));
        blue.setColorAt(1, QColor(18, 48, 110));
        p.setPen(QPen(QColor(12, 24, 56), 0.8));
        p.setBrush(blue);
        p.drawRoundedRect(label, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 60, 50));
        p.drawRect(QRectF(22.5, 108, 121, 4));
        p.setBrush(QColor(246, 248, 252));
        p.drawPath(fit_height(text_outline(QStringLiteral("АККУМУЛЯТОР"), kSans, QFont::Bold, 100), 83, 80, 9));
        p.setBrush(QColor(200, 214, 236));
        p.drawPath(fit_height(text_outline(QStringLiteral("СТАРТЕРНЫЙ"), kSans, QFont::Bold, 100), 83, 95, 6));
        // Gloss of the label's film.
        QLinearGradient gloss(label.topLeft(), label.bottomLeft());
        gloss.setColorAt(0, QColor(255, 255, 255, 60));
        gloss.setColorAt(0.45, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawRoundedRect(label.adjusted(1, 1, -1, -1), 2.5, 2.5);
    }

    // Polarity marks moulded into the lid, in front of the posts.
    p.setBrush(QColor(196, 198, 204));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(24.5, 52, 7, 2));          // −
    p.drawRect(QRectF(134.5, 52, 7, 2));         // +
    p.drawRect(QRectF(137, 49.5, 2, 7));

    // Posts with their cable clamps.
    struct Post {
        qreal x;          // axis of the post
        qreal clamp_end;  // outer end of the clamp's tongue, where the wire lies
        bool positive;
    };
    for (const Post& post : {Post{28, 8, false}, Post{138, 158, true}}) {
        // Tongue of the clamp, toward the wire.
        const QRectF tongue = post.positive ? QRectF(post.x, 39.5, post.clamp_end - post.x, 7.5)
                                            : QRectF(post.clamp_end, 39.5, post.x - post.clamp_end, 7.5);
        QLinearGradient g(0, tongue.top(), 0, tongue.bottom());
        g.setColorAt(0, kBrassLight);
        g.setColorAt(0.5, kBrass);
        g.setColorAt(1, kBrassDark);
        p.setPen(QPen(kBrassDeep, 0.8));
        p.setBrush(g);
        p.drawRoundedRect(tongue, 2.5, 2.5);
        // Ring of the clamp around the post.
        p.drawEllipse(QPointF(post.x, 44), 10.5, 5);
        // The clamp's bolt, nearer the post than the wire's end.
        const qreal bolt_x = post.positive ? post.x + 10 : post.x - 10;
        screw(p, QPointF(bolt_x, 43.3), 2.3, 0.3);

        // The post: a short cylinder.
        const qreal r = 7;
        QPainterPath side;
        side.moveTo(post.x - r, 32);
        side.lineTo(post.x - r, 43);
        side.arcTo(QRectF(post.x - r, 40, 2 * r, 6), 180, 180);
        side.lineTo(post.x + r, 32);
        side.closeSubpath();
        QLinearGradient metal(post.x - r, 0, post.x + r, 0);
        QLinearGradient cap(post.x - r, 29, post.x + r, 35);
        if (post.positive) {
            metal.setColorAt(0, QColor(128, 14, 20));
            metal.setColorAt(0.25, QColor(236, 84, 84));
            metal.setColorAt(0.55, QColor(196, 30, 36));
            metal.setColorAt(1, QColor(104, 8, 14));
            cap.setColorAt(0, QColor(250, 130, 128));
            cap.setColorAt(1, QColor(196, 36, 40));
        } else {
            metal.setColorAt(0, QColor(150, 152, 158));
            metal.setColorAt(0.25, QColor(248, 249, 252));
            metal.setColorAt(0.55, QColor(204, 206, 212));
            metal.setColorAt(1, QColor(126, 128, 134));
            cap.setColorAt(0, QColor(252, 252, 254));
            cap.setColorAt(1, QColor(196, 198, 204));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(metal);
        p.drawPath(side);
        p.setPen(QPen(post.positive ? QColor(110, 10, 16) : QColor(120, 122, 128), 0.7));
        p.setBrush(cap);
        p.drawEllipse(QRectF(post.x - r, 29, 2 * r, 6));
    }

    p.end();
    return flatten_sprite(layer);
}

// ---------------------------------------------------------------------------
// Switch, 103 × 103, opaque: a brushed plate (x 3–99, y 6–96) with a round
// push-button 58 px across centred on (50, 50). Brass terminal blocks sit at
// the middles of the four edges, where the wires end: (50, 4), (50, 97),
// (1, 50) and (100, 50).

QImage paint_switch(bool on, int scale)
{
    QImage image = opaque_canvas(103, 103, scale);
    QPainter p(&image);
    smooth(p);

    QPainterPath plate;
    plate.addRoundedRect(QRectF(3, 6, 97, 91), 9, 9);
    p.drawImage(0, 0, soft_shadow(image, plate, QPointF(2, 2.5), 2, QColor(30, 30, 36, 110)));

    QLinearGradient steel(3, 6, 100, 97);
    steel.setColorAt(0, QColor(234, 236, 240));
    steel.setColorAt(0.5, QColor(196, 199, 205));
    steel.setColorAt(1, QColor(148, 151, 158));
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawPath(plate);
    // Brushing: fine horizontal streaks.
    {
        Grain grain(7);  // the same brushing on both plates
        p.save();
        p.setClipPath(plate);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int y = 6; y <= 96; ++y) {
            for (int x = 3; x < 100;) {
                const int run = 4 + static_cast<int>(grain.uniform() * 30);
                const double v = grain.gaussian();
                const int alpha = std::min(40, static_cast<int>(std::abs(v) * 14));
                p.fillRect(QRect(x, y, run, 1), v > 0 ? QColor(255, 255, 255, alpha) : QColor(40, 44, 52, alpha));
                x += run;
            }
        }
        p.restore();
    }
    bevel(p, plate, 1.4, 240, 150);
    p.setPen(QPen(QColor(96, 99, 106), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plate);

    // Caption in small black capitals, top left.
    {
        const QString caption = on ? QStringLiteral("ВКЛ") : QStringLiteral("ВЫКЛ");
        const QPainterPath raw = text_outline(caption, kSans, QFont::Bold, 100);
        const qreal height = 6;
        const qreal width = raw.boundingRect().width() * height / raw.boundingRect().height();
        const QPainterPath text = fit_to(raw, QRectF(9, 10, width, height));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawPath(text.translated(0.6, 0.7));
        p.setBrush(QColor(16, 16, 18));
        p.drawPath(text);
    }

    // The button's seat: a dark ring, lit on its upper left rim.
    const QPointF centre(50, 50);
    {
        QPainterPath seat;
        seat.addEllipse(centre, 33, 33);
        p.drawImage(0, 0, soft_shadow(image, seat, QPointF(1.5, 2), 1.5, QColor(20, 20, 26, 130)));
        QLinearGradient ring(17, 17, 83, 83);
        ring.setColorAt(0, QColor(128, 131, 138));
        ring.setColorAt(0.5, QColor(52, 54, 60));
        ring.setColorAt(1, QColor(22, 22, 26));
        p.setPen(QPen(QColor(40, 42, 46), 0.8));
        p.setBrush(ring);
        p.drawEllipse(centre, 33, 33);
        QLinearGradient well(20, 20, 80, 80);
        well.setColorAt(0, QColor(16, 16, 18));
        well.setColorAt(1, QColor(96, 98, 104));
        p.setPen(Qt::NoPen);
        p.setBrush(well);
        p.drawEllipse(centre, 30.8, 30.8);
    }

    // The glossy button, 58 px across.
    {
        QPainterPath cap;
        cap.addEllipse(centre, 29, 29);
        p.drawImage(0, 0, soft_shadow(image, cap, QPointF(1.2, 1.8), 1.2, QColor(0, 0, 0, 150)));
        QRadialGradient body(QPointF(40, 38), 44, QPointF(38, 34));
        if (on) {
            body.setColorAt(0, QColor(180, 255, 176));
            body.setColorAt(0.3, QColor(58, 198, 82));
            body.setColorAt(0.72, QColor(18, 128, 44));
            body.setColorAt(1, QColor(6, 70, 22));
        } else {
            body.setColorAt(0, QColor(255, 150, 156));
            body.setColorAt(0.3, QColor(214, 30, 52));
            body.setColorAt(0.72, QColor(148, 8, 30));
            body.setColorAt(1, QColor(86, 2, 16));
        }
        p.setPen(QPen(on ? QColor(6, 60, 20) : QColor(70, 2, 12), 0.9));
        p.setBrush(body);
        p.drawPath(cap);
        // Reflection of the light on the dome.
        QLinearGradient gloss(0, 22, 0, 48);
        gloss.setColorAt(0, QColor(255, 255, 255, 190));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawEllipse(QRectF(31, 23, 36, 22));
        // The rim's lower right glows with light through the plastic.
        QRadialGradient glow(QPointF(60, 62), 26);
        glow.setColorAt(0, QColor(255, 255, 255, 0));
        glow.setColorAt(0.75, QColor(255, 255, 255, 0));
        glow.setColorAt(1, on ? QColor(160, 255, 160, 70) : QColor(255, 140, 140, 70));
        p.setBrush(glow);
        p.drawPath(cap);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(QPointF(38.5, 31.5), 3.2, 2.2);
    }

    // Terminal blocks with their screws.
    const std::array<QRectF, 4> blocks{{QRectF(43, 0.5, 14, 9.5), QRectF(43, 93, 14, 9.5), QRectF(0.5, 43, 9.5, 14),
                                        QRectF(93, 43, 9.5, 14)}};
    for (const QRectF& block : blocks) {
        QPainterPath b;
        b.addRoundedRect(block, 2, 2);
        p.drawImage(0, 0, soft_shadow(image, b, QPointF(1, 1.3), 1, QColor(20, 20, 20, 120)));
        QLinearGradient g(block.topLeft(), block.bottomRight());
        g.setColorAt(0, kBrassLight);
        g.setColorAt(0.55, kBrass);
        g.setColorAt(1, kBrassDark);
        p.setPen(QPen(kBrassDeep, 0.8));
        p.setBrush(g);
        p.drawPath(b);
        screw(p, block.center(), 2.6, block.width() > block.height() ? 0.5 : 2.0);
    }

    return image;
}

// ---------------------------------------------------------------------------
// Ammeter, 248 × 159, opaque: black bezel, white dial x 13–235, y 15–100,
// dark lower case y 101–154 with the terminals centred on (67, 139), minus,
// and (183, 139), plus. The scale is crisp: its line on y 45 from x 24 to 224,
// one-pixel ticks at x 24 + 5k down to y 54 (every 50 px), 51 (other tens) or
// 49; the numbers 0, 1, 2 on y 28–39 above x 24, 124, 224; the A on x 120–128,
// y 85–96. The program's needle stands over x 20–29, y 60–101 at zero.

QImage paint_ammeter(int scale)
{
    QImage image = opaque_canvas(248, 159, scale);
    QPainter p(&image);
    smooth(p);

    QPainterPath body;
    body.addRoundedRect(QRectF(3, 3, 242, 152), 12, 12);
    p.drawImage(0, 0, soft_shadow(image, body, QPointF(2, 2.6), 2, QColor(20, 20, 26, 120)));

    // Glossy black bezel.
    QLinearGradient bezel(3, 3, 120, 200);
    bezel.setColorAt(0, QColor(84, 86, 94));
    bezel.setColorAt(0.35, QColor(30, 31, 35));
    bezel.setColorAt(1, QColor(10, 10, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawPath(body);

    // Lower case, a moulded block of its own under the dial.
    QPainterPath lower;
    lower.addRect(QRectF(0, 101, 248, 60));
    lower = lower.intersected(body);
    QLinearGradient matte(0, 101, 0, 155);
    matte.setColorAt(0, QColor(62, 64, 70));
    matte.setColorAt(0.15, QColor(46, 48, 53));
    matte.setColorAt(1, QColor(24, 25, 28));
    p.setBrush(matte);
    p.drawPath(lower);
    bevel(p, body, 1.3, 150, 160);
    p.setPen(QPen(QColor(6, 6, 8), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    // The seam between dial window and case: a lit edge on y 101.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(4, 101, 240, 1), QColor(104, 107, 114));
    p.fillRect(QRect(4, 102, 240, 1), QColor(20, 20, 23));

    // The dial, and the bezel's shadow on its upper and left edges.
    p.fillRect(QRect(13, 15, 223, 86), Qt::white);
    const int inner[] = {70, 40, 20, 9, 3};
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRect(13, 15 + i, 223, 1), QColor(30, 30, 40, inner[i]));
        p.fillRect(QRect(13 + i, 15 + i + 1, 1, 85 - i), QColor(30, 30, 40, inner[i]));
    }
    // The right and lower edges of the window catch a little light.
    p.fillRect(QRect(235, 15, 1, 86), QColor(150, 152, 160, 120));

    // The scale: one-pixel strokes on whole pixels, nothing smoothed.
    const QColor scale_ink(16, 16, 20);
    p.fillRect(QRect(scale_zero_x, 45, 201, 1), scale_ink);
    for (int k = 0; k <= 40; ++k) {
        const int x = scale_zero_x + 5 * k;
        const int bottom = k % 10 == 0 ? long_tick_bottom : k % 2 == 0 ? 51 : 49;
        p.fillRect(QRect(x, 46, 1, bottom - 45), scale_ink);
    }
    p.setRenderHint(QPainter::Antialiasing, true);

    // Numbers and the unit.
    p.setPen(Qt::NoPen);
    p.setBrush(scale_ink);
    const char* numbers[] = {"0", "1", "2"};
    for (int i = 0; i < 3; ++i) {
        p.drawPath(fit_height(text_outline(QString::fromLatin1(numbers[i]), kSans, QFont::Normal, 100),
                              scale_zero_x + 0.5 + 100 * i, 28, 12));
    }
    p.drawPath(fit_to(text_outline(QStringLiteral("A"), kSans, QFont::Bold, 100), QRectF(120, 85, 9, 12)));
    // Accuracy class and the mark for a horizontal panel, small, in the corner.
    p.setBrush(QColor(70, 70, 78));
    p.drawPath(fit_height(text_outline(QStringLiteral("1,5"), kSans, QFont::Normal, 100), 214, 89, 6));
    p.setPen(QPen(QColor(70, 70, 78), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(214.2, 92), 6.3, 6.3);
    p.drawLine(QPointF(190, 95.5), QPointF(200, 95.5));
    p.drawLine(QPointF(195, 95.5), QPointF(195, 89));

    // The name of the instrument on the case.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    const QPainterPath name = fit_height(text_outline(QStringLiteral("АМПЕРМЕТР"), kSans, QFont::Bold, 100), 124, 108, 6.5);
    p.drawPath(name.translated(0.6, 0.6));
    p.setBrush(QColor(176, 178, 186));
    p.drawPath(name);

    // Zero corrector between the terminals.
    {
        const QPointF c(125, 137.5);
        QRadialGradient g(c - QPointF(2, 2), 9);
        g.setColorAt(0, QColor(90, 92, 98));
        g.setColorAt(1, QColor(18, 18, 20));
        p.setPen(QPen(QColor(8, 8, 10), 0.8));
        p.setBrush(g);
        p.drawEllipse(c, 6, 6);
        p.setPen(QPen(QColor(6, 6, 8), 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c + QPointF(-3.5, 1.2), c + QPointF(3.5, -1.2));
    }

    // Terminals: nickel-plated nuts with the post's hole where the wire ends.
    for (const QPointF c : {QPointF(67.5, 139.5), QPointF(183.5, 139.5)}) {
        QPainterPath nut;
        nut.addEllipse(c, 9.5, 9.5);
        p.drawImage(0, 0, soft_shadow(image, nut, QPointF(1.2, 1.6), 1.3, QColor(0, 0, 0, 170)));
        QLinearGradient nickel(c - QPointF(9, 9), c + QPointF(9, 9));
        nickel.setColorAt(0, QColor(246, 247, 250));
        nickel.setColorAt(0.45, QColor(186, 188, 194));
        nickel.setColorAt(1, QColor(98, 100, 106));
        p.setPen(QPen(QColor(40, 40, 44), 0.8));
        p.setBrush(nickel);
        p.drawPath(nut);
        // Knurling on the rim.
        p.setPen(QPen(QColor(60, 62, 68, 110), 0.6));
        for (int i = 0; i < 24; ++i) {
            const qreal a = i * M_PI / 12;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(c + d * 7.6, c + d * 9.2);
        }
        QLinearGradient groove(c - QPointF(6, 6), c + QPointF(6, 6));
        groove.setColorAt(0, QColor(120, 122, 128));
        groove.setColorAt(1, QColor(232, 234, 238));
        p.setPen(Qt::NoPen);
        p.setBrush(groove);
        p.drawEllipse(c, 6.2, 6.2);
        QRadialGradient hole(c + QPointF(0.8, 0.8), 4);
        hole.setColorAt(0, QColor(10, 10, 12));
        hole.setColorAt(0.7, QColor(24, 24, 28));
        hole.setColorAt(1, QColor(70, 72, 78));
        p.setBrush(hole);
        p.drawEllipse(c, 3.8, 3.8);
    }
    // Polarity signs: minus left of the minus terminal, plus right of the plus.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor sign(226, 228, 234);
    p.fillRect(QRect(46, 139, 8, 2), sign);
    p.fillRect(QRect(197, 139, 8, 2), sign);
    p.fillRect(QRect(200, 136, 2, 8), sign);

    return image;
}

// ---------------------------------------------------------------------------
// Needle, 10 × 42, sprite: an upright stepped wedge. Rows 0–7 are columns
// 4–5; the right edge steps out one column at rows 8, 17, 25 and 33, the left
// edge one row later, so rows 34–40 are the full width; row 41 is a grey base
// bar. Column 4 is the pointer. The outermost pixels of each step are blended
// toward white by how much of them the ideal slanted edge would cover.

QImage paint_needle(int scale)
{
    // Worked out row by row of the scaled picture, so that at scale 2 the
    // slanted edges fade in steps half as high; every column is scale pixels wide.
    QImage image(10 * scale, 42 * scale, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    const QColor body(14, 14, 18);
    auto put = [&](int x, int row, qreal coverage) {
        for (int i = 0; i < scale; ++i) {
            image.setPixelColor(x * scale + i, row, mix(QColor(255, 255, 255), body, coverage));
        }
    };

    const int right_steps[] = {8, 17, 25, 33, 42};
    const int left_steps[] = {9, 18, 26, 34, 42};
    for (int row = 0; row < 41 * scale; ++row) {
        const int y = row / scale;
        int right = needle_pointer_column + 1;
        int left = needle_pointer_column;
        for (int i = 0; i < 4; ++i) {
            if (y >= right_steps[i]) {
                ++right;
            }
            if (y >= left_steps[i]) {
                --left;
            }
        }
        for (int x = left; x <= right; ++x) {
            put(x, row, 1.0);
        }
        // The newest column on each side is only partly covered by the slant.
        auto edge = [&](const int* steps, int column) {
            for (int i = 0; i < 4; ++i) {
                if (y >= steps[i] && y < steps[i + 1] && steps[i + 1] != 42) {
                    const qreal t = static_cast<qreal>(row - steps[i] * scale + 1) /
                                    ((steps[i + 1] - steps[i]) * scale + 1);
                    put(column, row, 0.3 + 0.6 * t);
                }
            }
        };
        edge(right_steps, right);
        edge(left_steps, left);
    }
    // The tip softens into the dial.
    for (int i = 0; i < scale; ++i) {
        put(needle_pointer_column + 1, i, 0.55);
        put(needle_pointer_column + 1, scale + i, 0.8);
    }
    // Base bar.
    for (int x = 0; x < 10 * scale; ++x) {
        for (int i = 0; i < scale; ++i) {
            image.setPixelColor(x, 41 * scale + i,
                                mix(QColor(186, 188, 194), QColor(112, 114, 120), x / (10.0 * scale - 1)));
        }
    }
    return image;
}
