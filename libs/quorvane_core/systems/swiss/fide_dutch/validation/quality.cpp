/*
 * Rebuilds the brackets of a pairing from its pairs, measures each one, and finds the first
 * bracket where two such results part. The loop in `brackets` carries one piece of state, the
 * current bracket: its unpaired players feed the next one, so brackets must be worked through in
 * order. `pairs_within` puts pairs into one canonical form, which lets `compare` test brackets by
 * plain equality. `differing_players` then takes two brackets and names the players whose partners
 * changed.
 */
#include "quorvane_core/systems/swiss/fide_dutch/validation/quality.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::quality {

namespace {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using selection::reference::Judge;
using selection::reference::Verdict;

/// The place of a player in the round order; the players of every bracket come from the round's
/// score groups, so each has one.
std::size_t rank(const facts::RoundFacts& facts, ParticipantId player) {
    const auto at = facts.index.find(player);
    // A miss counts as a broken internal invariant, so it throws instead of returning a
    // DutchError.
    if (at == facts.index.end()) throw Defect("a player of a bracket is a player of the round");
    return at->second;
}

/// The pairs with both players in the bracket, each higher-ranked player first, ordered by the
/// rank of that player.
std::vector<ParticipantPair> pairs_within(const facts::RoundFacts& facts, const Bracket& bracket,
                                          std::span<const ParticipantPair> pairs) {
    std::set<ParticipantId> players(bracket.moved_down.begin(), bracket.moved_down.end());
    players.insert(bracket.residents.begin(), bracket.residents.end());
    std::vector<ParticipantPair> within;
    for (const auto& [a, b] : pairs) {
        // A pair that straddles two score groups is skipped while one player is still outside. Its
        // higher player then counts as unpaired, moves down, and the pair is picked up in the
        // bracket that holds both.
        if (!players.contains(a) || !players.contains(b)) continue;
        // Ranks 7 and 2 entered as (7, 2) become (2, 7); with (1, 5) also present, the sort below
        // yields (1, 5), (2, 7).
        within.push_back(rank(facts, a) <= rank(facts, b) ? ParticipantPair{a, b} : ParticipantPair{b, a});
    }
    std::stable_sort(within.begin(), within.end(), [&facts](const ParticipantPair& x, const ParticipantPair& y) {
        return rank(facts, x.first) < rank(facts, y.first);
    });
    return within;
}

}  // namespace

std::optional<std::uint32_t> QualityComparison::bracket() const {
    // One overload per alternative, so a new case without its own overload fails to compile.
    struct Number {
        std::optional<std::uint32_t> operator()(const Identical&) const { return std::nullopt; }
        std::optional<std::uint32_t> operator()(const EqualQuality& equal) const { return equal.bracket; }
        std::optional<std::uint32_t> operator()(const Decided& decided) const { return decided.bracket; }
    };
    return std::visit(Number{}, case_);
}

Result<std::vector<BracketQuality>, DutchError> brackets(const PairCompatibility& compatibility,
                                                         const ScoreGroups& groups,
                                                         std::span<const ParticipantPair> pairs) {
    const facts::RoundFacts& facts = compatibility.facts();
    std::vector<BracketQuality> result;
    std::optional<Bracket> current = groups.first_bracket();
    while (current) {
        // The bracket is moved out, but the optional still tests true. Each pass must therefore
        // assign or reset `current` before the loop condition runs again.
        const Bracket bracket = std::move(*current);
        std::vector<ParticipantPair> within = pairs_within(facts, bracket, pairs);

        const auto parameters = TRY(BracketParameters::of(compatibility, bracket));
        // Two separate failures: TRY passes on an error from the computation, while an empty
        // optional is a successful answer that there are no parameters.
        if (!parameters) return fail(fide_dutch::error::NoBracketParameters{bracket.number});
        const auto context = TRY(criteria::context::BracketContext::make(compatibility, groups, bracket, *parameters));
        std::vector<ParticipantId> downfloaters = TRY(bracket.downfloaters(within));

        // The judge of the rule-order walk measures the bracket as it would measure the same
        // pairing met in the bracket's sequence; it does not read the position.
        const Judge judge = TRY(Judge::make(context));
        candidates::candidate::Candidate pairing{
            {candidates::position::MdpSet::none(), {}, candidates::position::Exchange::none(), {}},
            within,
            downfloaters,
            0};
        auto verdict = TRY(judge.judge(pairing)).into_case();
        auto* acceptable = std::get_if<Verdict::Acceptable>(&verdict);
        if (acceptable == nullptr) return fail(fide_dutch::error::NoAcceptableCandidate{bracket.number});
        std::vector<CriterionMeasure> measures = std::move(acceptable->measures);

        // The bracket's downfloaters move down into the next score group; after the last one
        // nobody is left but the bye's holder.
        if (bracket.number < groups.groups.size()) current = groups.bracket(bracket.number, downfloaters);
        else current.reset();
        result.push_back(BracketQuality{std::move(within), std::move(downfloaters), std::move(measures), bracket.score,
                                        bracket.number});
    }
    return result;
}

QualityComparison compare(std::span<const BracketQuality> proposal, std::span<const BracketQuality> engine) {
    // Brackets beyond the shorter list are not examined, so an empty engine list gives Identical.
    const std::size_t common = std::min(proposal.size(), engine.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (proposal[k].pairs == engine[k].pairs) continue;
        const auto comparison = cant_fail(selection::quality_comparator().compare(proposal[k].measures, engine[k].measures),
                                          "two measure vectors of C5 – C21 of the same kinds");
        // The proposal is passed as the left side, so `left_is_better` being false means the
        // proposal is worse.
        if (const auto decided = comparison.decided())
            return QualityComparison::Decided{proposal[k].bracket, decided->criterion, !decided->left_is_better};
        return QualityComparison::EqualQuality{proposal[k].bracket};
    }
    return QualityComparison::Identical{};
}

std::vector<ParticipantId> differing_players(const BracketQuality& proposal, const BracketQuality& engine) {
    std::map<ParticipantId, ParticipantId> partner;
    // Each pair is stored in both directions, so a lookup works from either player.
    for (const auto& [a, b] : engine.pairs) {
        partner.emplace(a, b);
        partner.emplace(b, a);
    }
    auto engine_partner = [&partner](ParticipantId player) -> std::optional<ParticipantId> {
        const auto at = partner.find(player);
        if (at == partner.end()) return std::nullopt;
        return at->second;
    };
    std::vector<ParticipantId> differing;
    for (const auto& [a, b] : proposal.pairs) {
        // An empty optional differs from any player, so someone the engine leaves unpaired is
        // listed too. If the proposal pairs A-B and floats C while the engine pairs A-C and floats
        // B, the result is A, B, C.
        if (engine_partner(a) != b) differing.push_back(a);
        if (engine_partner(b) != a) differing.push_back(b);
    }
    for (ParticipantId player : proposal.downfloaters)
        if (engine_partner(player)) differing.push_back(player);
    return differing;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::quality
