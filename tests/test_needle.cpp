// The power switch and the needle's motion, including handlers that run in
// the middle of a motion.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/mainUnit.h"
#include "app/key_box.h"
#include "display/surface.h"

namespace {

// Records every position the needle is moved to, as its offset from the zero
// of the task it stands in at that moment.
class NeedleRecorder : public QObject {
public:
    explicit NeedleRecorder(MainWindow* form) : form_(form) { form->controls.experiment.needle->installEventFilter(this); }

    QList<int> positions;
    std::function<void(int step)> on_move;  // runs after each recorded move

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            positions << form_->controls.experiment.needle->x() - form_->bench.state().needle_base;
            if (on_move) {
                on_move(static_cast<int>(positions.size()));
            }
        }
        return false;
    }

private:
    MainWindow* form_;
};

QList<int> steps(int from, int to, int by)
{
    QList<int> list;
    for (int a = from; by > 0 ? a <= to : a >= to; a += by) {
        list << a;
    }
    return list;
}

}  // namespace

class NeedleTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        form = new MainWindow;
        form->show();
        form->experiment_chosen();
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void swings_data();
    void swings();
    void double_clicks_data();
    void double_clicks();
    void power_on_keeps_the_answers_and_power_off_clears_them();
    void switch_click_during_the_swing_up();
    void task_change_during_the_swing_up();
    void window_stays_responsive_during_a_swing();
    void closing_the_window_during_a_swing_stops_the_pauses();

private:
    void click_switch() { QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton); }
    // Puts the needle somewhere it never goes, so that its first step is recorded too.
    void park_needle() { form->controls.experiment.needle->move(-1000, form->controls.experiment.needle->y()); }

    MainWindow* form = nullptr;
};

void NeedleTest::swings_data()
{
    QTest::addColumn<QList<int>>("boxes");
    QTest::addColumn<int>("deflection");
    QTest::addColumn<QList<int>>("up");
    QTest::addColumn<QList<int>>("back");
    // 10 ohms: up 0 … 24 passing the reading, settling on 20; back to −4, settling on 0.
    QTest::newRow("20 px") << QList<int>{} << 20 << (steps(0, 24, 4) << 20) << (steps(20, -4, -4) << 0);
    // 1 ohm: 52 paced steps each way.
    QTest::newRow("200 px") << QList<int>{2, 3, 4} << 200 << (steps(0, 204, 4) << 200)
                            << (steps(200, -4, -4) << 0);
    // 3 ohms: the back swing starts from a deflection that is no multiple of 4.
    QTest::newRow("67 px") << QList<int>{3, 4} << 67 << (steps(0, 68, 4) << 67) << (steps(67, -1, -4) << 0);
}

void NeedleTest::swings()
{
    QFETCH(QList<int>, boxes);
    QFETCH(int, deflection);
    QFETCH(QList<int>, up);
    QFETCH(QList<int>, back);
    KeyBox* key_boxes[] = {form->key_box(1), form->key_box(2), form->key_box(3), form->key_box(4)};
    for (int n : boxes) {
        QTest::mouseClick(key_boxes[n - 1], Qt::LeftButton);
    }
    QCOMPARE(form->bench.state().deflection, deflection);

    NeedleRecorder recorder(form);
    park_needle();
    recorder.positions.clear();
    click_switch();
    QCOMPARE(recorder.positions, up);
    QCOMPARE(form->bench.state().power_on, 1);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base + deflection);

    park_needle();
    recorder.positions.clear();
    click_switch();
    QCOMPARE(recorder.positions, back);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base);
}

void NeedleTest::double_clicks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("power_before");
    QTest::addColumn<int>("power_after");
    QTest::addColumn<bool>("checked_after");

    // The second press of a double-click is a double-click: on the switch it
    // is no click, so the power toggles once.
    QTest::newRow("the switch, from off") << "Img_vkl" << 0 << 1 << false;
    QTest::newRow("the switch, from on") << "Img_vkl" << 1 << 0 << false;
    // A key box takes it as a second click: two toggles and two releases.
    QTest::newRow("a key box, power on") << "CheckBox1" << 1 << 0 << false;
}

void NeedleTest::double_clicks()
{
    QFETCH(QString, target);
    QFETCH(int, power_before);
    QFETCH(int, power_after);
    QFETCH(bool, checked_after);
    if (power_before == 1) {
        click_switch();
    }
    QCOMPARE(form->bench.state().power_on, power_before);

    // What the toolkit delivers for a double-click: press, release, press,
    // double-click, release.
    auto* widget = form->findChild<QWidget*>(target);
    QVERIFY(widget != nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);

    QCOMPARE(form->bench.state().power_on, power_after);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base + (power_after == 1 ? form->bench.state().deflection : 0));
    QCOMPARE(form->key_box(1)->isChecked(), checked_after);
    QCOMPARE(form->bench.state().key1, checked_after ? 1 : 0);
}

void NeedleTest::power_on_keeps_the_answers_and_power_off_clears_them()
{
    form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
    form->controls.experiment.answers.reading->setText(QStringLiteral("0,2"));
    form->controls.experiment.answers.limit->setText(QStringLiteral("2"));
    form->controls.experiment.answers.verdict->setText(QStringLiteral("Правильно"));

    click_switch();
    QCOMPARE(form->controls.experiment.answers.division->text(), QStringLiteral("0,05"));
    QCOMPARE(form->controls.experiment.answers.reading->text(), QStringLiteral("0,2"));
    QCOMPARE(form->controls.experiment.answers.limit->text(), QStringLiteral("2"));
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QStringLiteral("Правильно"));

    click_switch();
    for (const QLineEdit* field : {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit}) {
        QCOMPARE(field->text(), QString());
    }
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QString());
}

void NeedleTest::switch_click_during_the_swing_up()
{
    // A second click on the switch arrives while the needle is on its way up,
    // at 8 px: the nested click switches off and swings back from 20 to zero;
    // then the outer swing goes on from its own step counter, settles on the
    // reading, and, the power being off now, swings back to zero.
    NeedleRecorder recorder(form);
    park_needle();
    recorder.positions.clear();
    bool clicked = false;
    recorder.on_move = [&](int) {
        if (!clicked && form->controls.experiment.needle->x() - form->bench.state().needle_base == 8) {
            clicked = true;
            QTimer::singleShot(0, form, [this] { click_switch(); });
        }
    };
    click_switch();

    const QList<int> expected = QList<int>{0, 4, 8} << (steps(20, -4, -4) << 0)  // the nested click
                                                    << steps(12, 24, 4) << 20     // the outer swing up goes on
                                                    << (steps(16, -4, -4) << 0);  // and swings back from 20
    QCOMPARE(recorder.positions, expected);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base);
}

void NeedleTest::task_change_during_the_swing_up()
{
    NeedleRecorder recorder(form);
    bool pressed = false;
    recorder.on_move = [&](int) {
        if (!pressed && form->controls.experiment.needle->x() - form->bench.state().needle_base == 8) {
            pressed = true;
            QTimer::singleShot(0, form, [this] { QTest::mouseClick(form->controls.experiment.task_buttons[1], Qt::LeftButton); });
        }
    };
    click_switch();

    // The needle jumped to task 2's zero; the swing went on there from its own
    // step counter and, the power being off, swung back to that zero.
    QCOMPARE(form->bench.state().task_no, 2);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.needle->pos(), QPoint(308, 322));
    const qsizetype jump = recorder.positions.indexOf(0, 1);
    QVERIFY(jump > 0);
    QCOMPARE(recorder.positions.mid(jump), (QList<int>{0} << steps(12, 24, 4) << 20 << (steps(16, -4, -4) << 0)));
}

void NeedleTest::window_stays_responsive_during_a_swing()
{
    // Screen buttons work in the middle of a swing, and the swing ends as usual.
    QTest::mouseClick(form->key_box(2), Qt::LeftButton);
    QTest::mouseClick(form->key_box(3), Qt::LeftButton);
    QTest::mouseClick(form->key_box(4), Qt::LeftButton);
    bool seen_title = false;
    QTimer::singleShot(100, form, [&] {
        QTest::mouseClick(form->controls.strip.title, Qt::LeftButton);
        seen_title = form->controls.title.screen->isVisible();
        QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    });
    click_switch();
    QVERIFY(seen_title);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base + 200);
}

void NeedleTest::closing_the_window_during_a_swing_stops_the_pauses()
{
    QTest::mouseClick(form->key_box(2), Qt::LeftButton);
    QTest::mouseClick(form->key_box(3), Qt::LeftButton);
    QTest::mouseClick(form->key_box(4), Qt::LeftButton);
    NeedleRecorder recorder(form);
    bool events_handled_after_close = false;
    recorder.on_move = [&](int step) {
        if (step == 5) {
            QTimer::singleShot(0, form, [&] {
                QTest::mouseClick(form->controls.strip.close, Qt::LeftButton);  // "Закрыть"
                QTimer::singleShot(0, form, [&] { events_handled_after_close = true; });
            });
        }
    };
    click_switch();

    // The motion ran out its steps without waiting for events again (the
    // hidden window reports no more moves, so the needle's end is read).
    QVERIFY(form->quitting());
    QVERIFY(!form->isVisible());
    QVERIFY(!events_handled_after_close);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base + 200);
}

QTEST_MAIN(NeedleTest)
#include "test_needle.moc"
