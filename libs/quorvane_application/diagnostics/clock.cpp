/*
 * Reads the system clock and reduces a time point to whole milliseconds, clamping at both ends of
 * the unsigned range.
 */
#include "quorvane_application/diagnostics/clock.hpp"

#include <limits>

namespace quorvane_application::diagnostics::clock {

std::uint64_t SystemClock::now() const { return milliseconds_since_epoch(std::chrono::system_clock::now()); }

std::uint64_t milliseconds_since_epoch(std::chrono::system_clock::time_point time) {
    const auto since = time.time_since_epoch();
    // A negative count would turn into a huge number in the unsigned casts below.
    if (since < std::chrono::system_clock::duration::zero()) return 0;
    // For 1.234567 seconds this gives 1 second and 234,567,000 nanoseconds, hence 1000 + 234 =
    // 1234 milliseconds.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    std::uint64_t milliseconds = 0;
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(seconds.count()), std::uint64_t{1000}, &milliseconds) ||
        __builtin_add_overflow(milliseconds, static_cast<std::uint64_t>(nanoseconds.count() / 1'000'000),
                               &milliseconds))
        return std::numeric_limits<std::uint64_t>::max();
    return milliseconds;
}

}  // namespace quorvane_application::diagnostics::clock
