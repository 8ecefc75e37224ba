/*
 * Swings a label across the scale, keeping no position but the label's own, read back relative to
 * needle_base. Each step waits in a nested event loop, so a handler may start a second swing
 * inside the first. Only the outermost swing reports settled().
 */
#include "display/needle.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "bench/bench.h"
#include "display/tick_counter.h"

Needle::Needle(QLabel* picture, const Bench& bench, QObject* parent)
    : QObject(parent), pointer_(picture), bench_(bench)
{
}

int Needle::offset() const { return pointer_->x() - bench_.state().needle_base; }

void Needle::show_deflection(int offset)
{
    pointer_->move(bench_.state().needle_base + offset, pointer_->y());
    emit moved(this->offset());
}

void Needle::place_at_zero(const Task& task)
{
    pointer_->move(needle_zero(task));
    emit moved(offset());
}

void Needle::move_needle()
{
    ++motions_;
    const BenchState& bench = bench_.state();
    if (bench.power_on == 1) {
        int a = 0;
        // With a deflection of 10 the swing shows 0, 4, 8 and 12, then drops back onto 10.
        do {
            show_deflection(a);
            pause();
            a += 4;
        } while (offset() <= bench.deflection);
        show_deflection(bench.deflection);
    }
    if (bench.power_on == 0) {
        int a = bench.deflection;
        do {
            show_deflection(a);
            pause();
            a -= 4;
        } while (offset() >= 0);
        show_deflection(0);
    }
    if (--motions_ == 0) {
        emit settled();
    }
}

void Needle::stop()
{
    // Set before the signal, so a woken pause finds it and does not wait again.
    stopped_ = true;
    emit stop_requested();
}

void Needle::pause()
{
    const std::uint32_t t0 = tick_count();
    // Two advances are awaited because the first may come at once; this leaves at least one full
    // tick.
    while (!stopped_ && tick_count() - t0 < 2) {
        // Sleep in the event loop, handling every event that arrives, until
        // the tick counter next advances or the window is closed.
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        tick.setTimerType(Qt::PreciseTimer);
        connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &Needle::stop_requested, &loop, &QEventLoop::quit);
        tick.start(static_cast<int>(ms_to_next_tick()));
        loop.exec();
    }
}
