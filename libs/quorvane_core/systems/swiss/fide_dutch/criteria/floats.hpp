#pragma once

// The float criteria C14 to C21 of one bracket candidate (C.04.3 Art. 2.4.9 to 2.4.16): how many
// of its players float again the way they floated one or two rounds before, and by how much for
// the moved-down players and their opponents. Every measure is minimised.
//
//   index  id    article  who is counted                 round looked at   float   measure
//   0      c14   2.4.9    residents that float down      previous          down    count
//   1      c15   2.4.10   residents paired with an MDP   previous          up      count
//   2      c16   2.4.11   residents that float down      two rounds before down    count
//   3      c17   2.4.12   residents paired with an MDP   two rounds before up      count
//   4      c18   2.4.13   MDPs                           previous          down    score differences
//   5      c19   2.4.14   residents paired with an MDP   previous          up      score differences
//   6      c20   2.4.15   MDPs                           two rounds before down    score differences
//   7      c21   2.4.16   residents paired with an MDP   two rounds before up      score differences

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::floats {

using brackets::bracket::Bracket;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;
using evaluation::measure::CriterionMeasure;
using facts::RoundFacts;

/// The number of float criteria, C14 to C21.
inline constexpr std::size_t kFloatCriteria = 8;

/// The float criteria in the order of their indices 0 to 7.
enum class FloatCriterion : std::uint8_t { C14, C15, C16, C17, C18, C19, C20, C21 };

/// The criterion of index `k`; an index above 7 is a defect of the caller.
FloatCriterion float_criterion(std::size_t k);

/// The roles a candidate gives the players of its bracket.
struct FloatMembership {
    /// The candidate's downfloaters that are residents, in bracket order.
    std::vector<ParticipantId> downfloating_residents;
    /// (resident, MDP) for every resident paired with an MDP, in the order of the residents.
    std::vector<std::pair<ParticipantId, ParticipantId>> mdp_opponents;
    /// (MDP, partner) for every MDP of the bracket, in MDP order; no partner when it floats on.
    std::vector<std::pair<ParticipantId, std::optional<ParticipantId>>> mdp_partners;

    /// The roles under the candidate's pairs, or the bracket's error for the pairs (a player
    /// outside the bracket, or one named twice).
    static Result<FloatMembership, DutchError> of(const Bracket& bracket,
                                                  const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs);

    bool operator==(const FloatMembership&) const = default;
};

/// A candidate's measures of C14 to C21, in that order: counts for C14 to C17, points vectors
/// sorted descending for C18 to C21.
struct FloatEvaluation {
    std::array<CriterionMeasure, kFloatCriteria> measures;

    bool operator==(const FloatEvaluation&) const = default;
};

/// The float criteria of one bracket. Every player of the bracket must be a player of the facts.
struct FloatCriteria {
    const Bracket& bracket;
    const RoundFacts& facts;

    /// The eight measures of the candidate with these pairs: the membership's error, or
    /// SWS_SCORE_OVERFLOW naming the MDP whose score difference cannot be represented.
    Result<FloatEvaluation, DutchError> evaluate(const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) const;

    /// The best value criterion `index` (0 for C14 ... 7 for C21) can take in the bracket: no
    /// player counted for C14 to C17 and C19, C21; for C18 and C20 every MDP that floated down
    /// then paired with a resident. SWS_SCORE_OVERFLOW names the MDP whose difference does not
    /// fit. An index above 7 is a defect of the caller.
    Result<CriterionMeasure, DutchError> ideal(std::size_t index) const;
};

/// Which way a player floated in an earlier round.
enum class Direction : std::uint8_t { Up, Down };

/// Which earlier round a criterion looks at.
enum class Back : std::uint32_t { Previous = 1, TwoBefore = 2 };

/// The float of a player `back` rounds before the round being paired; none before his first
/// round, or when the history does not reach that round. A pairing-allocated bye and points
/// scored without playing count as floating down (C.04.3 Art. 1.4.3).
std::optional<Direction> float_in(const facts::floats::FloatHistory& history, Back back);

/// `minuend - subtrahend` exactly, or SWS_SCORE_OVERFLOW naming `mdp`, the moved-down player
/// whose score difference it is.
Result<Points, DutchError> difference(Points minuend, Points subtrahend, ParticipantId mdp);

/// A points-vector measure of the values sorted descending: compared from the largest value, the
/// smaller vector is the better one.
CriterionMeasure vector(std::span<const Points> values);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::floats
