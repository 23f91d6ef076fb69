#pragma once

// Whole rounds of the FIDE Dutch System for the driver's tests: the system with the rule-order
// walk, an exhaustive bracket selector to check the walk against, the Swiss configuration of a
// test tournament, the decision policy, and one call of the scheduling engine.

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

namespace quorvane_core::testing_support {

using systems::swiss::fide_dutch::round::boards::RoundPairing;
using systems::swiss::fide_dutch::round::pair_round::FideDutchSystem;

/// An exhaustive search independent of the rule-order walk, for tests only and for brackets of
/// at most 12 players: its best measures are those the walk must keep. It enumerates every pairing of the bracket with MaxPairs admissible pairs (no two MDPs
/// together) in one fixed order: the first player not yet placed, in bracket order, meets each
/// later player in turn and is then left unpaired. Pairings after which the round cannot be
/// completed count as C4 rejections; the others are measured by C5 to C21 and the best is kept,
/// the earliest on equal measures. Every kept candidate is of kind Best.
Result<systems::swiss::fide_dutch::selection::BracketSelection, systems::swiss::fide_dutch::error::DutchError>
select_by_enumeration(const systems::swiss::fide_dutch::criteria::context::BracketContext& context,
                      diagnostics::trace::sink::TraceSink& sink, diagnostics::trace::context::TraceContext round);

/// The Dutch system with the rule-order walk and nobody absent.
FideDutchSystem reference_system();

/// The configuration of a test tournament; an absent field is not configured.
struct SwissSettings {
    std::optional<std::int64_t> rounds = 5;
    std::optional<std::string_view> initial_colour = "white";
    std::optional<domain::points::Points> pab_points = std::nullopt;
};
rules::config::configuration::TournamentConfiguration swiss_configuration(const SwissSettings& settings = {});

/// The canonical tie-break, REJECT for missing values, the trace level and the relaxation profile.
procedures::policy::DecisionPolicy dutch_policy(
    diagnostics::trace::level::TraceLevel level = diagnostics::trace::level::TraceLevel::Full,
    std::optional<procedures::relaxation_profile::RelaxationProfile> relaxation = std::nullopt);

/// The snapshot's next round scheduled with the system; an error of the call is returned.
Result<procedures::scheduling::ScheduleResult<RoundPairing>, procedures::scheduling_error::SchedulingError> schedule(
    const FideDutchSystem& system, const ChessSnapshot& snapshot, const procedures::policy::DecisionPolicy& policy,
    procedures::scheduling::DiagnosticsRequest diagnostics = procedures::scheduling::DiagnosticsRequest::WithTrace);

}  // namespace quorvane_core::testing_support
