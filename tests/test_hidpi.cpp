// The window on a screen with a device pixel ratio of 2 (Qt's scale factor 2
// on the offscreen platform): the same layout in the window's own pixels, the
// pictures at twice the size, the drawing surfaces at twice the resolution
// with every point at twice its coordinates, and on screen one picture pixel
// to one screen pixel, so that nothing is enlarged or blurred.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "app/mainUnit.h"
#include "bench/tasks.h"
#include "display/bench_drawing.h"
#include "display/surface.h"
#include "tests/qt_test_versions.h"

namespace {

const QRgb silver = qRgb(192, 192, 192);
const QRgb white = qRgb(255, 255, 255);

// The rectangle in screen pixels of a widget's area, in a grab of the window.
QRect on_screen(const QWidget* widget, const QWidget* window)
{
    const QRect logical(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return QRect(logical.topLeft() * 2, logical.size() * 2);
}

// Whether a surface point lies within reach of a 3-px wire.
bool near_wire(QPointF p, const Task& layout)
{
    for (const Stroke& stroke : layout.wires) {
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
            if (QRectF(QRect(stroke[i], stroke[i + 1]).normalized().adjusted(-3, -3, 3, 3)).contains(p)) {
                return true;
            }
        }
    }
    return false;
}

// Every drawn pixel of the picture at twice the size stands on the canvas at
// twice the picture's position, except under the wires and what covers it.
void expect_picture_at_twice(const QImage& canvas, const QPixmap& picture, QPoint pos, const Task& layout,
                             const QRect& covered = {})
{
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int compared = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb pixel = image.pixel(x, y);
            const QPointF on_surface = QPointF(pos) + QPointF(x, y) / 2;
            if (qAlpha(pixel) != 255 || near_wire(on_surface, layout) || QRectF(covered).contains(on_surface)) {
                continue;
            }
            ++compared;
            const QPoint at = pos * 2 + QPoint(x, y);
            if (canvas.pixel(at) != pixel) {
                QFAIL(qPrintable(QStringLiteral("picture pixel %1,%2 at canvas %3,%4: %5 instead of %6")
                                     .arg(x).arg(y).arg(at.x()).arg(at.y())
                                     .arg(canvas.pixel(at), 8, 16).arg(pixel, 8, 16)));
            }
        }
    }
    QVERIFY2(compared > 0, "no pixel of the picture was compared");
}

// Whether an image is only an enlargement: every 2 × 2 block of one colour.
bool blocky(const QImage& image)
{
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        form = new MainWindow;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void window_keeps_its_layout();
    void bench_drawing_at_twice_the_coordinates_data();
    void bench_drawing_at_twice_the_coordinates();
    void bench_on_screen_one_to_one();
    void title_screen_on_screen_one_to_one();

private:
    MainWindow* form = nullptr;
};

void HiDpiTest::window_keeps_its_layout()
{
    QCOMPARE(form->devicePixelRatioF(), 2.0);
    QCOMPARE(form->pictures.scale, 2);
    QCOMPARE(form->size(), QSize(992, 669));
    // Picture controls take their picture's size in the window's pixels.
    QCOMPARE(form->controls.title.lettering->geometry(), QRect(352, 18, 340, 81));
    QCOMPARE(form->controls.title.photo->geometry(), QRect(85, 13, 234, 236));
    QCOMPARE(form->controls.procedure.schematics[0]->geometry(), QRect(24, 208, 293, 165));
    QCOMPARE(form->controls.experiment.needle->size(), QSize(10, 42));
    QCOMPARE(form->controls.experiment.drawing->geometry(), QRect(8, 12, 641, 473));
    QCOMPARE(form->controls.experiment.schematic->geometry(), QRect(680, 256, 293, 165));
    // The surfaces hold twice as many pixels each way.
    QCOMPARE(form->controls.experiment.drawing->canvas().size(), QSize(1282, 946));
    QCOMPARE(form->controls.experiment.drawing->canvas().devicePixelRatio(), 2.0);
    QCOMPARE(form->controls.experiment.schematic->canvas().size(), QSize(586, 330));
}

void HiDpiTest::bench_drawing_at_twice_the_coordinates_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("power");
    for (int task = 1; task <= 3; ++task) {
        QTest::addRow("task %d, power off", task) << task << false;
        QTest::addRow("task %d, power on", task) << task << true;
    }
}

void HiDpiTest::bench_drawing_at_twice_the_coordinates()
{
    QFETCH(int, task);
    QFETCH(bool, power);

    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    const auto& task_buttons = form->controls.experiment.task_buttons;
    if (task != 1) {
        QTest::mouseClick(task_buttons[task - 1], Qt::LeftButton);
    }
    BenchState bench = form->bench.state();
    bench.key1 = 1;  // a plug too, drawn without the handlers' needle swing
    bench.power_on = power ? 1 : 0;
    paint_bench(bench, form->pictures, *form->controls.experiment.drawing, *form->controls.experiment.schematic);

    const Pictures& pictures = form->pictures;
    const Task& layout = task_row(task);
    const QImage canvas = form->controls.experiment.drawing->canvas();
    const QRect plug(layout.box + plug_offsets[0], QSize(17, 37));
    expect_picture_at_twice(canvas, pictures.box, layout.box, layout, plug);
    expect_picture_at_twice(canvas, pictures.plug, plug.topLeft(), layout);
    expect_picture_at_twice(canvas, pictures.battery, layout.battery, layout);
    expect_picture_at_twice(canvas, power ? pictures.switch_on : pictures.switch_off, switch_position, layout);
    expect_picture_at_twice(canvas, pictures.ammeter, layout.meter, layout);

    // Each wire covers what it covers on a screen of ratio 1, twice over: a
    // 3-px wire through a point covers the pixel rows (or columns) from one
    // before it to one after, so six here, from 2 before twice the point.
    const QList<QRect> pictures_at{
        QRect(layout.box, QSize(228, 137)), QRect(layout.battery, QSize(166, 146)),
        QRect(switch_position, QSize(103, 103)), QRect(layout.meter, QSize(248, 159))};
    int crossings = 0;
    for (const Stroke& stroke : layout.wires) {
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
            const QPoint middle = (stroke[i] + stroke[i + 1]) / 2;
            const QPoint across = stroke[i].y() == stroke[i + 1].y() ? QPoint(0, 1) : QPoint(1, 0);
            const QRect around(middle - QPoint(5, 5), QSize(11, 11));
            if (std::any_of(pictures_at.begin(), pictures_at.end(), [&](const QRect& r) { return r.intersects(around); }) ||
                (stroke[i] - stroke[i + 1]).manhattanLength() < 12) {
                continue;
            }
            ++crossings;
            for (int k = -3; k <= 4; ++k) {
                const QPoint at = middle * 2 + across * k;
                const QRgb wanted = k == -3 || k == 4 ? white : silver;
                if (canvas.pixel(at) != wanted) {
                    QFAIL(qPrintable(QStringLiteral("wire through %1,%2: canvas %3,%4 is %5")
                                         .arg(middle.x()).arg(middle.y()).arg(at.x()).arg(at.y())
                                         .arg(canvas.pixel(at), 8, 16)));
                }
            }
        }
    }
    QVERIFY(crossings >= 4);

    // The schematic: the picture at twice the size over white.
    QImage schematic(586, 330, QImage::Format_RGB32);
    schematic.setDevicePixelRatio(2);
    schematic.fill(Qt::white);
    QPainter(&schematic).drawImage(0, 0, pictures.schematic(task_row(task)).toImage());
    QCOMPARE(form->controls.experiment.schematic->canvas().convertToFormat(QImage::Format_RGB32), schematic);
}

// The bench as the pupil sees it: the drawing's every pixel on a screen pixel
// of its own, the needle's drawn pixels too, and the dial through the
// needle's undrawn ones; the texts drawn at the screen's resolution.
void HiDpiTest::bench_on_screen_one_to_one()
{
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    const QImage screen = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), QSize(1984, 1338));

    const QImage canvas = form->controls.experiment.drawing->canvas();
    const QRect bench = on_screen(form->controls.experiment.drawing, form);
    const QRect needle = on_screen(form->controls.experiment.needle, form);
    const QRect resistance = on_screen(form->controls.experiment.resistance, form);
    const QImage needle_picture = form->pictures.needle.toImage().convertToFormat(QImage::Format_ARGB32);
    int through_needle = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QPoint at = bench.topLeft() + QPoint(x, y);
            if (resistance.contains(at)) {
                continue;
            }
            QRgb wanted = canvas.pixel(x, y);
            if (needle.contains(at)) {
                const QRgb n = needle_picture.pixel(at - needle.topLeft());
                if (qAlpha(n) == 255) {
                    wanted = n;
                } else {
                    ++through_needle;
                }
            }
            if (screen.pixel(at) != wanted) {
                QFAIL(qPrintable(QStringLiteral("screen %1,%2 is %3, the drawing %4")
                                     .arg(at.x()).arg(at.y()).arg(screen.pixel(at), 8, 16).arg(wanted, 8, 16)));
            }
        }
    }
    QVERIFY2(through_needle > 0, "the needle's undrawn pixels were not seen");

    const QImage verdict_label = screen.copy(on_screen(form->controls.experiment.division_caption, form));
    QVERIFY2(!blocky(verdict_label), "the text is an enlargement");
}

void HiDpiTest::title_screen_on_screen_one_to_one()
{
    const QImage screen = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QLabel* label : {form->controls.title.lettering, form->controls.title.photo}) {
        const QImage picture = label_pixmap(label).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), label->size() * 2);
        const QRect at = on_screen(label, form);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                const QRgb wanted = qAlpha(p) == 255 ? p : white;  // the title's undrawn pixels show the white screen
                if (screen.pixel(at.topLeft() + QPoint(x, y)) != wanted) {
                    QFAIL(qPrintable(QStringLiteral("%1 pixel %2,%3 is %4 on screen")
                                         .arg(label->objectName()).arg(x).arg(y)
                                         .arg(screen.pixel(at.topLeft() + QPoint(x, y)), 8, 16)));
                }
            }
        }
    }
    QVERIFY2(!blocky(screen.copy(on_screen(form->controls.title.heading, form))), "the title text is an enlargement");
}

int main(int argc, char* argv[])
{
    // Before the application exists, or it does not count.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
