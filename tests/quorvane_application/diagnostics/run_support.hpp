#pragma once

// Small pairing runs for the diagnostic record's tests: a field of six players, paired for its
// next round through the scheduling engine with the rule-order bracket selection, the parts of a
// record that a test changes one at a time, and the explanation of a tournament's next round made
// the way the arbiter asks for it.

#include <cstdint>
#include <optional>
#include <set>

#include "quorvane_application/diagnostics/record.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/diagnostics/execution.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"

namespace quorvane_application::testing_support {

/// How the field's first round stands.
enum class RoundOne : std::uint8_t {
    NotPaired,
    /// 1-4 White wins, 2-5 drawn, 6-3 Black wins.
    Played,
    /// As Played, but game 1 (1-4) adjourned.
    OneAdjourned,
    /// The same three games, all drawn: one score group whose natural pairing repeats them.
    AllDrawn,
};

/// Players 1 to 6 with the pairing numbers of their identifiers, five rounds, White first: player
/// 6 withdrawn from the given round on, the initial colour drawn at random (with its event) or
/// supplied.
tournament::Snapshot six_players(RoundOne round_one = RoundOne::NotPaired,
                                 std::optional<std::uint32_t> withdrawal_of_six = std::nullopt,
                                 bool colour_drawn = false);

/// The default decision policy with a full trace.
tournament::DecisionPolicy traced_policy();

/// The snapshot's next round paired by the FIDE Dutch System with the absent players left out,
/// under the policy, with an in-memory trace of at most `limit` events; the diagnostics of the
/// run. A failed run throws.
quorvane_core::diagnostics::execution::ExecutionDiagnostics run(
    const tournament::Snapshot& snapshot, const std::set<std::uint64_t>& absent = {},
    const tournament::DecisionPolicy& policy = traced_policy(), std::optional<std::uint64_t> limit = std::nullopt);

/// The six players' tournament, under the policy.
tournament::Tournament six_players_tournament(RoundOne round_one = RoundOne::NotPaired,
                                              const tournament::DecisionPolicy& policy = traced_policy());

/// The explanation of a tournament's next round: the pairing result of the run and the record
/// made of it.
struct Explanation {
    services::pairing::PairingResult result;
    diagnostics::record::DiagnosticRecord record;
};

/// Explains the next round as the arbiter's explain command does: the round is generated with
/// the explaining options and, when results are missing, generated again with exactly what was
/// reported acknowledged; the record of that run, made at `at`, with the games read as adjourned
/// when there were some. A refusal or a failed record throws.
Explanation explained(const tournament::Tournament& tournament, std::uint64_t at = 1);

/// Valid parts of a record of the snapshot: engine 0.1.0, the canonical tie-break in version 1,
/// ruleset determined, no report, no trace, no absence, nothing read as adjourned, time 0.
diagnostics::record::RecordParts parts_of(const tournament::Snapshot& snapshot);

}  // namespace quorvane_application::testing_support
