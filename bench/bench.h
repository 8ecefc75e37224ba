#pragma once
// The laboratory bench: its one record and what the pupil can do to it.
//
// Every change goes through the Bench, and the Bench says what changed by its
// signals; the drawing, the needle, the resistance label, the answers and the
// screen reader's texts follow them. A signal is emitted at the point of the
// action where its followers must run: the needle's swing runs inside
// power_switched(), and the rest of the action goes on once it is over.
// Handlers may run during a swing (the needle lets events run between its
// steps), so an action may start inside another one; each reads the record
// afresh.

#include <QObject>

#include "bench/bench_state.h"
#include "bench/resistance_box.h"

class Bench : public QObject {
    Q_OBJECT

public:
    explicit Bench(QObject* parent = nullptr) : QObject(parent) {}

    const BenchState& state() const { return state_; }

    // Key box n (1 to 4) released by the pupil, the boxes' marks now as
    // `marks` are: the key is recorded as box n's mark shows it; with the
    // power on, the switch is turned off as a click on it does; the box's
    // resistance is worked out again; the answers are out of date. A release
    // that changes no key does all but the first. Marks that plug every key
    // are refused first (last_open_key_refused), and key n is taken as open.
    void release_key(int n, const KeyMarks& marks);

    // The switch clicked: on if it was off, off if it was on. Switching off
    // makes the answers out of date.
    void click_switch();

    // Task task_no (a row of the task table, from 1) chosen: the needle's zero moves under the task's
    // ammeter, the power goes off without the needle's swing, the keys and
    // the resistance stay; the answers are out of date.
    void choose_task(int task_no);

    // Records key n (1 to 4) as plugged or open, and nothing else.
    void record_key(int n, bool plugged);

    // Works out the box's resistance and the needle's deflection from the
    // keys. A key code the box cannot take (all four plugged) leaves both as
    // they were.
    void work_out_resistance();

signals:
    // The record changed where the bench drawing shows it: keys, power, task.
    void changed();

    // work_out_resistance() has set the box's resistance (again, possibly to the same value).
    void resistance_set(int r_box);

    // A key box's release has been taken in: key n is as state() says.
    void key_released(int n);

    // Plugging key n was refused: one key must stay open. Its box's mark is
    // to be taken back; the release goes on with the key open.
    void last_open_key_refused(int n);

    // The switch has been turned; the needle's swing follows this signal.
    void power_switched(bool on);

    // Another task is on the bench: the needle stands at its zero at once.
    void task_changed(int task_no);

    // What the pupil has typed no longer answers the bench as it stands.
    void answers_outdated();

private:
    BenchState state_;
};
