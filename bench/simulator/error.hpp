#pragma once

// Why a simulated tournament stopped: every case names the round it was pairing or recording.

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "quorvane_core/base/error_cases.hpp"

namespace bench::simulator {

/// The snapshot builder refused the tournament's facts.
struct SnapshotRefused {
    std::uint32_t round;
    std::string detail;
    std::string_view code() const { return "SIM_SNAPSHOT_REFUSED"; }
    std::string message() const { return fmt::format("{}: round {}: snapshot refused: {}", code(), round, detail); }
    bool operator==(const SnapshotRefused&) const = default;
};

/// A board's result was refused by the chess rules.
struct ResultRefused {
    std::uint32_t round;
    std::string detail;
    std::string_view code() const { return "SIM_RESULT_REFUSED"; }
    std::string message() const { return fmt::format("{}: round {}: result refused: {}", code(), round, detail); }
    bool operator==(const ResultRefused&) const = default;
};

/// The scheduling engine failed the call (a defect of the engine among others).
struct SchedulingFailed {
    std::uint32_t round;
    std::string detail;
    std::string_view code() const { return "SIM_SCHEDULING_FAILED"; }
    std::string message() const { return fmt::format("{}: round {}: {}", code(), round, detail); }
    bool operator==(const SchedulingFailed&) const = default;
};

/// The engine answered without a pairing.
struct RoundNotPaired {
    std::uint32_t round;
    std::string status;
    std::string_view code() const { return "SIM_ROUND_NOT_PAIRED"; }
    std::string message() const { return fmt::format("{}: round {} not paired: {}", code(), round, status); }
    bool operator==(const RoundNotPaired&) const = default;
};

/// A paired round breaks a rule the simulator checks on its own.
struct IllegalRound {
    std::uint32_t round;
    std::string detail;
    std::string_view code() const { return "SIM_ILLEGAL_ROUND"; }
    std::string message() const { return fmt::format("{}: round {}: {}", code(), round, detail); }
    bool operator==(const IllegalRound&) const = default;
};

/// The counted replay of a round paired it otherwise than the scheduling engine did.
struct ReplayDiffers {
    std::uint32_t round;
    std::string_view code() const { return "SIM_REPLAY_DIFFERS"; }
    std::string message() const {
        return fmt::format("{}: round {}: the counted replay paired otherwise", code(), round);
    }
    bool operator==(const ReplayDiffers&) const = default;
};

class SimulationError : public quorvane_core::ErrorCases<SnapshotRefused, ResultRefused, SchedulingFailed,
                                                         RoundNotPaired, IllegalRound, ReplayDiffers> {
public:
    using ErrorCases::ErrorCases;
    std::string display() const { return message(); }
};

}  // namespace bench::simulator
