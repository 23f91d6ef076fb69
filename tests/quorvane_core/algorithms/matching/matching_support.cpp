/*
 * Finds heaviest matchings by trying every choice, and checks a matching somebody else produced.
 * The edge list first becomes a symmetric weight table. A recursive search then settles the lowest
 * open vertex at each step, keeping one set of flags that it marks before each branch and unmarks
 * after it. The checker uses the same table to confirm that partners are mutual and joined by an
 * edge before it adds up weights.
 */
#include "quorvane_core/algorithms/matching/matching_support.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace quorvane_core::algorithms::matching::testing {
namespace {

using WeightTable = std::vector<std::vector<std::optional<__int128>>>;

// Both directions are filled, so a lookup works in either order. An empty cell means no edge,
// which keeps an edge of weight 0 distinct from a missing one. For a repeated pair the last weight
// stays.
WeightTable table_of(std::size_t vertex_count, const std::vector<WeightedEdge>& edges) {
    WeightTable table(vertex_count, std::vector<std::optional<__int128>>(vertex_count));
    for (const WeightedEdge& e : edges) table[e.u][e.v] = table[e.v][e.u] = e.weight;
    return table;
}

struct CompleteSearch {
    const WeightTable& table;
    const std::vector<bool>& eligible;
    std::vector<bool> done;
    std::optional<__int128> best;

    // The lowest open vertex is either left over or paired with a higher one, so each matching is
    // reached once. With an odd count the end is reached only after somebody was left over,
    // because pairs use up vertices two at a time.
    void from(std::size_t first, bool left_over, __int128 weight) {
        while (first < done.size() && done[first]) ++first;
        if (first == done.size()) {
            if (!best || weight > *best) best = weight;
            return;
        }
        done[first] = true;
        if (!left_over && eligible[first]) from(first + 1, true, weight);
        for (std::size_t other = first + 1; other < done.size(); ++other) {
            if (done[other] || !table[first][other]) continue;
            done[other] = true;
            from(first + 1, left_over, weight + *table[first][other]);
            done[other] = false;
        }
        done[first] = false;
    }
};

struct AnySearch {
    const WeightTable& table;
    bool maximum_cardinality;
    std::vector<bool> done;
    std::optional<Best> best;

    bool better(const Best& a, const Best& b) const {
        if (maximum_cardinality && a.pairs != b.pairs) return a.pairs > b.pairs;
        return a.weight > b.weight;
    }
    void from(std::size_t first, Best so_far) {
        while (first < done.size() && done[first]) ++first;
        if (first == done.size()) {
            if (!best || better(so_far, *best)) best = so_far;
            return;
        }
        done[first] = true;
        // Here any vertex may stay single, so this branch always leads to a result, even without
        // edges.
        from(first + 1, so_far);
        for (std::size_t other = first + 1; other < done.size(); ++other) {
            if (done[other] || !table[first][other]) continue;
            done[other] = true;
            from(first + 1, {so_far.pairs + 1, so_far.weight + *table[first][other]});
            done[other] = false;
        }
        done[first] = false;
    }
};

}  // namespace

std::optional<__int128> heaviest_complete(std::size_t vertex_count, const std::vector<WeightedEdge>& edges,
                                          const std::vector<std::size_t>& eligible) {
    const WeightTable table = table_of(vertex_count, edges);
    std::vector<bool> may_stay(vertex_count, false);
    for (std::size_t v : eligible) may_stay[v] = true;
    CompleteSearch search{table, may_stay, std::vector<bool>(vertex_count, false), std::nullopt};
    // An even count leaves nobody over: start as if the one vertex left over were already chosen.
    search.from(0, vertex_count % 2 == 0, 0);
    return search.best;
}

Best heaviest_matching(std::size_t vertex_count, const std::vector<WeightedEdge>& edges,
                       bool maximum_cardinality) {
    const WeightTable table = table_of(vertex_count, edges);
    AnySearch search{table, maximum_cardinality, std::vector<bool>(vertex_count, false), std::nullopt};
    search.from(0, {0, 0});
    return *search.best;
}

__int128 weight_of(const Matching& matching, std::size_t vertex_count, const std::vector<WeightedEdge>& edges,
                   std::string& fault) {
    fault.clear();
    if (matching.partner.size() != vertex_count) {
        fault = "partner table of the wrong size";
        return 0;
    }
    const WeightTable table = table_of(vertex_count, edges);
    __int128 weight = 0;
    std::size_t matched = 0;
    for (std::size_t v = 0; v < vertex_count; ++v) {
        if (!matching.partner[v]) continue;
        const std::size_t u = *matching.partner[v];
        // The range test must come first, as it guards the index. An empty `partner[u]` also
        // differs from `v`, so a one-sided partner is caught too.
        if (u >= vertex_count || matching.partner[u] != v) {
            fault = fmt::format("partner of {} is not symmetric", v);
            return 0;
        }
        if (!table[v][u]) {
            fault = fmt::format("{}-{} is no edge", v, u);
            return 0;
        }
        ++matched;
        // Each pair is met from both ends; only the lower end adds the weight, while `matched`
        // counts both and is compared with twice `pairs`.
        if (v < u) weight += *table[v][u];
    }
    if (matching.pairs * 2 != matched) fault = "pairs miscounted";
    return weight;
}

std::string text(__int128 value) { return fmt::format("{}", value); }

}  // namespace quorvane_core::algorithms::matching::testing
