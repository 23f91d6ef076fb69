/*
 * Checks the conversion of system clock times to whole milliseconds since the epoch, and that
 * SystemClock reports the same scale. A table feeds fixed times to the conversion, and a separate
 * test reads the real clock.
 */
#include "quorvane_application/diagnostics/clock.hpp"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace quorvane_application::diagnostics::clock {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

struct TimeCase {
    const char* name;
    system_clock::duration since_epoch;
    std::uint64_t milliseconds;
};

// Times before the epoch give 0, since the unsigned result cannot hold a negative count. The casts
// let the table compile where the clock ticks more coarsely than a nanosecond; with microseconds,
// 1'999'999'999 ns is cut to 1'999'999 us and still gives 1999.
const TimeCase kTimes[] = {
    {"TheEpoch", system_clock::duration::zero(), 0},
    {"OneNanosecondBeforeTheEpoch", -std::chrono::duration_cast<system_clock::duration>(nanoseconds(1)), 0},
    {"YearsBeforeTheEpoch", -std::chrono::duration_cast<system_clock::duration>(seconds(86'400LL * 365 * 30)), 0},
    // The nanoseconds below the second are rounded down, never up.
    {"JustBelowTwoSeconds", std::chrono::duration_cast<system_clock::duration>(nanoseconds(1'999'999'999)), 1999},
    {"ADayIn2026",
     std::chrono::duration_cast<system_clock::duration>(seconds(1'781'308'800) + nanoseconds(250'000'000)),
     1'781'308'800'250},
};

class MillisecondsSinceEpoch : public ::testing::TestWithParam<TimeCase> {};

TEST_P(MillisecondsSinceEpoch, CountsWholeMillisecondsFromTheEpoch) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(milliseconds_since_epoch(system_clock::time_point(c.since_epoch)), c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Times, MillisecondsSinceEpoch, ::testing::ValuesIn(kTimes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemClock, ReadsTheSystemTime) {
    const std::uint64_t before = milliseconds_since_epoch(system_clock::now());
    // Read after the first value, so it can be equal but not smaller unless the system time is set
    // back in between.
    const std::uint64_t now = SystemClock().now();
    EXPECT_GE(now, before);
    EXPECT_GT(now, 1'700'000'000'000u);
}

}  // namespace
}  // namespace quorvane_application::diagnostics::clock
