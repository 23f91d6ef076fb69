#include "app/time_limit_support.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::testing_support {

namespace {

// Taken while the program starts, before any test runs: ctest counts the limit from the start of
// the process.
const Clock::time_point kStarted = Clock::now();

}  // namespace

Deadline deadline() {
    const char* given = std::getenv("QUORVANE_TEST_TIMEOUT");
    if (!given) return std::nullopt;
    const std::string_view text(given);
    // A day is far above any limit ctest is given, and keeps the arithmetic below in range.
    std::uint32_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds == 0 || seconds > 86'400) {
        throw quorvane_core::Defect("QUORVANE_TEST_TIMEOUT is not a number of seconds from 1 to 86400: " +
                                    std::string(text));
    }
    const std::chrono::seconds limit(seconds);
    const std::chrono::seconds report = std::min<std::chrono::seconds>(std::chrono::seconds(30), limit / 10);
    return kStarted + limit - report;
}

std::optional<Clock::duration> time_left(Deadline until) {
    if (!until) return std::nullopt;
    return std::max(Clock::duration::zero(), *until - Clock::now());
}

}  // namespace quorvane_app::testing_support
