/*
 * Both functions derive from one monotonic clock, so they agree on where a tick begins.
 */
#include "display/tick_counter.h"

#include <QElapsedTimer>

namespace {

std::uint64_t fine_ms()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<std::uint64_t>(clock.elapsed());
}

}  // namespace

std::uint32_t tick_count()
{
    return static_cast<std::uint32_t>(fine_ms() / tick_ms * tick_ms);
}

std::uint32_t ms_to_next_tick()
{
    // From 1 to tick_ms: 35 ms gives 13, 48 gives 16.
    return static_cast<std::uint32_t>(tick_ms - fine_ms() % tick_ms);
}
