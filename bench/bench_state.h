#pragma once
// The record of the laboratory bench: one for the whole run, owned by the
// Bench (bench/bench.h), which changes it and says what changed.

#include <QtGlobal>

#include "bench/meter.h"
#include "bench/tasks.h"

struct BenchState {
    qint32 task_no = 1;                          // current task, a row of the task table from 1
    qint32 power_on = 0;                         // 1 on, 0 off
    qint32 key1 = 0;                             // key N: 1 plugged (coil N short-circuited), 0 open
    qint32 key2 = 0;
    qint32 key3 = 0;
    qint32 key4 = 0;
    qint32 r_box = 10;                           // resistance of the box in ohms, 1 to 10
    qint32 full_scale_px = meter::full_scale_px; // deflection at 1 ohm: the scale's full 2 A; never changes
    qint32 deflection = full_scale_px / r_box;   // needle deflection in pixels for r_box (exact at 10 ohms)
    qint32 needle_base = needle_zero(task_table.front()).x();  // needle's left at zero current, bench frame

    // Key n, 1 to 4: 1 plugged, 0 open.
    qint32 key(int n) const { return this->*key_field(n); }
    qint32& key(int n) { return this->*key_field(n); }

    // The field that holds key n, 1 to 4.
    static qint32 BenchState::*key_field(int n)
    {
        Q_ASSERT(n >= 1 && n <= 4);
        return n == 1 ? &BenchState::key1 : n == 2 ? &BenchState::key2 : n == 3 ? &BenchState::key3 : &BenchState::key4;
    }
};
