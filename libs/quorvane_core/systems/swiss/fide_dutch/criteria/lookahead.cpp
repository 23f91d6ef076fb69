#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"

#include <algorithm>
#include <cstdint>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::lookahead {

Result<std::optional<FollowingBracket>, DutchError> following_bracket(const CandidateContext& candidate) {
    const BracketContext& context = candidate.bracket;
    std::vector<domain::ids::ParticipantId> downfloaters = TRY(context.bracket().downfloaters(candidate.pairs));
    // The bracket's number, counted from 1, is the index of the next group.
    const std::size_t next = context.bracket().number;
    if (next >= context.groups().groups.size()) return std::optional<FollowingBracket>();

    Bracket following = context.groups().bracket(next, std::move(downfloaters));
    std::optional<BracketParameters> parameters = TRY(BracketParameters::of(context.compatibility(), following));
    if (!parameters)
        throw Defect(
            "the players not yet paired when the following bracket is paired are Rest(c), which has a legal "
            "completion (C4)");
    return std::optional<FollowingBracket>(FollowingBracket{std::move(following), std::move(*parameters)});
}

CriterionMeasure FollowingBracket::measure(const std::optional<FollowingBracket>& following) {
    if (!following) return following_bracket_measure(0, {});
    const std::vector<Points> scores = following->parameters.downfloater_scores();
    return following_bracket_measure(following->parameters.downfloater_count(), scores);
}

CriterionMeasure following_bracket_measure(std::uint64_t count, std::span<const Points> scores) {
    return CriterionMeasure::tuple({CriterionMeasure::count(count), floats::vector(scores)});
}

std::optional<LookaheadBound> following_bracket_bound(const BracketContext& context) {
    const std::size_t next = context.bracket().number;
    if (next >= context.groups().groups.size()) return std::nullopt;

    const BracketParameters& parameters = context.parameters();
    // Every candidate leaves f players; e residents of the next group wait for them.
    const std::uint64_t f = parameters.downfloater_count();
    const std::uint64_t e = context.groups().groups[next].members.size();
    const Points s = context.groups().groups[next].score;

    // At least f - e moved-down players find no resident, and an odd total leaves one over.
    // The bracket's players and f differ by twice MaxPairs, so they have f's parity.
    const std::uint64_t beyond = f > e ? f - e : 0;
    const std::uint64_t odd = (parameters.players % 2 + e % 2) % 2;
    const std::uint64_t g = std::max(beyond, odd);
    // Of them, r are this bracket's downfloaters floating on, the rest residents of the next.
    const std::uint64_t r = g > e ? g - e : 0;
    // A score group is never empty, so r never exceeds f.
    if (r > f) throw Defect("a score group has players");
    const std::uint64_t h = f - r;

    const std::vector<Points> downfloater_scores = parameters.downfloater_scores();
    if (downfloater_scores.size() < h) throw Defect("the bracket parameters give a score to every downfloater");
    LookaheadBound bound{g, {}};
    // The lowest r of this bracket's downfloaters, then the residents who float, on the lowest score.
    bound.scores.assign(downfloater_scores.begin() + static_cast<std::ptrdiff_t>(h), downfloater_scores.end());
    bound.scores.insert(bound.scores.end(), std::min(e, g), s);
    return bound;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::lookahead
