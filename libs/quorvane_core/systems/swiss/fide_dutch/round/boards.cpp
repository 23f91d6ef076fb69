/*
 * Ranks the pairs of a round and returns them reordered, leaving who stands first or second in
 * each pair untouched. One pass looks up both players and builds a sort key per pair, stopping at
 * the first unknown player or sum that cannot be represented. The sort then works on the keys
 * alone, and the index held in each key brings back the pair it came from.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"

#include <algorithm>
#include <compare>
#include <cstddef>

#include "quorvane_core/systems/swiss/fide_dutch/criteria/absolute.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::boards {

namespace {

using domain::points::Points;

/// What orders a pair among the boards.
struct BoardKey {
    Points higher_score;
    Points sum;
    std::uint32_t higher_tpn;
    std::size_t pair;  // the pair's place in the given list
};

}  // namespace

Result<std::vector<ParticipantPair>, DutchError> board_order(const RoundFacts& facts,
                                                             std::span<const ParticipantPair> pairs) {
    std::vector<BoardKey> keys;
    keys.reserve(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto* a = facts.player(pairs[i].first);
        if (a == nullptr) return fail(error::PlayerNotToBePaired{pairs[i].first});
        const auto* b = facts.player(pairs[i].second);
        if (b == nullptr) return fail(error::PlayerNotToBePaired{pairs[i].second});
        const auto& higher = criteria::absolute::ranks_above(*a, *b) ? *a : *b;
        auto sum = a->score.checked_add(b->score);
        if (!sum.ok()) return fail(common::error::ScoreOverflow{higher.participant});
        keys.push_back({higher.score, sum.value(), higher.tpn, i});
    }
    // Pairs scoring 3 and 2, 2 and 2, and 3 and 3 come out as 3 and 3, 3 and 2, 2 and 2: the first
    // two tie on the higher score 3, and sum 6 goes before sum 5.
    std::stable_sort(keys.begin(), keys.end(), [](const BoardKey& x, const BoardKey& y) {
        if (auto order = x.higher_score <=> y.higher_score; order != 0) return order > 0;
        if (auto order = x.sum <=> y.sum; order != 0) return order > 0;
        return x.higher_tpn < y.higher_tpn;
    });
    std::vector<ParticipantPair> ordered;
    ordered.reserve(keys.size());
    for (const BoardKey& key : keys) ordered.push_back(pairs[key.pair]);
    return ordered;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::boards
