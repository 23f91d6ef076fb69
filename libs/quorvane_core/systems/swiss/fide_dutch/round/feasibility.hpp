#pragma once

// Whether a round can be paired at all, before any bracket is (C.04.3 Art. 1.9.3 with C4,
// Art. 2.2.1): the round-feasibility decision over the completion check of the whole round and,
// when only a departure from the absolute criteria completes it, the decision whether the
// relaxation profile permits the least such departure. At the end of a relaxed round the
// departures it really holds are collected, each colour conflict with the player who received
// the colour the two did not prefer and the colour rules of C.04.1 his colours break.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/completion.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::feasibility {

using boards::RoundBoard;
using common::parameters::SwissAccess;
using common::parameters::SwissRoundContext;
using procedures::relaxation::Departure;
using procedures::relaxation::DepartureMeasure;
using procedures::relaxation::RoundRelaxation;
using compatibility::PairCompatibility;
using compatibility::ParticipantPair;
using criteria::completion::Completion;
using diagnostics::ambiguity::Summary;
using encoding::canonical::CanonicalWriter;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using domain::ids::ParticipantId;
using error::DutchError;
using facts::RoundFacts;
using procedures::decision::DecisionId;
using procedures::decision::RuleReference;
using procedures::procedure::ProcedureResult;
using procedures::relaxation_profile::RelaxationProfile;

/// C.04.3 Art. 1.9.3: a round that cannot be completed under the absolute criteria is paired
/// only with the least departure from them, or not at all. Both decisions cite it.
inline constexpr RuleReference kInfeasibleRoundRule{"C.04.3", "1.9.3"};

/// The candidate of the round-feasibility decision: the round can be paired strictly, or only
/// with the departures of its least relaxed completion.
class FeasibleRound {
public:
    struct Strict {
        std::uint64_t players;
        bool operator==(const Strict&) const = default;
    };
    struct Relaxed {
        std::uint64_t players;
        DepartureMeasure departures;
        bool operator==(const Relaxed&) const = default;
    };
    using Case = std::variant<Strict, Relaxed>;

    template <class C>
        requires std::constructible_from<Case, C>
    FeasibleRound(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    const Case& which() const { return case_; }
    /// The number of players to be paired in the round.
    std::uint64_t players() const;

    /// Strict: tag "quorvane.dutch.feasible_round" and the players (u64), 45 bytes. Relaxed: tag
    /// "quorvane.dutch.relaxed_feasible_round", the players and the five counts of the measure
    /// (u64 each), 93 bytes.
    void encode(CanonicalWriter& writer) const;
    /// The value "PLAYERS".
    Summary summarize() const;

    bool operator==(const FeasibleRound&) const = default;

private:
    Case case_;
};

/// The decision "dutch.round.feasibility" over the round's completion; without one (the number
/// of rounds is not configured) it can only report that input is missing.
struct RoundFeasibility {
    /// Borrowed for the decision; null when no completion was checked.
    const Completion* completion = nullptr;

    using Candidate = FeasibleRound;
    static constexpr DecisionId kDecision = procedures::decision::kRoundFeasibility;

    /// Reads the scoring points, then "swiss.number_of_rounds": those reads are what the decision
    /// depends on. A refused read is its error, and so is a scoring value that is not points
    /// (CFG_VALUE_TYPE_MISMATCH naming it) or a number of rounds that is not an integer
    /// (CFG_VALUE_TYPE_MISMATCH) or lies outside 1 to 4294967295 (CFG_VALUE_OUT_OF_RANGE). No
    /// number of rounds, or no completion: missing input. A legal completion gives the strict
    /// round; a relaxed one the relaxed round with its least departure; an incomplete round no
    /// candidate, citing C.04.3 Art. 1.9.3.
    ProcedureResult<FeasibleRound> run(const SwissRoundContext& state, const SwissAccess& access) const;
};

/// The candidate of the relaxation-permission decision: the least departure the profile permits.
struct PermittedDeparture {
    DepartureMeasure measure;

    /// Tag "quorvane.dutch.permitted_departure" and the five counts (u64 each): 82 bytes.
    void encode(CanonicalWriter& writer) const;
    /// The value "DEPARTURES": the repeated games, ineligible byes and colour conflicts together.
    Summary summarize() const;

    bool operator==(const PermittedDeparture&) const = default;
};

/// The decision "dutch.round.relaxation": whether the profile permits the round's least departure.
struct RelaxationPermission {
    RelaxationProfile profile;
    DepartureMeasure least;

    using Candidate = PermittedDeparture;
    static constexpr DecisionId kDecision = procedures::decision::kRoundRelaxation;

    /// Reads no configuration. The least departure is permitted unless one of its counts of
    /// repeated games, ineligible byes or colour conflicts is above 0 and does not fit 32 bits,
    /// is of a kind the profile does not permit, or exceeds the kind's maximum; refused, there
    /// is no candidate, citing C.04.3 Art. 1.9.3.
    ProcedureResult<PermittedDeparture> run(const SwissRoundContext& state, const SwissAccess& access) const;

    /// The profile decides the outcome, so the decision depends on it.
    std::vector<RelaxationProfile> determining_profiles() const { return {profile}; }
};

/// The trace context of the feasibility decision: `context` citing C.04.3 Art. 1.9.3, and for a
/// round the absolute criteria cannot complete, naming the players of the strict obstruction: for
/// C2 (nobody may take the bye) every player of it; for C4 the players without any admissible
/// partner, or when every player has one, the players of the odd groups, group after group. Such
/// a round is also traced as rejected by C2 or C4 (Art. 2.1.2 or 2.2.1) when the sink keeps
/// rejections.
TraceContext feasibility_context(const Completion& completion, TraceContext context, TraceSink& sink);

/// The departure with its allocation: a colour conflict names the player of its board who
/// received the other colour than the one the two prefer, and the colour rules that breaks
/// (C.04.1 Art. 6 when his colour difference reaches 3, Art. 7 when it is the third game running
/// with that colour); any other departure is returned unchanged. DUT_RELAXED_ROUND_INCONSISTENT
/// (not admissible) when no board seats the conflict's two players; DUT_PLAYER_NOT_TO_BE_PAIRED
/// when that player is not a player of the round.
Result<Departure, DutchError> colour_conflict_allocated(const RoundFacts& facts, std::span<const RoundBoard> boards,
                                                        Departure departure);

/// The relaxation a relaxed round applied: the departures its pairs and bye hold, allocated and
/// sorted, checked against the profile and the least departure the permission granted. The
/// compatibility's errors are returned; DUT_RELAXED_ROUND_INCONSISTENT with the condition the
/// round fails, from a pair or bye that is not admissible to a measure that is not the least.
Result<RoundRelaxation, DutchError> round_relaxation(const PairCompatibility& compatibility,
                                                     std::span<const ParticipantPair> pairs,
                                                     std::optional<ParticipantId> bye,
                                                     std::span<const RoundBoard> boards,
                                                     const RelaxationProfile& profile, const DepartureMeasure& least);

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::feasibility
