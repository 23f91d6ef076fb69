#pragma once

// The downfloater criteria C5 to C9 (C.04.3 Art. 2.3.1 and 2.4.1 to 2.4.4), all minimised: what a
// bracket candidate leaves for later. C5 the lowest score at which the pairing-allocated bye can
// still be given; C6 the number of downfloaters; C7 their scores, highest first; C8 what the
// following bracket will leave in turn; C9 the unplayed rounds of the player who would receive
// the bye. The bounds are the best values any candidate of the bracket can reach, so a
// candidate that meets all five is optimal on C5 to C9 without being compared with another.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::downfloaters {

using context::BracketContext;
using context::CandidateContext;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;
using evaluation::measure::CriterionMeasure;
using lookahead::FollowingBracket;
using lookahead::LookaheadBound;

/// C5 to C9 are the criteria 0 to 4 here, and the first five of the Dutch quality criteria.
inline constexpr std::size_t kDownfloaterCriteria = 5;

/// The downfloater criteria in the order of their indices 0 to 4.
enum class DownfloaterCriterion : std::uint8_t { C5, C6, C7, C8, C9 };

/// The criterion of index `k`; an index above 4 is a defect of the caller.
DownfloaterCriterion downfloater_criterion(std::size_t k);

/// The scores of the candidate's downfloaters, highest first.
std::vector<Points> downfloater_scores(const CandidateContext& candidate);

/// The best values of C5 to C9 over a bracket's candidates.
struct DownfloaterBounds {
    /// The parameters' lowest bye score.
    std::optional<Points> lowest_pab_score;
    /// The scores of the downfloaters the bracket's optimum leaves.
    std::vector<Points> downfloater_scores;
    std::optional<LookaheadBound> lookahead;
    /// The bracket's players less twice MaxPairs.
    std::int64_t min_downfloaters;
    std::uint64_t min_unplayed_rounds;

    /// Computed once per bracket.
    static DownfloaterBounds of(const BracketContext& context);
    /// The bound of criterion `k` (0 to 4), measured as the candidates' values are.
    CriterionMeasure measure(std::size_t k) const;

    bool operator==(const DownfloaterBounds&) const = default;
};

/// The values of C5 to C9 of one candidate.
struct DownfloaterEvaluation {
    std::optional<Points> lowest_pab_score;
    /// As the candidate context lists them.
    std::vector<ParticipantId> downfloaters;
    /// Highest first.
    std::vector<Points> scores;
    std::optional<FollowingBracket> following;
    /// The bye receiver's unplayed rounds, when the candidate determines him.
    std::optional<std::uint64_t> pab_unplayed_rounds;

    /// The lookahead's errors are returned.
    static Result<DownfloaterEvaluation, DutchError> of(const CandidateContext& candidate);
    /// The value of criterion `k` (0 to 4): C5 points (0 without a bye score), C6 a count, C7 a
    /// points vector highest first, C8 the following-bracket measure, C9 a count (0 without a
    /// receiver).
    CriterionMeasure measure(std::size_t k) const;
    /// Whether the value of criterion `k` is not above its bound.
    bool fulfils(std::size_t k, const DownfloaterBounds& bounds) const;
    /// Whether all five are, judged in order and stopping at the first that is not.
    bool fulfils_all(const DownfloaterBounds& bounds) const;

    bool operator==(const DownfloaterEvaluation&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::downfloaters
