// The power switch and the ammeter needle.
//
// The needle's motion runs inside the handler that started it. Between steps
// it lets pending window events run, so any handler, this one included, may
// run in the middle of a motion; every step therefore reads the needle's
// position and the bench values afresh. Nothing in a motion throws: the
// handlers that run during its pauses catch their own errors.

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/mainUnit.h"
#include "display/tick_counter.h"

void TForm1::Img_vklClick()
{
    if (bench.power_on == 1) {
        Button7->click();  // reset the answers
        bench.power_on = 0;
    } else {
        bench.power_on = 1;
    }
    paint_st();
    move_needle();
}

void TForm1::move_needle()
{
    ++needle_motions_;
    auto set_needle = [this](int offset) { Img_str->move(bench.needle_base + offset, Img_str->y()); };
    auto needle_offset = [this] { return Img_str->x() - bench.needle_base; };

    if (bench.power_on == 1) {
        int a = 0;
        do {
            set_needle(a);
            pause();
            a += 4;
        } while (needle_offset() <= bench.deflection);
        set_needle(bench.deflection);
    }
    if (bench.power_on == 0) {
        int a = bench.deflection;
        do {
            set_needle(a);
            pause();
            a -= 4;
        } while (needle_offset() >= 0);
        set_needle(0);
    }
    if (--needle_motions_ == 0) {
        emit needle_settled();
    }
}

void TForm1::pause()
{
    const std::uint32_t t0 = tick_count();
    while (!quitting_ && tick_count() - t0 < 2) {
        // Sleep in the event loop, handling every event that arrives, until
        // the tick counter next advances or the window is closed.
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        tick.setTimerType(Qt::PreciseTimer);
        connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &TForm1::quit_requested, &loop, &QEventLoop::quit);
        tick.start(static_cast<int>(ms_to_next_tick()));
        loop.exec();
    }
}
