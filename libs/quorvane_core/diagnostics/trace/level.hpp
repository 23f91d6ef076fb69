#pragma once

// Trace levels and the level from which each payload kind is kept: summary kinds (the decisions
// made, undetermined and settled) from Summary, decision kinds (score groups, brackets, colours,
// relaxation) from Decisions, and the step-by-step kinds of the bracket search only at Full.

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvane_core::diagnostics::trace::level {

enum class TraceLevel : std::uint8_t { Off = 0, Summary = 1, Decisions = 2, Full = 3 };

/// "OFF", "SUMMARY", "DECISIONS", "FULL".
std::string_view keyword(TraceLevel level);

/// A payload kind, 0 to 15: the position of its variant in the trace payload.
using PayloadKind = std::uint8_t;
inline constexpr std::size_t kPayloadKinds = 16;

/// The level a sink needs to keep events of the kind.
constexpr TraceLevel required_level(PayloadKind kind) {
    constexpr std::array<TraceLevel, kPayloadKinds> table = {
        TraceLevel::Decisions, TraceLevel::Decisions, TraceLevel::Full,    TraceLevel::Full,
        TraceLevel::Full,      TraceLevel::Full,      TraceLevel::Full,    TraceLevel::Full,
        TraceLevel::Full,      TraceLevel::Decisions, TraceLevel::Summary, TraceLevel::Summary,
        TraceLevel::Summary,   TraceLevel::Summary,   TraceLevel::Summary, TraceLevel::Decisions,
    };
    // A kind outside the table is never kept.
    return kind < kPayloadKinds ? table[kind] : static_cast<TraceLevel>(0xff);
}

/// Whether a sink at the level keeps events of the kind.
constexpr bool keeps(TraceLevel level, PayloadKind kind) {
    return static_cast<std::uint8_t>(level) >= static_cast<std::uint8_t>(required_level(kind));
}

}  // namespace quorvane_core::diagnostics::trace::level
