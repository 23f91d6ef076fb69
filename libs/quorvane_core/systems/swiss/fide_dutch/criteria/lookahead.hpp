#pragma once

// One bracket ahead, for criterion C8 (C.04.3 Art. 2.4.3): a candidate's downfloaters move into
// the next score group and form the following bracket with it, which in turn leaves players to
// float on. A candidate is judged by how many of them there will be and by their scores; the
// bound is the best any candidate of the bracket can reach.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::lookahead {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using context::BracketContext;
using context::CandidateContext;
using domain::points::Points;
using error::DutchError;
using evaluation::measure::CriterionMeasure;

struct FollowingBracket {
    /// The candidate's downfloaters as MDPs of the next score group.
    Bracket bracket;
    /// As the round's pair compatibility gives them.
    BracketParameters parameters;

    /// The players the following bracket's optimum leaves unpaired and their scores; no player
    /// and no score when there is no following bracket.
    static CriterionMeasure measure(const std::optional<FollowingBracket>& following);

    bool operator==(const FollowingBracket&) const = default;
};

/// The best any candidate of a bracket can leave to float on from the following bracket.
struct LookaheadBound {
    std::size_t count;
    std::vector<Points> scores;
    bool operator==(const LookaheadBound&) const = default;
};

/// The bracket the candidate's downfloaters form with the next score group; none after the last
/// group. The errors of `Bracket::downfloaters` and of `BracketParameters::of` are returned.
Result<std::optional<FollowingBracket>, DutchError> following_bracket(const CandidateContext& candidate);

/// The C8 measure: the count, then the scores highest first.
CriterionMeasure following_bracket_measure(std::uint64_t count, std::span<const Points> scores);

/// The lower bound of C8 over the bracket's candidates; none for the last score group.
std::optional<LookaheadBound> following_bracket_bound(const BracketContext& context);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::lookahead
