/*
 * Applies each action of the pupil to the one record and announces it by signals, whose order sets
 * what directly connected followers read. A key release turns the power off through click_switch()
 * before the new resistance is worked out, while choosing a task clears the power itself and so
 * emits no power_switched().
 */
#include "bench/bench.h"

#include <optional>

#include "bench/resistance_box.h"

void Bench::release_key(int n, const KeyMarks& marks)
{
    bool plugged = marks[static_cast<std::size_t>(n - 1)];
    if (every_key_plugged(marks)) {
        emit last_open_key_refused(n);
        plugged = false;
    }
    record_key(n, plugged);
    if (state_.power_on == 1) {
        click_switch();  // off: the needle runs back from the old deflection
    }
    emit key_released(n);
    work_out_resistance();
    emit changed();
    emit answers_outdated();
}

void Bench::click_switch()
{
    if (state_.power_on == 1) {
        // Emitted while power_on is still 1, so a directly connected follower reads the record
        // from before the switch-off.
        emit answers_outdated();
        state_.power_on = 0;
    } else {
        state_.power_on = 1;
    }
    emit changed();
    emit power_switched(state_.power_on == 1);
}

void Bench::choose_task(int task_no)
{
    const Task& task = task_row(task_no);
    state_.task_no = task.task_no;
    state_.needle_base = needle_zero(task).x();
    state_.power_on = 0;  // off, without the needle's motion
    emit changed();
    emit task_changed(state_.task_no);
    emit answers_outdated();
}

void Bench::record_key(int n, bool plugged)
{
    if (n < 1 || n > 4) {
        Q_ASSERT_X(false, "Bench::record_key", "keys are 1 to 4");
        return;
    }
    state_.key(n) = plugged ? 1 : 0;
}

void Bench::work_out_resistance()
{
    const int code = key_code(state_.key1, state_.key2, state_.key3, state_.key4);
    const std::optional<int> ohms = resistance_for_key_code(code);
    // Refusing full marks in release_key() does not rule this out: a release records one key, so
    // the record can hold four plugged keys while the marks show one open.
    if (!ohms) {
        return;  // all four keys plugged: the box keeps its previous value
    }
    state_.r_box = *ohms;
    state_.deflection = deflection_for(state_.full_scale_px, state_.r_box);
    emit resistance_set(state_.r_box);
}
