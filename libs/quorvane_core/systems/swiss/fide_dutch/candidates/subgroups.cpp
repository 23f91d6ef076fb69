/*
 * Splits a bracket into S1, S2 and Limbo, then pairs the subgroups off or exchanges players
 * between them, all in BSNs. `of_bracket` has `check_parameters` confirm the counts before it
 * builds ranges from them; its lists can then go to `exchanged` and `pair_off`. The functions
 * share no state, and refuse input that does not fit before they build a result. Their set
 * operations need ascending lists, which is why caller-supplied sets are copied and sorted first.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/subgroups.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace quorvane_core::systems::swiss::fide_dutch::candidates::subgroups {

namespace {

/// The ascending `from` without the members of the ascending `removed`, merged with the
/// ascending `added`.
std::vector<Bsn> replaced(std::span<const Bsn> from, std::span<const Bsn> removed, std::span<const Bsn> added) {
    std::vector<Bsn> kept;
    kept.reserve(from.size());
    // Both `std::set_difference` and `std::merge` require sorted input; an unsorted list would
    // give a wrong result without any error.
    std::set_difference(from.begin(), from.end(), removed.begin(), removed.end(), std::back_inserter(kept));
    std::vector<Bsn> result;
    result.reserve(kept.size() + added.size());
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(), std::back_inserter(result));
    return result;
}

}  // namespace

Result<void, DutchError> check_parameters(const Bracket& bracket, const BracketParameters& parameters) {
    const std::uint64_t m0 = bracket.moved_down.size();
    const std::uint64_t players = m0 + bracket.residents.size();
    if (parameters.m0 != m0 || parameters.players != players || parameters.score != bracket.score)
        return fail(error::ParametersOfAnotherBracket{});
    // M1 MDP pairs take M1 residents, and each of the other MaxPairs - M1 pairs two more.
    const std::uint64_t residents = bracket.residents.size();
    // The order of the tests matters: `max_pairs - m1` is formed only once M1 is known not to
    // exceed MaxPairs, and `residents - 2 * (...)` only once those pairs are known to fit. With 5
    // residents, M1 = 1 and MaxPairs = 3, the 2 other pairs take 4 residents and leave 1 for the
    // MDP, so it fits; MaxPairs = 4 fails at 3 <= 2.
    const bool fits = parameters.m1 <= m0 && parameters.m1 <= parameters.max_pairs &&
                      parameters.max_pairs - parameters.m1 <= residents / 2 &&
                      parameters.m1 <= residents - 2 * (parameters.max_pairs - parameters.m1) &&
                      parameters.mdp_scores.size() == m0 && parameters.limbo_scores.size() == m0 - parameters.m1;
    if (!fits) return fail(error::ParametersOfAnotherBracket{});
    return {};
}

Result<Subgroups, DutchError> Subgroups::of_bracket(const Bracket& bracket, const BracketParameters& parameters,
                                                    std::span<const Bsn> mdp_set) {
    TRY(check_parameters(bracket, parameters));
    const error::NotInSequence not_a_set{SequenceElement::MdpSet};

    std::vector<Bsn> set(mdp_set.begin(), mdp_set.end());
    // The order in which the MDPs were given carries no meaning. Sorting puts repeats side by side
    // and makes the first and last entries the extremes, so the range check needs only those two.
    std::sort(set.begin(), set.end());
    if (std::adjacent_find(set.begin(), set.end()) != set.end() || set.size() != parameters.m1)
        return fail(not_a_set);
    // BSNs start at 1: a 0 names nobody and must never reach the list of players.
    if (!set.empty() && (set.front() == 0 || set.back() > parameters.m0)) return fail(not_a_set);

    const Bsn players = parameters.players;
    Subgroups subgroups;
    // M1 cannot exceed M0, so the set is empty here and Limbo stays empty. With 7 players and
    // MaxPairs = 3, S1 is 1 to 3 and S2 is 4 to 7.
    if (parameters.m0 == 0) {
        subgroups.s1 = bsn::bsn_range(1, parameters.max_pairs);
        subgroups.s2 = bsn::bsn_range(parameters.max_pairs + 1, players);
        return subgroups;
    }
    subgroups.s2 = bsn::bsn_range(parameters.m0 + 1, players);
    const std::vector<Bsn> moved_down = bsn::bsn_range(1, parameters.m0);
    // With M0 = 3 and the set {1, 3}, Limbo becomes {2}. This must run before `set` is moved into
    // S1.
    std::set_difference(moved_down.begin(), moved_down.end(), set.begin(), set.end(),
                        std::back_inserter(subgroups.limbo));
    subgroups.s1 = std::move(set);
    return subgroups;
}

Result<PairedOff, DutchError> pair_off(std::span<const Bsn> s1, std::span<const Bsn> s2,
                                       std::span<const Bsn> transposition, SequenceElement element) {
    // The sorted copy serves the checks and the set difference only; the pairs are read from
    // `transposition` itself, whose order decides who meets whom.
    std::vector<Bsn> met(transposition.begin(), transposition.end());
    std::sort(met.begin(), met.end());
    if (std::adjacent_find(met.begin(), met.end()) != met.end() || met.size() != s1.size())
        return fail(error::NotInSequence{element});
    if (!std::all_of(met.begin(), met.end(), [&](Bsn bsn) { return bsn::holds(s2, bsn); }))
        return fail(error::NotInSequence{element});

    PairedOff paired;
    paired.pairs.reserve(s1.size());
    // S1 {1, 2} and S2 {3, 4, 5} with transposition {5, 3} give the pairs (1, 5) and (2, 3), and
    // the rest {4}.
    for (std::size_t i = 0; i < s1.size(); ++i) paired.pairs.emplace_back(s1[i], transposition[i]);
    paired.rest.reserve(s2.size() - met.size());
    std::set_difference(s2.begin(), s2.end(), met.begin(), met.end(), std::back_inserter(paired.rest));
    return paired;
}

Result<Exchanged, DutchError> exchanged(std::span<const Bsn> s1, std::span<const Bsn> s2, const Exchange& exchange) {
    const std::vector<Bsn>& from_s1 = exchange.from_s1();
    const std::vector<Bsn>& from_s2 = exchange.from_s2();
    const bool members = std::all_of(from_s1.begin(), from_s1.end(), [&](Bsn bsn) { return bsn::holds(s1, bsn); }) &&
                         std::all_of(from_s2.begin(), from_s2.end(), [&](Bsn bsn) { return bsn::holds(s2, bsn); });
    if (!members) return fail(error::NotInSequence{SequenceElement::Exchange});
    // Both calls read the subgroups as they were before the exchange. Moving 3 out of S1 {1, 2, 3}
    // and 4 out of S2 {4, 5, 6} gives {1, 2, 4} and {3, 5, 6}.
    return Exchanged{replaced(s1, from_s1, from_s2), replaced(s2, from_s2, from_s1)};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::subgroups
