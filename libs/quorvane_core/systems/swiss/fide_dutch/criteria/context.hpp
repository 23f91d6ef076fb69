#pragma once

// What the quality criteria of a bracket candidate are judged against. A bracket context binds
// a bracket to the round's pair compatibility, its score groups and its bracket parameters,
// once they are known to belong together. A candidate context is one candidate seen from there:
// its downfloaters, the compatibility graph of everybody left for the later brackets, the
// lowest score at which the pairing-allocated bye can still be given and, under relaxation, the
// candidate's own departures. A candidate after which the round cannot be completed has no
// context: it fails C4 (C.04.3 Art. 2.2.1).

#include <optional>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility/graph.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::context {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using brackets::scoregroup::ScoreGroups;
using procedures::relaxation::DepartureMeasure;
using compatibility::PairCompatibility;
using compatibility::ParticipantPair;
using compatibility::graph::CompatibilityGraph;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;

struct CandidateContext;

/// Holds references only: the round data it was made from must outlive it.
class BracketContext {
public:
    /// The context of `bracket`. DUT_BRACKET_OF_OTHER_SCOREGROUPS unless its residents are the
    /// group of its number and its lower players exactly the later groups, in order;
    /// DUT_PARAMETERS_OF_ANOTHER_BRACKET unless the parameters have its MDP count, its number of
    /// players and its score, and carry a least departure exactly when the round is relaxed.
    static Result<BracketContext, DutchError> make(const PairCompatibility& compatibility, const ScoreGroups& groups,
                                                   const Bracket& bracket, const BracketParameters& parameters);
    // A temporary would be gone before the context is used.
    static void make(const PairCompatibility&&, const ScoreGroups&, const Bracket&, const BracketParameters&) = delete;
    static void make(const PairCompatibility&, const ScoreGroups&&, const Bracket&, const BracketParameters&) = delete;
    static void make(const PairCompatibility&, const ScoreGroups&, const Bracket&&, const BracketParameters&) = delete;
    static void make(const PairCompatibility&, const ScoreGroups&, const Bracket&, const BracketParameters&&) = delete;
    /// As `make`, for parameters that are `BracketParameters::of(compatibility, bracket)` itself,
    /// as the round pairing derives them: whoever needs them again reads them here instead of
    /// deriving them once more.
    static Result<BracketContext, DutchError> of_derived(const PairCompatibility& compatibility,
                                                         const ScoreGroups& groups, const Bracket& bracket,
                                                         const BracketParameters& parameters);
    static void of_derived(const PairCompatibility&&, const ScoreGroups&, const Bracket&,
                           const BracketParameters&) = delete;
    static void of_derived(const PairCompatibility&, const ScoreGroups&&, const Bracket&,
                           const BracketParameters&) = delete;
    static void of_derived(const PairCompatibility&, const ScoreGroups&, const Bracket&&,
                           const BracketParameters&) = delete;
    static void of_derived(const PairCompatibility&, const ScoreGroups&, const Bracket&,
                           const BracketParameters&&) = delete;

    const PairCompatibility& compatibility() const { return *compatibility_; }
    const ScoreGroups& groups() const { return *groups_; }
    const Bracket& bracket() const { return *bracket_; }
    const BracketParameters& parameters() const { return *parameters_; }
    /// Whether the parameters are known to be those the compatibility gives the bracket.
    bool parameters_derived() const { return parameters_derived_; }

    /// The candidate with these pairs, or none when the round cannot be completed after it (C4;
    /// in a relaxed round: not with the round's least departure). The errors of
    /// `Bracket::downfloaters`, of the compatibility graph and of the pairs' departure measure
    /// are returned.
    Result<std::optional<CandidateContext>, DutchError> candidate(const std::vector<ParticipantPair>& pairs) const;

private:
    BracketContext(const PairCompatibility& compatibility, const ScoreGroups& groups, const Bracket& bracket,
                   const BracketParameters& parameters)
        : compatibility_(&compatibility), groups_(&groups), bracket_(&bracket), parameters_(&parameters) {}

    const PairCompatibility* compatibility_;
    const ScoreGroups* groups_;
    const Bracket* bracket_;
    const BracketParameters* parameters_;
    bool parameters_derived_ = false;
};

struct CandidateContext {
    /// Present when an odd number of players is left: the lowest score at which one of them can
    /// receive the pairing-allocated bye with all others still paired.
    std::optional<Points> lowest_pab_score;
    /// Under relaxation only: the departures of the candidate's own pairs.
    std::optional<DepartureMeasure> departures;
    /// As the caller listed them.
    std::vector<ParticipantPair> pairs;
    /// The bracket's players left unpaired, MDPs first, then residents, in bracket order.
    std::vector<ParticipantId> downfloaters;
    /// The downfloaters and the bracket's lower players.
    CompatibilityGraph left;
    /// The score of each vertex of `left`, in vertex order.
    std::vector<Points> scores;
    BracketContext bracket;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::context
