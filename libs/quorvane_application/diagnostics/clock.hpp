#pragma once

// The source of a diagnostic record's time: milliseconds since the Unix epoch. The service reads
// the system clock here and nowhere else; tests give a clock of their own.

#include <chrono>
#include <cstdint>

namespace quorvane_application::diagnostics::clock {

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since 1970-01-01T00:00:00Z.
    virtual std::uint64_t now() const = 0;

protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
};

/// The system's wall clock.
class SystemClock final : public Clock {
public:
    std::uint64_t now() const override;
};

/// The milliseconds since the epoch of a system time: whole seconds times 1000 plus the
/// nanoseconds below the second divided by 1,000,000 (rounded down), saturating at the largest
/// 64-bit value; 0 for a time before the epoch.
std::uint64_t milliseconds_since_epoch(std::chrono::system_clock::time_point time);

}  // namespace quorvane_application::diagnostics::clock
