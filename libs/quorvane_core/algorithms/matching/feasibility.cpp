/*
 * Answers whether a graph can be matched completely under forced and forbidden pairs.
 * Reduced::make strips the graph down to what the constraints leave open, a maximum matching of
 * the rest is counted against the number of open vertices, and with_forced puts the forced pairs
 * back. A left-over vertex is modelled by one extra vertex n. has_complete_matching skips the
 * reduction and runs the augmenting search on the graph itself.
 */
#include "quorvane_core/algorithms/matching/feasibility.hpp"

#include <algorithm>

#include "quorvane_core/algorithms/matching/blossom.hpp"

namespace quorvane_core::algorithms::matching::feasibility {

using error::VertexOutOfRange;

Result<std::optional<Reduced>, MatchingError> Reduced::make(
    const Graph& graph, const EdgeConstraints& constraints, std::optional<std::span<const std::size_t>> spare) {
    const std::size_t n = graph.vertex_count();
    if (spare)
        for (std::size_t vertex : *spare)
            if (vertex >= n) return fail(VertexOutOfRange{vertex, n});
    for (const VertexPair& pair : constraints.forced) TRY(graph::check_pair(n, pair));
    for (const VertexPair& pair : constraints.forbidden) TRY(graph::check_pair(n, pair));

    std::vector<bool> covered(n, false);
    for (const auto& [a, b] : constraints.forced) {
        // Indexing by a and b relies on the range checks above. With {0, 1} and {1, 2} forced, the
        // second pair finds vertex 1 covered, and the answer is none.
        if (!graph.adjacent(a, b) || constraints.forbidden.contains({a, b}) || covered[a] || covered[b])
            return std::optional<Reduced>();
        covered[a] = covered[b] = true;
    }

    std::vector<VertexPair> kept;
    // Covered vertices keep their number and merely lose their edges, so reduced and given graph
    // share one numbering. Taking only b > a lists each edge once and matches the smaller-first
    // form of the forbidden pairs.
    for (std::size_t a = 0; a < n; ++a) {
        if (covered[a]) continue;
        for (std::size_t b : graph.neighbours(a))
            if (b > a && !covered[b] && !constraints.forbidden.contains({a, b})) kept.emplace_back(a, b);
    }
    if (spare)
        for (std::size_t vertex : *spare)
            if (!covered[vertex]) kept.emplace_back(vertex, n);
    Graph reduced = TRY(Graph::make(spare ? n + 1 : n, kept));
    std::vector<VertexPair> forced(constraints.forced.begin(), constraints.forced.end());
    return std::optional<Reduced>(Reduced(std::move(reduced), std::move(forced), std::move(covered)));
}

Matching Reduced::with_forced(const Matching& matching) const {
    Matching result;
    const std::size_t n = covered_.size();
    result.partner.resize(n);
    // An empty partner compares less than n and is copied as empty, so the test drops only the
    // extra vertex n.
    for (std::size_t v = 0; v < n && v < matching.partner.size(); ++v)
        if (matching.partner[v] < n) result.partner[v] = matching.partner[v];
    for (const auto& [a, b] : forced_) {
        result.partner[a] = b;
        result.partner[b] = a;
    }
    // Each pair is counted from both ends: 5 vertices with one left over have 4 partners, so 2
    // pairs.
    result.pairs =
        static_cast<std::size_t>(std::count_if(result.partner.begin(), result.partner.end(),
                                               [](const auto& partner) { return partner.has_value(); })) /
        2;
    return result;
}

std::size_t Reduced::uncovered_count() const {
    return static_cast<std::size_t>(std::count(covered_.begin(), covered_.end(), false));
}

Result<std::optional<Matching>, MatchingError> perfect_matching(const Graph& graph,
                                                                const EdgeConstraints& constraints) {
    const std::optional<Reduced> reduced = TRY(Reduced::make(graph, constraints));
    if (!reduced) return std::optional<Matching>();
    const std::size_t uncovered = reduced->uncovered_count();
    if (uncovered % 2 == 1) return std::optional<Matching>();
    const Matching matching = blossom::maximum_matching(reduced->graph());
    // Covered vertices have no edges here, so the count is held against the uncovered ones: 6
    // vertices with one forced pair need 2 pairs.
    if (matching.pairs * 2 != uncovered) return std::optional<Matching>();
    return std::optional<Matching>(reduced->with_forced(matching));
}

Result<std::optional<Matching>, MatchingError> near_perfect_matching(const Graph& graph,
                                                                     std::span<const std::size_t> eligible,
                                                                     const EdgeConstraints& constraints) {
    const std::optional<Reduced> reduced = TRY(Reduced::make(graph, constraints, eligible));
    if (!reduced) return std::optional<Matching>();
    const std::size_t uncovered = reduced->uncovered_count();
    // The extra vertex must be matched too, and it makes an even count odd.
    if (uncovered % 2 == 0) return std::optional<Matching>();
    const Matching matching = blossom::maximum_matching(reduced->graph());
    // uncovered leaves out the extra vertex, hence the + 1: 5 uncovered vertices need 3 pairs, one
    // of them with n.
    if (matching.pairs * 2 != uncovered + 1) return std::optional<Matching>();
    return std::optional<Matching>(reduced->with_forced(matching));
}

bool has_complete_matching(const Graph& graph, std::span<const std::size_t> eligible) {
    const std::size_t n = graph.vertex_count();
    const bool odd = n % 2 == 1;
    // With an odd count, the extra vertex n is joined to the eligible vertices: the one matched
    // to it is left over.
    std::vector<std::uint8_t> spare(n, 0);
    if (odd)
        for (const std::size_t v : eligible)
            if (v < n) spare[v] = 1;
    constexpr std::size_t kExposed = blossom::Augmenter::kExposed;
    const auto neighbours = [&](std::size_t v, const auto& visit) {
        // Tested first because the graph has no list for n and spare no entry. Both directions of
        // an edge to n must agree, so each side reads spare.
        if (v == n) {
            for (std::size_t u = 0; u < n; ++u)
                if (spare[u] && visit(u)) return;
            return;
        }
        for (const std::size_t u : graph.neighbours(v))
            if (visit(u)) return;
        if (odd && spare[v]) visit(n);
    };
    std::vector<std::size_t> mate(n + 1, kExposed);
    blossom::Augmenter augmenter(n + 1);
    // mate has a slot for n in either case; for an even count the predicate keeps n out of the
    // search.
    return augmenter.complete(mate, [&](std::size_t v) { return v < n || odd; }, neighbours);
}

}  // namespace quorvane_core::algorithms::matching::feasibility
