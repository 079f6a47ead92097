// The PC's system clock read from a monotonic clock in nanoseconds, the same on every system.
#pragma once

#include <algorithm>
#include <cstdint>

#include "console/frontend.hpp"

namespace trevalo::pc_clock {

// 1193182 counts per second, one tick per 65536 counts.
inline constexpr std::int64_t counts_per_second = 1193182;
inline constexpr std::int64_t counts_per_tick = 65536;
inline constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

constexpr Ticks ticks_from_nanoseconds(std::int64_t nanoseconds) {
    const std::int64_t seconds = nanoseconds / nanoseconds_per_second;
    const std::int64_t rest = nanoseconds % nanoseconds_per_second;
    const std::int64_t counts =
        seconds * counts_per_second + rest * counts_per_second / nanoseconds_per_second;
    return counts / counts_per_tick;
}

// The first nanosecond at which the clock shows the tick.
constexpr std::int64_t nanoseconds_from_ticks(Ticks ticks) {
    const std::int64_t counts = ticks * counts_per_tick;
    const std::int64_t seconds = counts / counts_per_second;
    const std::int64_t rest = counts % counts_per_second;
    return seconds * nanoseconds_per_second +
           (rest * nanoseconds_per_second + counts_per_second - 1) / counts_per_second;
}

// Milliseconds for a wait, rounded up so a wait never ends early and never spins.
constexpr int milliseconds_until(std::int64_t nanoseconds) {
    const std::int64_t milliseconds = (nanoseconds + 999'999) / 1'000'000;
    return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 1, 24 * 3600 * 1000));
}

static_assert(ticks_from_nanoseconds(nanoseconds_from_ticks(18)) == 18);
static_assert(ticks_from_nanoseconds(nanoseconds_from_ticks(18) - 1) == 17);
static_assert(ticks_from_nanoseconds(nanoseconds_per_second) == 18);  // 18.2 ticks a second

}  // namespace trevalo::pc_clock
