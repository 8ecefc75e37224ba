#pragma once
// A millisecond tick counter with the desktop's coarse tick: it advances in
// steps of tick_ms, as the system tick counter of a desktop does. The needle's
// pauses measure on it, so each pause lasts one tick and the swing keeps the
// pace a pupil can follow.

#include <cstdint>

inline constexpr std::uint32_t tick_ms = 16;

// Milliseconds since an arbitrary start, in steps of tick_ms; wraps at 2^32.
std::uint32_t tick_count();

// Milliseconds until the counter next advances.
std::uint32_t ms_to_next_tick();
