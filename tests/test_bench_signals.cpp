// The bench alone, without a window: what each action of the pupil does to
// the record, and what the bench says of it, in the order its followers rely
// on (the drawing before the needle's swing, the swing before the rest of a
// key change).

#include <QtTest>

#include "bench/bench.h"
#include "bench/meter.h"
#include "bench/resistance_box.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Every signal of a bench as one line each, in the order they came.
class Heard : public QObject {
public:
    explicit Heard(Bench& bench)
    {
        connect(&bench, &Bench::changed, this, [this] { lines << "changed"; });
        connect(&bench, &Bench::resistance_set, this, [this](int r) { lines << QStringLiteral("resistance %1").arg(r); });
        connect(&bench, &Bench::key_released, this, [this](int n) { lines << QStringLiteral("key %1").arg(n); });
        connect(&bench, &Bench::power_switched, this, [this](bool on) { lines << (on ? "power on" : "power off"); });
        connect(&bench, &Bench::task_changed, this, [this](int t) { lines << QStringLiteral("task %1").arg(t); });
        connect(&bench, &Bench::answers_outdated, this, [this] { lines << "answers outdated"; });
        connect(&bench, &Bench::last_open_key_refused, this,
                [this](int n) { lines << QStringLiteral("key %1 refused").arg(n); });
    }
    QStringList take() { return std::exchange(lines, {}); }

private:
    QStringList lines;
};

// The boxes' marks with the keys listed plugged and the rest open.
KeyMarks marks(std::initializer_list<int> plugged)
{
    KeyMarks marked{};
    for (int n : plugged) {
        marked[static_cast<std::size_t>(n - 1)] = true;
    }
    return marked;
}

}  // namespace

class BenchSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void key_release_with_the_power_off();
    void key_release_with_the_power_on_switches_off_first();
    void release_that_changes_no_key_still_outdates_the_answers();
    void every_key_plugged_keeps_the_box();
    void switch_on_and_off();
    void task_change_switches_off_without_a_swing();
    void the_meter_agrees_with_the_key_table();
};

void BenchSignalsTest::key_release_with_the_power_off()
{
    Bench bench;
    Heard heard(bench);
    bench.release_key(4, marks({4}));
    QCOMPARE(bench.state().key4, 1);
    QCOMPARE(bench.state().r_box, 5);
    QCOMPARE(bench.state().deflection, 40);
    QCOMPARE(heard.take(), (QStringList{"key 4", "resistance 5", "changed", "answers outdated"}));
}

void BenchSignalsTest::key_release_with_the_power_on_switches_off_first()
{
    Bench bench;
    bench.release_key(4, marks({4}));
    bench.click_switch();
    Heard heard(bench);
    // What the needle's swing back sees, inside power_switched(): the new key,
    // the power off, and still the old deflection to run back from.
    QList<qint32> seen_in_swing;
    connect(&bench, &Bench::power_switched, &heard,
            [&] { seen_in_swing = {bench.state().key2, bench.state().power_on, bench.state().deflection}; });
    bench.release_key(2, marks({2, 4}));
    QCOMPARE(seen_in_swing, (QList<qint32>{1, 0, 40}));
    QCOMPARE(heard.take(), (QStringList{"answers outdated", "changed", "power off", "key 2", "resistance 3", "changed",
                                        "answers outdated"}));
    QCOMPARE(bench.state().deflection, 67);
}

void BenchSignalsTest::release_that_changes_no_key_still_outdates_the_answers()
{
    Bench bench;
    Heard heard(bench);
    bench.release_key(1, marks({}));  // a right-button release: the mark stays open
    QCOMPARE(bench.state().key1, 0);
    QCOMPARE(bench.state().r_box, 10);
    QCOMPARE(heard.take(), (QStringList{"key 1", "resistance 10", "changed", "answers outdated"}));
}

void BenchSignalsTest::every_key_plugged_keeps_the_box()
{
    QVERIFY(every_key_plugged({true, true, true, true}));
    QVERIFY(!every_key_plugged({true, true, false, true}));

    // Marks that plug every key are refused before anything else: the key
    // is taken as open, and the release goes on (the power off first).
    Bench bench;
    bench.release_key(1, marks({1}));
    bench.release_key(2, marks({1, 2}));
    bench.release_key(3, marks({1, 2, 3}));
    QCOMPARE(bench.state().r_box, 5);
    bench.click_switch();
    Heard heard(bench);
    bench.release_key(4, marks({1, 2, 3, 4}));
    QCOMPARE(bench.state().key4, 0);
    QCOMPARE(bench.state().r_box, 5);
    QCOMPARE(heard.take(), (QStringList{"key 4 refused", "answers outdated", "changed", "power off", "key 4",
                                        "resistance 5", "changed", "answers outdated"}));

    // Only a key box toggled from the keyboard, whose mark changes without a
    // release, can bring the code 1111 past the rule: key 3's mark taken off
    // by the space bar, key 4's box released plugged. The box keeps what it
    // had, and no resistance is set.
    bench.release_key(4, marks({1, 2, 4}));
    QCOMPARE(bench.state().key4, 1);
    QCOMPARE(bench.state().r_box, 5);
    QCOMPARE(heard.take(), (QStringList{"key 4", "changed", "answers outdated"}));
}

void BenchSignalsTest::switch_on_and_off()
{
    Bench bench;
    Heard heard(bench);
    bench.click_switch();
    QCOMPARE(bench.state().power_on, 1);
    QCOMPARE(heard.take(), (QStringList{"changed", "power on"}));  // switching on keeps the answers
    bench.click_switch();
    QCOMPARE(bench.state().power_on, 0);
    QCOMPARE(heard.take(), (QStringList{"answers outdated", "changed", "power off"}));
}

void BenchSignalsTest::task_change_switches_off_without_a_swing()
{
    Bench bench;
    bench.release_key(4, marks({4}));
    bench.click_switch();
    Heard heard(bench);
    bench.choose_task(2);
    QCOMPARE(bench.state().task_no, 2);
    QCOMPARE(bench.state().needle_base, needle_zero(task_row(2)).x());
    QCOMPARE(bench.state().power_on, 0);
    QCOMPARE(bench.state().r_box, 5);  // the keys and the box stay
    QCOMPARE(heard.take(), (QStringList{"changed", "task 2", "answers outdated"}));
}

void BenchSignalsTest::the_meter_agrees_with_the_key_table()
{
    // For every resistance the box can take, the needle's deflection is the
    // current on the meter's scale, to the pixel.
    for (int code = 0; code < 16; ++code) {
        const int keys[] = {(code >> 3) & 1, (code >> 2) & 1, (code >> 1) & 1, code & 1};
        const std::optional<int> ohms = resistance_for_key_code(key_code(keys[0], keys[1], keys[2], keys[3]));
        if (!ohms) {
            continue;
        }
        const double px = meter::deflection_px_for(meter::current_for(*ohms));
        QCOMPARE(deflection_for(meter::full_scale_px, *ohms), static_cast<int>(std::nearbyint(px)));
    }
    QCOMPARE(meter::amperes_text(meter::amperes_for(40), 2), QStringLiteral("0,40"));
    QCOMPARE(meter::amperes_text(meter::full_scale_amperes, 0), QStringLiteral("2"));
    QCOMPARE(meter::amperes_text(meter::division_amperes, 2), QStringLiteral("0,05"));
}

QTEST_GUILESS_MAIN(BenchSignalsTest)
#include "test_bench_signals.moc"
