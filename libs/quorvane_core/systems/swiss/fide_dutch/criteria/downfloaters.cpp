/*
 * Measures what a bracket candidate leaves for later and compares it with the best the bracket
 * allows. The bounds are built from the bracket context and the evaluation from one candidate
 * context. Both turn an index from 0 to 4 into a criterion through the same checked conversion and
 * express it as the same kind of measure, which the comparison depends on. A candidate fulfils a
 * criterion when its measure is not greater than the bound, so a change to how one side measures a
 * criterion must be mirrored on the other.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/downfloaters.hpp"

#include <algorithm>
#include <compare>
#include <functional>
#include <limits>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::downfloaters {

namespace {

// Bounds and candidates both pass through here, so an absent bye score on both sides compares as 0
// against 0 and fulfils C5.
CriterionMeasure points_or_zero(const std::optional<Points>& points) {
    return CriterionMeasure::points(points.value_or(Points::zero()));
}

/// The fewest unplayed rounds among the bracket's players who could receive the bye at the
/// score of its only downfloater, when that is the lowest bye score; 0 in every other case.
std::uint64_t c9_bound(const BracketContext& context, const std::vector<Points>& downfloater_scores) {
    const auto& parameters = context.parameters();
    // Returning 0 is the cautious answer, as no unsigned count lies below it. With a lowest bye
    // score of 3 and a single downfloater on 3 the search goes on; with a downfloater on 2, or
    // with two downfloaters, the bound is 0.
    if (downfloater_scores.size() != 1 || !parameters.lowest_pab_score ||
        *parameters.lowest_pab_score != downfloater_scores.front())
        return 0;
    const Points score = downfloater_scores.front();
    // When the round's least departure gives the bye to an ineligible player, only such a player
    // can receive it; otherwise only an eligible one.
    const bool departure_needed = parameters.least_departure && parameters.least_departure->ineligible_byes != 0;

    std::optional<std::uint64_t> least;
    auto consider = [&](ParticipantId participant) {
        const facts::PlayerFacts& player = context.compatibility().facts().at(participant, "a player of the round");
        // Players moved down may have a different score from the residents, so both lists are
        // filtered by the downfloater's score.
        if (player.score != score) return;
        const bool eligible = !player.first_bye_ineligibility;
        if (departure_needed) {
            if (eligible) return;
            // Being ineligible is not enough here: the compatibility must also admit the bye for
            // this player.
            auto admitted = cant_fail(context.compatibility().admits_bye(participant), "a player of the round");
            if (!admitted) return;
        } else if (!eligible) {
            return;
        }
        const std::uint64_t unplayed = pab::unplayed_rounds(player);
        // Keeps the minimum: players with 2, 1 and 3 unplayed rounds give 1. Without a qualifying
        // player it stays empty and the result falls back to 0.
        if (!least || unplayed < *least) least = unplayed;
    };
    for (ParticipantId player : context.bracket().moved_down) consider(player);
    for (ParticipantId player : context.bracket().residents) consider(player);
    return least.value_or(0);
}

}  // namespace

DownfloaterCriterion downfloater_criterion(std::size_t k) {
    // The check guards the cast, which would otherwise yield a value outside the enumeration.
    // Index 0 becomes C5 and index 4 becomes C9.
    if (k >= kDownfloaterCriteria) throw Defect("a downfloater criterion is one of C5 to C9");
    return static_cast<DownfloaterCriterion>(k);
}

std::vector<Points> downfloater_scores(const CandidateContext& candidate) {
    std::vector<Points> scores;
    scores.reserve(candidate.downfloaters.size());
    for (ParticipantId downfloater : candidate.downfloaters)
        scores.push_back(candidate.bracket.compatibility().facts().at(downfloater, "a player of the round").score);
    // Points compare exactly; equal scores are identical, so the sort need not be stable.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    return scores;
}

DownfloaterBounds DownfloaterBounds::of(const BracketContext& context) {
    const auto& parameters = context.parameters();
    std::vector<Points> scores = parameters.downfloater_scores();

    const std::uint64_t unpaired = parameters.downfloater_count();
    // A count above the signed maximum would not survive the conversion to the signed field below.
    if (unpaired > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw Defect("MaxPairs pairs fit in the bracket");

    // Must be computed before the return statement, which moves `scores` away.
    const std::uint64_t min_unplayed = c9_bound(context, scores);
    return DownfloaterBounds{parameters.lowest_pab_score, std::move(scores),
                             lookahead::following_bracket_bound(context), static_cast<std::int64_t>(unpaired),
                             min_unplayed};
}

CriterionMeasure DownfloaterBounds::measure(std::size_t k) const {
    switch (downfloater_criterion(k)) {
        case DownfloaterCriterion::C5: return points_or_zero(lowest_pab_score);
        case DownfloaterCriterion::C6:
            // The field is open to direct construction, so the sign is checked again. A negative
            // value would convert to a huge count that practically every candidate stays under.
            if (min_downfloaters < 0) throw Defect("MaxPairs pairs fit in the bracket");
            return CriterionMeasure::count(static_cast<std::uint64_t>(min_downfloaters));
        case DownfloaterCriterion::C7: return floats::vector(downfloater_scores);
        case DownfloaterCriterion::C8:
            // Without a lookahead bound the measure is built from a count of 0 and no scores,
            // which keeps C8 comparable with a candidate's value.
            if (!lookahead) return lookahead::following_bracket_measure(0, {});
            return lookahead::following_bracket_measure(lookahead->count, lookahead->scores);
        case DownfloaterCriterion::C9: return CriterionMeasure::count(min_unplayed_rounds);
    }
    unreachable("a downfloater criterion is one of C5 to C9");
}

Result<DownfloaterEvaluation, DutchError> DownfloaterEvaluation::of(const CandidateContext& candidate) {
    DownfloaterEvaluation evaluation{candidate.lowest_pab_score, candidate.downfloaters, downfloater_scores(candidate),
                                     TRY(lookahead::following_bracket(candidate)), std::nullopt};
    // When no assignee is found the field stays empty, and C9 is then measured as 0.
    if (const auto assignee = pab::pab_assignee_unplayed_games(candidate))
        evaluation.pab_unplayed_rounds = assignee->unplayed;
    return evaluation;
}

CriterionMeasure DownfloaterEvaluation::measure(std::size_t k) const {
    switch (downfloater_criterion(k)) {
        case DownfloaterCriterion::C5: return points_or_zero(lowest_pab_score);
        case DownfloaterCriterion::C6: return CriterionMeasure::count(downfloaters.size());
        case DownfloaterCriterion::C7: return floats::vector(scores);
        case DownfloaterCriterion::C8: return FollowingBracket::measure(following);
        case DownfloaterCriterion::C9: return CriterionMeasure::count(pab_unplayed_rounds.value_or(0));
    }
    unreachable("a downfloater criterion is one of C5 to C9");
}

bool DownfloaterEvaluation::fulfils(std::size_t k, const DownfloaterBounds& bounds) const {
    // The comparison has no result when the two measures differ in kind, hence the defect below.
    // With a C6 bound of 2, a candidate with 2 downfloaters passes and one with 3 does not.
    const auto order = CriterionMeasure::cmp_same_kind(measure(k), bounds.measure(k));
    if (!order) throw Defect("a value and its bound have the same kind");
    return *order != std::strong_ordering::greater;
}

bool DownfloaterEvaluation::fulfils_all(const DownfloaterBounds& bounds) const {
    // Both measures are built afresh for every index reached, so an early failure spares the work
    // for the later criteria.
    for (std::size_t k = 0; k < kDownfloaterCriteria; ++k)
        if (!fulfils(k, bounds)) return false;
    return true;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::downfloaters
