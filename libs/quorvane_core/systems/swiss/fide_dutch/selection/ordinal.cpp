#include "quorvane_core/systems/swiss/fide_dutch/selection/ordinal.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/subgroups.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/homogeneous.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/mdp_sets.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::ordinal {

namespace {

using candidates::position::Exchange;
using candidates::position::MdpSet;
using error::SequenceElement;

/// BSN sums are signed 64-bit keys; a bracket is far too small to approach the limit.
std::int64_t signed_bsn(std::uint64_t value) {
    if (value > (std::uint64_t{1} << 31)) throw Defect("a bracket's BSNs fit the sums of the ordinal's tables");
    return static_cast<std::int64_t>(value);
}

std::int64_t sum(std::span<const Bsn> bsns) {
    std::int64_t total = 0;
    for (Bsn bsn : bsns) total += signed_bsn(bsn);
    return total;
}

Count total(const SumTable& table) {
    Count all = 0;
    for (const auto& [s, count] : table) all += count;
    return all;
}

/// weight1(A): over the members x of S1 (1 to p) outside A, the product of
/// R - 2p - 2K + x + 2·(members of A above x); 0 as soon as a factor is not positive.
Count weight1(std::int64_t remainder, std::int64_t p, std::span<const Bsn> moved) {
    const std::int64_t k = static_cast<std::int64_t>(moved.size());
    Count weight = 1;
    std::int64_t above = 0;
    for (std::int64_t x = p; x >= 1; --x) {
        if (candidates::bsn::holds(moved, static_cast<Bsn>(x))) {
            ++above;
            continue;
        }
        const std::int64_t factor = remainder - 2 * p - 2 * k + x + 2 * above;
        if (factor <= 0) return 0;
        weight *= Count(static_cast<sequence::count::u128>(factor));
    }
    return weight;
}

/// The rank of the MDP set among the valid sets: for each MDP that the set skips while its
/// score still has quota, the valid completions that take it instead.
Result<Count, DutchError> mdp_set_rank(const CandidatePreparation& preparation, const MdpSet& set) {
    const error::NotInSequence not_valid{SequenceElement::MdpSet};
    const auto& parameters = preparation.parameters();
    std::optional<sequence::mdp_sets::Quotas> quotas =
        sequence::mdp_sets::quotas(parameters.mdp_scores, parameters.limbo_scores);
    if (!quotas) return fail(not_valid);
    const std::vector<std::size_t>& classes = quotas->classes;
    std::vector<std::uint64_t>& quota = quotas->quotas;

    // above[i][c]: the MDPs of class c with an index above i.
    std::vector<std::vector<std::uint64_t>> above(classes.size(), std::vector<std::uint64_t>(quota.size(), 0));
    for (std::size_t i = classes.size(); i-- > 1;) {
        above[i - 1] = above[i];
        ++above[i - 1][classes[i]];
    }

    Count rank = 0;
    Bsn previous = 0;
    for (Bsn bsn : set.bsns()) {
        if (bsn == 0 || bsn > classes.size()) throw Defect("a prepared MDP set names MDPs");
        for (Bsn skipped = previous + 1; skipped < bsn; ++skipped) {
            const std::size_t index = skipped - 1;
            if (quota[classes[index]] == 0) continue;
            --quota[classes[index]];
            Count completions = 1;
            for (std::size_t c = 0; c < quota.size(); ++c)
                completions *= sequence::count::binomial(above[index][c], quota[c]);
            ++quota[classes[index]];
            rank += completions;
        }
        std::uint64_t& left = quota[classes[bsn - 1]];
        if (left == 0) return fail(not_valid);
        --left;
        previous = bsn;
    }
    if (std::any_of(quota.begin(), quota.end(), [](std::uint64_t q) { return q != 0; })) return fail(not_valid);
    return rank;
}

/// The rank of the MDP transposition among the ordered choices of M1 of the r residents.
Count mdp_transposition_rank(std::uint64_t m0, std::uint64_t residents, std::span<const Bsn> transposition) {
    const std::uint64_t m1 = transposition.size();
    std::vector<char> used(residents, 0);
    Count rank = 0;
    for (std::uint64_t place = 0; place < m1; ++place) {
        const Bsn bsn = transposition[place];
        if (bsn <= m0 || bsn - m0 > residents) throw Defect("a prepared MDP transposition names residents");
        const std::size_t index = bsn - m0 - 1;
        const auto smaller_free =
            static_cast<std::uint64_t>(std::count(used.begin(), used.begin() + static_cast<std::ptrdiff_t>(index), 0));
        rank += Count(smaller_free) * sequence::count::falling_factorial(residents - 1 - place, m1 - 1 - place);
        used[index] = 1;
    }
    return rank;
}

/// The rank of the transposition among the pairings that its own exchange produces first:
/// the players of S1 after the exchange meet, place by place, one of their admissible
/// partners, and each smaller free partner at a place adds the completions of the later
/// places. The admissible sets are nested, so the completions are a product over the later
/// places sorted by their numbers of free partners.
Count transposition_rank(std::uint64_t remainder, std::uint64_t p, const Exchange& exchange,
                         std::span<const Bsn> s1, std::span<const Bsn> transposition) {
    const std::vector<Bsn>& left_s1 = exchange.from_s1();
    const std::vector<Bsn>& left_s2 = exchange.from_s2();
    // The admissible partners of each place, in ascending order of the remainder's numbers, then
    // the players the exchange moved out of S1; visited each time rather than listed for every
    // place at once, which for a large bracket would hold a number per pair.
    std::vector<char> came_from_s2(s1.size(), 0);
    for (std::size_t place = 0; place < s1.size(); ++place) came_from_s2[place] = candidates::bsn::holds(left_s2, s1[place]);
    std::vector<char> in_left_s2(remainder + 1, 0);
    for (Bsn y = p + 1; y <= remainder; ++y) in_left_s2[y] = candidates::bsn::holds(left_s2, y);
    const auto for_each_admissible = [&](std::size_t place, const auto& visit) {
        const Bsn member = s1[place];
        const bool from_s2 = came_from_s2[place] != 0;
        for (Bsn y = p + 1; y <= remainder; ++y)
            if (!in_left_s2[y] && (!from_s2 || y > member)) visit(y);
        if (!from_s2)
            for (Bsn moved : left_s1)
                if (moved > member) visit(moved);
    };

    std::vector<char> used(remainder + 1, 0);
    auto completions = [&](std::size_t from) {
        std::vector<std::uint64_t> free;
        for (std::size_t later = from; later < s1.size(); ++later) {
            std::uint64_t unused = 0;
            for_each_admissible(later, [&](Bsn c) { unused += used[c] ? 0 : 1; });
            free.push_back(unused);
        }
        std::sort(free.begin(), free.end());
        Count ways = 1;
        for (std::uint64_t j = 0; j < free.size(); ++j) {
            if (free[j] <= j) return Count(0);
            ways *= Count(free[j] - j);
        }
        return ways;
    };

    Count rank = 0;
    for (std::size_t place = 0; place < transposition.size(); ++place) {
        const Bsn partner = transposition[place];
        for_each_admissible(place, [&](Bsn c) {
            if (c >= partner || used[c]) return;
            used[c] = 1;
            rank += completions(place + 1);
            used[c] = 0;
        });
        if (partner > remainder) throw Defect("a prepared transposition names remainder players");
        used[partner] = 1;
    }
    return rank;
}

/// The rank of the remainder's pairing among its distinct pairings: those of exchanges moving
/// fewer players, of a smaller difference, before it by the third key, before it by the fourth
/// key, and of its own exchange before its transposition.
Result<Count, DutchError> remainder_rank(std::uint64_t remainder, std::uint64_t p, const Exchange& exchange,
                                         std::span<const Bsn> transposition) {
    if (p == 0) return Count(0);
    const std::vector<Bsn> s1_before = candidates::bsn::bsn_range(1, p);
    const std::vector<Bsn> s2_before = candidates::bsn::bsn_range(p + 1, remainder);
    auto halves = candidates::subgroups::exchanged(s1_before, s2_before, exchange);
    if (!halves.ok()) throw Defect("a prepared exchange moves members of the subgroups");
    const std::vector<Bsn>& s1 = halves.value().s1;
    if (s1.size() != transposition.size()) throw Defect("a prepared transposition meets all of S1");
    std::vector<std::pair<Bsn, Bsn>> pairs;
    for (std::size_t i = 0; i < s1.size(); ++i) pairs.emplace_back(s1[i], transposition[i]);
    if (!sequence::homogeneous::first_occurrence(exchange, pairs))
        return fail(error::NotInSequence{SequenceElement::Exchange});

    const std::vector<Bsn>& moved_s1 = exchange.from_s1();
    const std::vector<Bsn>& moved_s2 = exchange.from_s2();
    const std::uint64_t k = moved_s1.size();
    const std::int64_t difference = sum(moved_s2) - sum(moved_s1);
    const std::int64_t r = signed_bsn(remainder);

    // Exchanges that move fewer players.
    Count rank = 0;
    for (std::uint64_t size = 0; size < k; ++size)
        rank += total(a_table(remainder, p, size)) * total(b_table(remainder, p, size));

    // Of k players, with a smaller difference.
    const SumTable a = a_table(remainder, p, k);
    const SumTable b = b_table(remainder, p, k);
    for (const auto& [sum_a, count_a] : a)
        for (const auto& [sum_b, count_b] : b)
            if (sum_b - sum_a < difference) rank += count_a * count_b;

    // With the same difference, before it by the third key.
    for (const auto& [sum_a, count_a] : a_table(remainder, p, k, std::span<const Bsn>(moved_s1)))
        if (auto partner = b.find(sum_a + difference); partner != b.end()) rank += count_a * partner->second;

    // With the same players leaving S1, before it by the fourth key: the S2 groups of the
    // same sum that are lexicographically smaller, weighted by weight2, walked upwards while
    // following the exchange's own group.
    using Key = std::tuple<std::uint64_t, std::int64_t, bool>;
    std::map<Key, Count> groups{{Key{0, 0, true}, 1}};
    for (Bsn y = p + 1; y <= remainder; ++y) {
        const bool own = candidates::bsn::holds(moved_s2, y);
        const std::int64_t value = signed_bsn(y);
        std::map<Key, Count> next;
        for (const auto& [key, count] : groups) {
            const auto& [taken, total_sum, following] = key;
            if (!(following && own)) next[key] += count;
            if (taken < k) {
                const std::int64_t factor = r - value - 2 * static_cast<std::int64_t>(k - taken - 1);
                if (factor > 0)
                    next[Key{taken + 1, total_sum + value, following && own}] +=
                        count * Count(static_cast<sequence::count::u128>(factor));
            }
        }
        groups = std::move(next);
    }
    const std::int64_t own_sum = sum(moved_s2);
    Count smaller_groups = 0;
    for (const auto& [key, count] : groups) {
        const auto& [taken, total_sum, following] = key;
        if (taken == k && !following && total_sum == own_sum) smaller_groups += count;
    }
    rank += weight1(r, signed_bsn(p), moved_s1) * smaller_groups;

    // Its own exchange, before its transposition.
    rank += transposition_rank(remainder, p, exchange, s1, transposition);
    return rank;
}

}  // namespace

SumTable a_table(std::uint64_t remainder, std::uint64_t p, std::uint64_t k, std::optional<std::span<const Bsn>> given) {
    using Key = std::tuple<std::uint64_t, std::int64_t, bool>;
    const std::int64_t r = signed_bsn(remainder);
    const std::int64_t sk = signed_bsn(k);
    const std::int64_t sp = signed_bsn(p);
    std::map<Key, Count> entries{{Key{0, 0, given.has_value()}, 1}};
    for (std::int64_t x = sp; x >= 1; --x) {
        const bool in_given = given && candidates::bsn::holds(*given, static_cast<Bsn>(x));
        std::map<Key, Count> next;
        for (const auto& [key, count] : entries) {
            const auto& [taken, total_sum, following] = key;
            // x leaves S1: following ends once a subset takes a BSN the given set does not.
            if (taken < k) next[Key{taken + 1, total_sum + x, following && in_given}] += count;
            // x stays in S1 and meets a player below it: skipping a member of the given set
            // while following would put the subset after it.
            if (!(following && in_given)) {
                const std::int64_t factor = r + x + 2 * static_cast<std::int64_t>(taken) - 2 * (sk + sp);
                if (factor > 0) next[key] += count * Count(static_cast<sequence::count::u128>(factor));
            }
        }
        entries = std::move(next);
    }
    SumTable table;
    for (const auto& [key, count] : entries) {
        const auto& [taken, total_sum, following] = key;
        if (taken == k && !following) table[total_sum] += count;
    }
    return table;
}

SumTable b_table(std::uint64_t remainder, std::uint64_t p, std::uint64_t k) {
    using Key = std::pair<std::uint64_t, std::int64_t>;
    const std::int64_t r = signed_bsn(remainder);
    std::map<Key, Count> entries{{Key{0, 0}, 1}};
    for (std::int64_t y = r; y > signed_bsn(p); --y) {
        std::map<Key, Count> next;
        for (const auto& [key, count] : entries) {
            const auto& [taken, total_sum] = key;
            next[key] += count;
            if (taken < k) {
                // y leaves S2 and meets one of the higher players who stay there.
                const std::int64_t factor = r - y - 2 * static_cast<std::int64_t>(taken);
                if (factor > 0)
                    next[Key{taken + 1, total_sum + y}] += count * Count(static_cast<sequence::count::u128>(factor));
            }
        }
        entries = std::move(next);
    }
    SumTable table;
    for (const auto& [key, count] : entries)
        if (key.first == k) table[key.second] += count;
    return table;
}

Result<std::optional<std::uint64_t>, DutchError> ordinal(const CandidatePreparation& preparation,
                                                         const SequencePosition& position) {
    // Only a position the preparation accepts is numbered, so no BSN out of range (0 included)
    // reaches the tables below.
    TRY(preparation.prepare(position));
    const auto& parameters = preparation.parameters();
    const std::uint64_t residents = preparation.bracket().residents.size();
    const std::uint64_t m1 = parameters.m1;
    const std::uint64_t remainder = residents - m1;
    const std::uint64_t p = parameters.max_pairs - m1;

    Count number = TRY(remainder_rank(remainder, p, position.exchange, position.transposition));
    if (!preparation.bracket().moved_down.empty()) {
        const Count set_rank = TRY(mdp_set_rank(preparation, position.mdp_set));
        const Count pairing_rank = mdp_transposition_rank(parameters.m0, residents, position.mdp_transposition);
        number += (set_rank * sequence::count::falling_factorial(residents, m1) + pairing_rank) *
                  sequence::heterogeneous::remainder_count(remainder, p);
    }
    const std::optional<sequence::count::u128> value = number.value();
    if (!value || *value > std::numeric_limits<std::uint64_t>::max()) return std::optional<std::uint64_t>();
    return std::optional<std::uint64_t>(static_cast<std::uint64_t>(*value));
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::ordinal
