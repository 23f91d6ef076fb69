#pragma once

// The policy under which a round is decided: which departures from the absolute criteria it may
// make, the tie-break that settles undetermined decisions, whether a decision that lacks a
// configuration value may still be settled by that tie-break, and the level of the trace.

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"

namespace quorvane_core::procedures::policy {

using diagnostics::tiebreak_policy::TiebreakPolicy;
using diagnostics::trace::level::TraceLevel;
using relaxation_profile::RelaxationProfile;

/// Whether a decision left open by a missing configuration value may be settled by the
/// implementation (only where the schema allows it) or stops the round.
enum class MissingParametersPolicy : std::uint8_t { Reject, ImplementationSelect };

/// "REJECT" or "IMPLEMENTATION_SELECT".
std::string_view keyword(MissingParametersPolicy policy);

struct DecisionPolicy {
    /// Absent: no relaxation is permitted.
    std::optional<RelaxationProfile> relaxation;
    TiebreakPolicy tiebreak;
    MissingParametersPolicy missing_parameters;
    TraceLevel trace_level;

    bool operator==(const DecisionPolicy&) const = default;
};

}  // namespace quorvane_core::procedures::policy
