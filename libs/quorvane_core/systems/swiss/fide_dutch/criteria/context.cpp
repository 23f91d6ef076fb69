/*
 * Checks that a bracket, its score groups and its parameters belong together, then judges from
 * that binding whether the round can still be completed after a given set of pairs. A context
 * comes from one of two factories, the second adding a flag to the first. Its candidate step
 * derives the downfloaters, builds the compatibility graph of everybody left, tests departures
 * when the round is relaxed, and then tests completion or the bye depending on whether an even or
 * odd number is left. A refused candidate is an empty optional, while an error result means the
 * inputs could not be processed.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"

#include <cstddef>
#include <cstdint>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/completion.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::context {

namespace {

/// Whether the bracket's residents are its group and its lower players the later groups.
bool belongs_to(const Bracket& bracket, const ScoreGroups& groups) {
    // Bracket numbers count from 1, so number 2 has its residents at index 1 and its later groups
    // from index 2 on. The range check must come first, since 0 would wrap in the subtraction
    // below.
    const std::size_t number = bracket.number;
    if (number < 1 || number > groups.groups.size()) return false;
    if (groups.groups[number - 1].members != bracket.residents) return false;
    // One running position covers all later groups, so their concatenation must equal the lower
    // players in order. For the last bracket the loop does not run and the lower list must be
    // empty.
    std::size_t at = 0;
    for (std::size_t later = number; later < groups.groups.size(); ++later)
        for (ParticipantId member : groups.groups[later].members)
            if (at >= bracket.lower.size() || bracket.lower[at++] != member) return false;
    // Lower players beyond the last group's members also make the bracket foreign.
    return at == bracket.lower.size();
}

bool describes(const BracketParameters& parameters, const Bracket& bracket, bool relaxed) {
    return parameters.m0 == bracket.moved_down.size() &&
           parameters.players == bracket.moved_down.size() + bracket.residents.size() &&
           parameters.score == bracket.score && parameters.least_departure.has_value() == relaxed;
}

/// Whether the candidate's departures and those the players left need at the least add up to
/// the round's least departure, count by count. A sum beyond 64 bits is no match.
bool adds_up(const DepartureMeasure& own, const DepartureMeasure& left, const DepartureMeasure& round) {
    // The overflow test comes before the comparison because a wrapped sum could equal the total by
    // accident.
    auto matches = [](std::uint64_t a, std::uint64_t b, std::uint64_t total) {
        std::uint64_t sum = 0;
        return !__builtin_add_overflow(a, b, &sum) && sum == total;
    };
    return matches(own.repeated_games, left.repeated_games, round.repeated_games) &&
           matches(own.earlier_meetings, left.earlier_meetings, round.earlier_meetings) &&
           matches(own.ineligible_byes, left.ineligible_byes, round.ineligible_byes) &&
           matches(own.ineligibility_reasons, left.ineligibility_reasons, round.ineligibility_reasons) &&
           matches(own.colour_conflicts, left.colour_conflicts, round.colour_conflicts);
}

}  // namespace

Result<BracketContext, DutchError> BracketContext::make(const PairCompatibility& compatibility,
                                                        const ScoreGroups& groups, const Bracket& bracket,
                                                        const BracketParameters& parameters) {
    if (!belongs_to(bracket, groups)) return fail(error::BracketOfOtherScoreGroups{});
    // A compatibility with a profile counts as relaxed here, which ties the presence of the least
    // departure to it.
    if (!describes(parameters, bracket, compatibility.profile().has_value()))
        return fail(error::ParametersOfAnotherBracket{});
    return BracketContext(compatibility, groups, bracket, parameters);
}

Result<BracketContext, DutchError> BracketContext::of_derived(const PairCompatibility& compatibility,
                                                              const ScoreGroups& groups, const Bracket& bracket,
                                                              const BracketParameters& parameters) {
    BracketContext context = TRY(make(compatibility, groups, bracket, parameters));
    // The flag rests on the caller's word: `make` has compared counts, score and the presence of a
    // least departure, not how the parameters were obtained.
    context.parameters_derived_ = true;
    return context;
}

Result<std::optional<CandidateContext>, DutchError> BracketContext::candidate(
    const std::vector<ParticipantPair>& pairs) const {
    std::vector<ParticipantId> downfloaters = TRY(bracket_->downfloaters(pairs));

    std::vector<ParticipantId> players = downfloaters;
    players.insert(players.end(), bracket_->lower.begin(), bracket_->lower.end());
    // The graph covers the downfloaters together with all lower players, because the downfloaters
    // still have to be paired or given the bye further down.
    CompatibilityGraph left = TRY(compatibility_->graph(players));

    std::optional<DepartureMeasure> departures;
    if (left.relaxation) {
        // Relaxed, the round is completed with its least departure or not at all: the candidate's
        // own departures and the least the players left need must make up exactly that.
        const std::optional<DepartureMeasure> own = TRY(compatibility_->pairs_measure(pairs));
        if (!own) return std::optional<CandidateContext>();
        if (!parameters_->least_departure) throw Defect("relaxed parameters carry the least departure");
        const std::optional<DepartureMeasure>& rest = left.relaxation->least();
        // The match is exact: if the round's least departure has 2 repeated games and the
        // candidate's pairs account for 1, the players left must need exactly 1.
        if (!rest || !adds_up(*own, *rest, *parameters_->least_departure)) return std::optional<CandidateContext>();
        departures = *own;
    }

    std::vector<Points> scores;
    scores.reserve(left.vertex_count());
    // Scores follow the graph's own vertex list rather than `players`, so that index i means the
    // same player in both when the bye search reads them.
    for (ParticipantId vertex : left.vertices) scores.push_back(compatibility_->facts().at(vertex, "a player of the compatibility graph is to be paired").score);

    std::optional<Points> lowest_pab_score;
    // An even number left needs no bye, so the lowest bye score stays empty. An odd number takes
    // the other branch, relaxed or not, and a missing bye score rejects the candidate.
    if (left.vertex_count() % 2 == 0) {
        // Under relaxation the least departure above already proved a complete pairing.
        if (!left.relaxation && !completion::has_legal_completion(left)) return std::optional<CandidateContext>();
    } else {
        const std::optional<pab::PabScore> bye = pab::lowest_pab_score(left, scores);
        if (!bye) return std::optional<CandidateContext>();
        lowest_pab_score = bye->score;
    }

    // Copying this context copies pointers and the flag, so the candidate too must not outlive the
    // round data.
    return std::optional<CandidateContext>(CandidateContext{lowest_pab_score, departures, pairs,
                                                            std::move(downfloaters), std::move(left),
                                                            std::move(scores), *this});
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::context
