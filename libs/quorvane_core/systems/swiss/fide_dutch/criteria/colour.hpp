#pragma once

// The colour criteria C10 to C13 of a set of pairs (C.04.3 Art. 2.4.5 to 2.4.8): the players who
// would not get the colours the criteria ask for, under the colours the allocation rules give
// each pair. Every measure is the length of its list, minimised.
//
//   list  id    article  a player is listed when
//   0     c10   2.4.5    he or his opponent is a topscorer, and his colour difference would pass +2 or -2
//   1     c11   2.4.6    he or his opponent is a topscorer, and he would get one colour a third time running
//   2     c12   2.4.7    he has a colour preference and would get the other colour
//   3     c13   2.4.8    he has a strong colour preference and would get the other colour

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::colour {

using domain::ids::ParticipantId;
using error::DutchError;
using evaluation::measure::CriterionMeasure;
using facts::RoundFacts;

/// The number of colour criteria, C10 to C13.
inline constexpr std::size_t kColourCriteria = 4;

/// The players listed under C10, C11, C12 and C13, in that order; each list in the round's order
/// of players, naming a player at most once.
struct ColourEvaluation {
    std::array<std::vector<ParticipantId>, kColourCriteria> lists;

    /// The count measure of criterion `index` (0 for C10 ... 3 for C13): the length of its list.
    /// An index above 3 is a defect of the caller.
    CriterionMeasure measure(std::size_t index) const;

    bool operator==(const ColourEvaluation&) const = default;
};

/// The colour criteria of the pairs, each pair named in the order the colour allocation takes
/// it. The checks run in this order, the first failure ending the evaluation: a participant who
/// is not a player of the round is DUT_PLAYER_NOT_TO_BE_PAIRED (the smallest such participant);
/// a participant named twice is DUT_DUPLICATE_PLAYER (the highest-ranked such player); then
/// the allocation's errors, pair by pair. A pair that waits for the initial colour lists nobody:
/// neither of its players has played a game. The length of each list for a set of pairs is the
/// sum of its lengths for the pairs one by one.
Result<ColourEvaluation, DutchError> evaluate_colours(const RoundFacts& facts,
                                                      const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::colour
