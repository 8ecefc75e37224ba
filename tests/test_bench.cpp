// The bench model and its drawing: the resistance box's key table, the
// drawing of each task, the key boxes and the choice of task.

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/mainUnit.h"
#include "app/key_box.h"
#include "bench/resistance_box.h"
#include "bench/tasks.h"
#include "display/bench_drawing.h"
#include "display/surface.h"
#include "modal_box.h"

namespace {

const QColor silver(192, 192, 192);

// Whether a point lies within reach of a 3-px wire with round ends.
bool near_wire(QPoint p, const Task& layout)
{
    for (const Stroke& stroke : layout.wires) {
        // Written as i + 1 < size so that an empty stroke gives no pass; size() is unsigned, and
        // size() - 1 would wrap round to a huge number.
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
            // A wire may run leftwards or upwards, so the rectangle is normalized before it is
            // widened by 3 px on each side. A wire from (10, 20) to (50, 20) covers x 7 to 53 and
            // y 17 to 23. A slanted segment would cover its whole bounding box.
            const QRect segment = QRect(stroke[i], stroke[i + 1]).normalized().adjusted(-3, -3, 3, 3);
            if (segment.contains(p)) {
                return true;
            }
        }
    }
    return false;
}

// Checks that the picture stands on the canvas at pos: every sampled pixel of
// the picture that is drawn (a sprite's transparent pixels are not) shows on
// the canvas, except where a wire or one of the covering rectangles lies over it.
void expect_picture_at(const QImage& canvas, const QPixmap& picture, QPoint pos, const Task& layout,
                       const QList<QRect>& covered = {})
{
    // In this format pixel() gives plain colour with separate alpha, so an opaque pixel can be
    // compared directly with one of the canvas.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Counts the pixels really compared. If wires, coverings and transparency hid all the samples,
    // the loop would find no difference and the check would pass without having looked at
    // anything.
    int compared = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            const QPoint at = pos + QPoint(x, y);
            const QRgb pixel = image.pixel(x, y);
            // Partly transparent pixels are left out as well as clear ones, since on the canvas
            // they are mixed with what lies beneath and match neither colour.
            if (qAlpha(pixel) != 255 || near_wire(at, layout) ||
                std::any_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(at); })) {
                continue;
            }
            ++compared;
            if (canvas.pixel(at) != pixel) {
                QFAIL(qPrintable(QStringLiteral("picture pixel %1,%2 at canvas %3,%4: %5 instead of %6")
                                     .arg(x).arg(y).arg(at.x()).arg(at.y())
                                     .arg(canvas.pixel(at), 8, 16).arg(pixel, 8, 16)));
            }
        }
    }
    QVERIFY2(compared > 0, "no pixel of the picture was compared");
}

QRect rect_at(QPoint pos, const QPixmap& picture) { return QRect(pos, picture.size()); }

// The schematic of a task as the surface should hold it: the sprite over white.
QImage schematic_over_white(const Pictures& pictures, int task)
{
    QImage image(293, 165, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the transparent parts of the sprite would let them
    // show.
    image.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so drawing is finished before the
    // image is returned.
    QPainter(&image).drawPixmap(0, 0, pictures.schematic(task_row(task)));
    return image;
}

}  // namespace

// Some tests work through clicks and so cover the handlers, while others fill in the bench's
// fields or draw a BenchState of their own to look at one step alone. A fresh window for each row
// starts with task 1, no key plugged and 10 Ω.
class BenchTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        form = new MainWindow;
        form->show();
        // Goes to the experiment screen through the button, as a user would; the tests below click
        // controls of that screen.
        QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void key_table_data();
    void key_table();
    void all_keys_plugged_keeps_the_previous_box();

    void drawing_data();
    void drawing();
    void plugs_only_where_keys_are_plugged();
    void power_on_changes_only_the_switch();

    void key_box_plugs_and_unplugs_data();
    void key_box_plugs_and_unplugs();
    void fourth_key_is_refused();
    void key_change_with_power_on_swings_the_needle_back();
    void right_button_release_changes_no_key();
    void space_bar_toggles_without_changing_the_key();

    void tasks_data();
    void tasks();
    void task_change_with_power_on();

private:
    // Sends a press and a release. The button matters: the left one changes the mark of the box,
    // while the right one leaves it and still sends the release.
    void plug(KeyBox* box, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(box, button); }
    // The key fields alone, as the key boxes' handler records them.
    void record_keys(const QList<int>& keys)
    {
        for (int n = 1; n <= key_count; ++n) {
            form->bench.record_key(n, keys[n - 1] == 1);
        }
    }
    // The window's drawing surfaces as the bench drawing leaves them for a record.
    void draw(const BenchState& bench) { paint_bench(bench, form->pictures, *form->controls.experiment.drawing, *form->controls.experiment.schematic); }
    // Fills all four places, the verdict included, without running the check. Call it before the
    // action under test, or expect_answers_cleared() would find fields that may have been empty
    // all along.
    void set_answers()
    {
        form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
        form->controls.experiment.answers.reading->setText(QStringLiteral("0,2"));
        form->controls.experiment.answers.limit->setText(QStringLiteral("2"));
        form->controls.experiment.answers.verdict->setText(QStringLiteral("Правильно"));
    }
    void expect_answers_cleared()
    {
        QCOMPARE(form->controls.experiment.answers.division->text(), QString());
        QCOMPARE(form->controls.experiment.answers.reading->text(), QString());
        QCOMPARE(form->controls.experiment.answers.limit->text(), QString());
        QCOMPARE(form->controls.experiment.answers.verdict->text(), QString());
    }

    MainWindow* form = nullptr;
};

void BenchTest::key_table_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("r_box");
    QTest::addColumn<int>("deflection");
    // Fifteen of the sixteen sets of keys; the set with all four plugged has a test of its own.
    // Keys 1 to 4 take 1, 2, 2 and 5 Ω off the full 10, so keys 1 and 3 leave 7. The deflection is
    // 200 / r_box rounded to a whole pixel: 200 / 7 gives 29.
    const struct {
        QList<int> keys;
        int r_box, deflection;
    } rows[] = {
        {{0, 0, 0, 0}, 10, 20}, {{0, 0, 0, 1}, 5, 40},  {{0, 0, 1, 0}, 8, 25},  {{0, 0, 1, 1}, 3, 67},
        {{0, 1, 0, 0}, 8, 25},  {{0, 1, 0, 1}, 3, 67},  {{0, 1, 1, 0}, 6, 33},  {{0, 1, 1, 1}, 1, 200},
        {{1, 0, 0, 0}, 9, 22},  {{1, 0, 0, 1}, 4, 50},  {{1, 0, 1, 0}, 7, 29},  {{1, 0, 1, 1}, 2, 100},
        {{1, 1, 0, 0}, 7, 29},  {{1, 1, 0, 1}, 2, 100}, {{1, 1, 1, 0}, 5, 40},
    };
    for (const auto& row : rows) {
        // Kept in a variable because newRow takes a plain character pointer, which must stay valid
        // during the call.
        const QByteArray name = QByteArray::number(key_code(row.keys[0], row.keys[1], row.keys[2], row.keys[3]));
        QTest::newRow(name.constData()) << row.keys << row.r_box << row.deflection;
    }
}

void BenchTest::key_table()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, r_box);
    QFETCH(int, deflection);
    // From a different box value, so that every field must really change.
    record_keys({0, 1, 1, 1});
    form->bench.work_out_resistance();
    record_keys(keys);
    form->bench.work_out_resistance();
    QCOMPARE(form->bench.state().r_box, r_box);
    QCOMPARE(form->bench.state().deflection, deflection);
    QCOMPARE(form->controls.experiment.resistance->text(), QString::number(r_box));
    QCOMPARE(form->controls.experiment.resistance->pos(), QPoint(350, 418));  // the left edge stays put
    // The label is resized with its text, so «10» and «7» give different widths while the place
    // stays the same.
    QCOMPARE(form->controls.experiment.resistance->width(), form->controls.experiment.resistance->sizeHint().width());
}

void BenchTest::all_keys_plugged_keeps_the_previous_box()
{
    record_keys({1, 0, 1, 0});
    form->bench.work_out_resistance();
    // No resistance belongs to this set of keys, so the call after it must leave the resistance,
    // the deflection and the label as keys 1 and 3 made them: 7 Ω, 29 px.
    record_keys({1, 1, 1, 1});
    form->bench.work_out_resistance();
    QCOMPARE(form->bench.state().r_box, 7);
    QCOMPARE(form->bench.state().deflection, 29);
    QCOMPARE(form->controls.experiment.resistance->text(), QStringLiteral("7"));
    QVERIFY(!resistance_for_key_code(1111));
}

void BenchTest::drawing_data()
{
    QTest::addColumn<int>("task");
    // Where the top left corner of each picture should be on the canvas. The switch has no column
    // because it is at (30, 180) in all three tasks.
    QTest::addColumn<QPoint>("box");
    QTest::addColumn<QPoint>("battery");
    QTest::addColumn<QPoint>("meter");
    QTest::newRow("task 1") << 1 << QPoint(250, 330) << QPoint(22, 312) << QPoint(222, 10);
    QTest::newRow("task 2") << 2 << QPoint(290, 50) << QPoint(22, 312) << QPoint(280, 250);
    QTest::newRow("task 3") << 3 << QPoint(170, 40) << QPoint(460, 312) << QPoint(160, 250);
}

void BenchTest::drawing()
{
    QFETCH(int, task);
    QFETCH(QPoint, box);
    QFETCH(QPoint, battery);
    QFETCH(QPoint, meter);
    BenchState bench;
    bench.task_no = task;
    // Draws from a local record, so neither the window's own bench nor its handlers have a part in
    // the result.
    draw(bench);
    const QImage canvas = form->controls.experiment.drawing->canvas();
    const Task& layout = task_row(task);
    const Pictures& pictures = form->pictures;

    // The corner points of the wires must show silver even where a picture lies beneath them, so
    // wires drawn before the pictures and then covered would fail here. The picture checks below
    // leave the wires out for the same reason.
    for (const Stroke& stroke : layout.wires) {
        for (QPoint point : stroke) {
            QCOMPARE(QColor(canvas.pixel(point)), silver);
        }
    }
    expect_picture_at(canvas, pictures.box, box, layout);
    expect_picture_at(canvas, pictures.battery, battery, layout);
    expect_picture_at(canvas, pictures.switch_off, QPoint(30, 180), layout);
    expect_picture_at(canvas, pictures.ammeter, meter, layout);

    // Outside the pictures and wires the bench is white.
    QCOMPARE(QColor(canvas.pixel(640, 472)), QColor(Qt::white));
    QCOMPARE(QColor(canvas.pixel(0, 0)), QColor(Qt::white));

    // The schematic of the task, strokes only, over white.
    QCOMPARE(form->controls.experiment.schematic->canvas().convertToFormat(QImage::Format_RGB32), schematic_over_white(pictures, task));
    // White shows as transparent on screen.
    const QImage shown = form->controls.experiment.schematic->shown().convertToFormat(QImage::Format_ARGB32);
    // The corner is white on the canvas, so this one pixel tells whether white was made
    // transparent in the version for the screen.
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
}

void BenchTest::plugs_only_where_keys_are_plugged()
{
    BenchState bench;
    // Task 3 puts the box at (170, 40). The plugs of keys 1 and 4 go 39 and 170 px to the right of
    // that and 13 px above it, which gives (209, 27) and (340, 27).
    bench.task_no = 3;
    bench.key1 = 1;
    bench.key4 = 1;
    draw(bench);
    const QImage canvas = form->controls.experiment.drawing->canvas();
    const Task& layout = task_row(3);
    const QPixmap& plug = form->pictures.plug;

    // The two plugs are checked first and then passed as covered areas to the check of the box. A
    // plug drawn over the gap of key 2 or 3 would show there as a difference.
    expect_picture_at(canvas, plug, QPoint(209, 27), layout);
    expect_picture_at(canvas, plug, QPoint(340, 27), layout);
    // Where keys 2 and 3 would go, the box shows as it is.
    expect_picture_at(canvas, form->pictures.box, QPoint(170, 40), layout,
                      {rect_at(QPoint(209, 27), plug), rect_at(QPoint(340, 27), plug)});
}

void BenchTest::power_on_changes_only_the_switch()
{
    for (int task = 1; task <= 3; ++task) {
        BenchState bench;
        bench.task_no = task;
        bench.power_on = 0;
        draw(bench);
        const QImage off = form->controls.experiment.drawing->canvas();
        bench.power_on = 1;
        draw(bench);
        const QImage on = form->controls.experiment.drawing->canvas();

        // Covers x from 30 to 132 and y from 180 to 282. Outside it each pixel is compared, not
        // one in three, so a stray change of a single pixel is found.
        const QRect switch_rect(QPoint(30, 180), QSize(103, 103));
        for (int y = 0; y < on.height(); ++y) {
            for (int x = 0; x < on.width(); ++x) {
                if (!switch_rect.contains(x, y) && on.pixel(x, y) != off.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("task %1: pixel %2,%3 changed").arg(task).arg(x).arg(y)));
                }
            }
        }
        expect_picture_at(on, form->pictures.switch_on, QPoint(30, 180), task_row(task));
    }
}

void BenchTest::key_box_plugs_and_unplugs_data()
{
    QTest::addColumn<QList<int>>("boxes");  // boxes clicked, in order
    QTest::addColumn<int>("r_box");
    // Key 4 takes 5 Ω off the full 10. The last row plugs key 2 and takes it out again, which must
    // bring back 10 and not stay at 8.
    QTest::newRow("key 4 alone") << QList<int>{4} << 5;
    QTest::newRow("keys 2, 3, 4") << QList<int>{2, 3, 4} << 1;
    QTest::newRow("keys 1 and 3") << QList<int>{1, 3} << 7;
    QTest::newRow("key 2 in and out") << QList<int>{2, 2} << 10;
}

void BenchTest::key_box_plugs_and_unplugs()
{
    QFETCH(QList<int>, boxes);
    QFETCH(int, r_box);
    KeyBox* key_boxes[] = {form->key_box(1), form->key_box(2), form->key_box(3), form->key_box(4)};
    // The answers are filled in again before each click, so each key change has to clear them, not
    // just the first.
    for (int n : boxes) {
        set_answers();
        plug(key_boxes[n - 1]);
        expect_answers_cleared();
    }
    QCOMPARE(form->bench.state().r_box, r_box);
    QCOMPARE(form->controls.experiment.resistance->text(), QString::number(r_box));
    // The mark on a key box and the key in the bench's record are kept separately, so they are
    // compared one by one.
    const qint32 keys[] = {form->bench.state().key1, form->bench.state().key2, form->bench.state().key3, form->bench.state().key4};
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(keys[n], key_boxes[n]->isChecked() ? 1 : 0);
    }

    // The drawing follows: one plug over each plugged gap, none elsewhere.
    const QImage canvas = form->controls.experiment.drawing->canvas();
    const QPixmap& plug_picture = form->pictures.plug;
    QList<QRect> plugs;
    for (int n = 0; n < 4; ++n) {
        // Plug offsets are counted from the corner of the box, which is at (250, 330) in task 1.
        const QPoint at = QPoint(250, 330) + plug_offsets[static_cast<std::size_t>(n)];
        if (keys[n] == 1) {
            expect_picture_at(canvas, plug_picture, at, task_row(1));
            plugs << rect_at(at, plug_picture);
        }
    }
    expect_picture_at(canvas, form->pictures.box, QPoint(250, 330), task_row(1), plugs);
}

void BenchTest::fourth_key_is_refused()
{
    plug(form->key_box(1));
    plug(form->key_box(2));
    plug(form->key_box(3));
    // Keys 1, 2 and 3 take off 1 + 2 + 2 Ω, leaving 5. A fourth key would complete the set that
    // has no resistance.
    QCOMPARE(form->bench.state().r_box, 5);
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);  // power on
    set_answers();

    QString text, title;
    // Starts as an icon the box should not have, so the NoIcon expected below must have been read
    // from the box.
    QMessageBox::Icon icon = QMessageBox::Critical;
    int buttons = 0;
    const ModalBoxAnswerer answerer([&](QMessageBox& box) {
        text = box.text();
        title = box.windowTitle();
        icon = box.icon();
        buttons = static_cast<int>(box.buttons().size());
    });
    plug(form->key_box(4));
    QVERIFY(answerer.seen());

    QCOMPARE(text, QStringLiteral("Один из ключей должен быть разомкнут!"));
    QCOMPARE(title, QStringLiteral("Измерение силы тока"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
    // The click had already set the mark, so the refusal has to take it back; otherwise the mark
    // and key4 would disagree.
    QVERIFY(!form->key_box(4)->isChecked());
    QCOMPARE(form->bench.state().key4, 0);
    QCOMPARE(form->bench.state().r_box, 5);
    // The refused key still has the effects of a key change: the power goes off, the needle
    // returns to its base and the answers are cleared. Only the key and the resistance stay as
    // they were.
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base);
    expect_answers_cleared();
}

void BenchTest::key_change_with_power_on_swings_the_needle_back()
{
    plug(form->key_box(4));  // 5 ohms, 40 px
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    // 250 is the needle's base in task 1. The swing is over by the time the click returns, so its
    // end can be compared without waiting.
    QCOMPARE(form->controls.experiment.needle->x(), 250 + 40);

    // The swing back starts from the old deflection, before the new one is known.
    QList<int> positions;
    // Overrides a virtual function and has no signals or slots of its own, so it needs no
    // Q_OBJECT, which a local class could not have anyway.
    struct Recorder : QObject {
        QList<int>* positions;
        MainWindow* form;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Qt sends the move event after the position has changed, so x() already gives the new
            // place. Taking the base away turns it into a deflection.
            if (event->type() == QEvent::Move) {
                *positions << form->controls.experiment.needle->x() - form->bench.state().needle_base;
            }
            // False lets the event go on to the needle, so watching the swing does not alter it.
            return false;
        }
    } recorder;
    recorder.positions = &positions;
    recorder.form = form;
    // Installed after the power came on, so the swing up to 40 is not in the list and the first
    // entry belongs to the way back.
    form->controls.experiment.needle->installEventFilter(&recorder);
    plug(form->key_box(2));  // 3 ohms, 67 px
    form->controls.experiment.needle->removeEventFilter(&recorder);

    QCOMPARE(positions.value(0), 36);  // 40 was already shown; the first move is one step down
    // The needle goes one step of 4 px past its base before it comes to rest, so the list ends
    // with -4 and 0.
    QCOMPARE(positions.value(positions.size() - 2), -4);
    QCOMPARE(positions.last(), 0);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->bench.state().r_box, 3);

    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    QCOMPARE(form->controls.experiment.needle->x(), 250 + 67);
}

void BenchTest::right_button_release_changes_no_key()
{
    plug(form->key_box(4));
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    set_answers();
    // The right button sets no mark, but its release is still handled as a key change: the power
    // goes off and the answers are cleared, while the key and the 5 Ω stay.
    plug(form->key_box(1), Qt::RightButton);
    QVERIFY(!form->key_box(1)->isChecked());
    QCOMPARE(form->bench.state().key1, 0);
    QCOMPARE(form->bench.state().r_box, 5);
    QCOMPARE(form->bench.state().power_on, 0);
    expect_answers_cleared();
}

void BenchTest::space_bar_toggles_without_changing_the_key()
{
    form->key_box(3)->setFocus();
    QTest::keyClick(form->key_box(3), Qt::Key_Space);
    QVERIFY(form->key_box(3)->isChecked());
    // The space bar changes the mark without a mouse release, and it is the release that records a
    // key. Until one comes, the mark and the record differ and the box stays at 10 Ω.
    QCOMPARE(form->bench.state().key3, 0);
    QCOMPARE(form->bench.state().r_box, 10);
    // The next mouse release on that box brings the key in step with its mark.
    plug(form->key_box(3), Qt::RightButton);
    QCOMPARE(form->bench.state().key3, 1);
    QCOMPARE(form->bench.state().r_box, 8);
}

void BenchTest::tasks_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QPoint>("needle");
    QTest::addColumn<QPoint>("label");
    QTest::addColumn<QPoint>("wire_point");  // a point of one of the task's own wires
    // The needle's zero is 28 px right of and 72 below the ammeter's corner, the label 100 right
    // of and 88 below the box's. In task 1 the ammeter at (222, 10) gives (250, 82), and the box
    // at (250, 330) gives (350, 418).
    QTest::newRow("task 1") << 1 << QPoint(250, 82) << QPoint(350, 418) << QPoint(548, 260);
    QTest::newRow("task 2") << 2 << QPoint(308, 322) << QPoint(390, 138) << QPoint(570, 140);
    QTest::newRow("task 3") << 3 << QPoint(188, 322) << QPoint(270, 128) << QPoint(635, 200);
}

void BenchTest::tasks()
{
    QFETCH(int, task);
    QFETCH(QPoint, needle);
    QFETCH(QPoint, label);
    QFETCH(QPoint, wire_point);
    // The buttons are counted from 0 and the tasks from 1, so index task % 3 is the button of the
    // next task, with task 3 leading to task 1. A task's own button is disabled while it is on
    // show, so clicking it straight away would do nothing.
    const auto& buttons = form->controls.experiment.task_buttons;
    // Reach the task from another one, so that every field must change.
    buttons[task % 3]->click();
    // Plugged while the other task is on show, so that the 9 Ω and 22 px checked at the end must
    // have come through the change of task.
    plug(form->key_box(1));
    set_answers();
    buttons[task - 1]->click();

    // Worked out from where the task puts the ammeter and the box.
    QCOMPARE(needle_zero(task_row(task)), needle);
    QCOMPARE(resistance_label_place(task_row(task)), label);
    QCOMPARE(form->bench.state().task_no, task);
    QCOMPARE(form->bench.state().needle_base, needle.x());
    QCOMPARE(form->controls.experiment.needle->pos(), needle);
    QCOMPARE(form->controls.experiment.resistance->pos(), label);
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(buttons[n]->isEnabled(), n != task - 1);
    }
    QCOMPARE(QColor(form->controls.experiment.drawing->canvas().pixel(wire_point)), silver);
    QCOMPARE(form->controls.experiment.schematic->canvas().convertToFormat(QImage::Format_RGB32),
             schematic_over_white(form->pictures, task));
    // The keys and the box stay.
    QCOMPARE(form->bench.state().key1, 1);
    QCOMPARE(form->bench.state().r_box, 9);
    QCOMPARE(form->bench.state().deflection, 22);
    expect_answers_cleared();
}

void BenchTest::task_change_with_power_on()
{
    plug(form->key_box(4));
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    set_answers();
    // The switch as drawn with the power on. The area is the same in all tasks, so it can be
    // compared with the picture after the change.
    const QImage switch_on = form->controls.experiment.drawing->canvas().copy(30, 180, 103, 103);

    QTest::mouseClick(form->controls.experiment.task_buttons[1], Qt::LeftButton);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.needle->pos(), QPoint(308, 322));
    expect_answers_cleared();
    expect_picture_at(form->controls.experiment.drawing->canvas(), form->pictures.switch_off, QPoint(30, 180), task_row(2));
    QVERIFY(form->controls.experiment.drawing->canvas().copy(30, 180, 103, 103) != switch_on);

    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    // Key 4 is still plugged, so the same 40 px must appear, now counted from the needle's base in
    // task 2.
    QCOMPARE(form->controls.experiment.needle->x() - form->bench.state().needle_base, 40);
}

QTEST_MAIN(BenchTest)
#include "test_bench.moc"
