#pragma once

// The targets of a bracket, fixed before its candidates are generated and judged: MaxPairs, the
// most pairs the bracket can produce, and M1, the most moved-down players it can pair, both
// under the absolute criteria and with every player from the bracket down still pairable
// (C.04.3 Art. 1.6, 1.7 and C4), together with the scores of the MDPs that the best pairing
// leaves in Limbo. All of them come from one maximum-weight complete matching over the players
// from the bracket down, whose weights put the number of pairs within the bracket first and
// then the MDPs paired, level by level from the highest score.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters {

using bracket::Bracket;
using procedures::relaxation::DepartureMeasure;
using compatibility::PairCompatibility;
using domain::points::Points;
using error::DutchError;

/// The weights that make one maximum-weight matching put the pairs within a bracket first and
/// then its MDPs paired, level by level from the highest score. A level is a maximal run of
/// equal scores among the MDPs in their order. A pair within the bracket weighs at least T and
/// all the level terms together stay below T, so one more pair within the bracket outweighs any
/// choice of MDPs; m[k] exceeds the terms of all the levels below k together, so pairing one MDP
/// of a level outweighs pairing every MDP of the lower levels.
struct LevelWeights {
    /// m[k] of each level k: m[last] = 1, m[k] = 1 + the sum over j > k of m[j]·count[j].
    std::vector<__int128> m;
    /// T = 1 + the sum over all k of m[k]·count[k].
    __int128 total = 1;

    /// The weights of levels holding `counts` MDPs each, highest level first; `moved_down` is
    /// the number of MDPs, for the error. DUT_PARAMETER_WEIGHT_OVERFLOW when a step overflows or
    /// the heaviest pair exceeds the exact weight range of the matching (2^100): with one MDP per
    /// level the weights double per level, so 99 levels fit and 100 do not.
    static Result<LevelWeights, DutchError> of(const std::vector<std::uint64_t>& counts, std::size_t moved_down);

    /// Two residents.
    __int128 resident_pair() const { return total; }
    /// An MDP of the level with a resident.
    __int128 mdp_with_resident(std::size_t level) const {
        if (level >= m.size()) throw Defect("a level of the bracket's MDPs");
        return total + m[level];
    }
    /// The heaviest pair: an MDP of level 0 with a resident, or two residents without MDPs.
    __int128 largest() const { return total + (m.empty() ? 0 : m.front()); }

    bool operator==(const LevelWeights&) const = default;
};

struct BracketParameters {
    /// Present when the number of players from this bracket down is odd: the lowest score at
    /// which a player may receive the pairing-allocated bye with everybody else still paired.
    std::optional<Points> lowest_pab_score;
    /// Present only under relaxation: the least departure of the round's relaxed graph of the
    /// players from this bracket down.
    std::optional<DepartureMeasure> least_departure;
    /// One per MDP, in the bracket's order of MDPs.
    std::vector<Points> mdp_scores;
    /// The scores of the MDPs the optimum does not pair within the bracket, in the order of MDPs.
    std::vector<Points> limbo_scores;
    /// The number of MDPs.
    std::uint64_t m0 = 0;
    /// The pairs within the bracket (an MDP or a resident with a resident) of the optimum.
    std::uint64_t max_pairs = 0;
    /// The MDPs the optimum pairs within the bracket; never above MaxPairs.
    std::uint64_t m1 = 0;
    /// M0 plus the number of residents.
    std::uint64_t players = 0;
    /// The bracket's score.
    Points score = Points::zero();

    /// The parameters of `bracket` under the round's compatibility; none when the players from
    /// the bracket down cannot all be paired (for an odd count: with one of them left out for
    /// the bye). The errors of the compatibility graph are returned unchanged;
    /// DUT_PARAMETER_WEIGHT_OVERFLOW when the level weights of the MDPs leave the exact weight
    /// range of the matching.
    static Result<std::optional<BracketParameters>, DutchError> of(const PairCompatibility& compatibility,
                                                                   const Bracket& bracket);

    /// The scores of the optimum's downfloaters: the Limbo scores, then the bracket's score once
    /// for every resident the optimum leaves unpaired.
    std::vector<Points> downfloater_scores() const;
    /// The number of the optimum's downfloaters: the bracket's players less two per pair.
    std::uint64_t downfloater_count() const;

    bool operator==(const BracketParameters&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters
