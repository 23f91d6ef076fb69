#include "quorvane_core/algorithms/matching/feasibility.hpp"

#include <algorithm>

#include "quorvane_core/algorithms/matching/blossom.hpp"

namespace quorvane_core::algorithms::matching::feasibility {

using error::VertexOutOfRange;

namespace {

// The edges of `graph`, each once with its smaller vertex first, vertex by vertex.
std::vector<VertexPair> edges_of(const Graph& graph) {
    std::vector<VertexPair> edges;
    edges.reserve(graph.edge_count());
    for (std::size_t a = 0; a < graph.vertex_count(); ++a)
        for (std::size_t b : graph.neighbours(a))
            if (b > a) edges.emplace_back(a, b);
    return edges;
}

}  // namespace

Result<std::optional<Reduced>, MatchingError> Reduced::make(const Graph& graph,
                                                            const EdgeConstraints& constraints) {
    const std::size_t n = graph.vertex_count();
    for (const VertexPair& pair : constraints.forced) TRY(graph::check_pair(n, pair));
    for (const VertexPair& pair : constraints.forbidden) TRY(graph::check_pair(n, pair));

    std::vector<bool> covered(n, false);
    for (const auto& [a, b] : constraints.forced) {
        if (!graph.adjacent(a, b) || constraints.forbidden.contains({a, b}) || covered[a] || covered[b])
            return std::optional<Reduced>();
        covered[a] = covered[b] = true;
    }

    std::vector<VertexPair> kept;
    for (std::size_t a = 0; a < n; ++a) {
        if (covered[a]) continue;
        for (std::size_t b : graph.neighbours(a))
            if (b > a && !covered[b] && !constraints.forbidden.contains({a, b})) kept.emplace_back(a, b);
    }
    Graph reduced = TRY(Graph::make(n, kept));
    std::vector<VertexPair> forced(constraints.forced.begin(), constraints.forced.end());
    return std::optional<Reduced>(Reduced(std::move(reduced), std::move(forced), std::move(covered)));
}

Matching Reduced::with_forced(const Matching& matching) const {
    Matching result;
    result.partner.resize(graph_.vertex_count());
    for (std::size_t v = 0; v < result.partner.size() && v < matching.partner.size(); ++v)
        result.partner[v] = matching.partner[v];
    for (const auto& [a, b] : forced_) {
        result.partner[a] = b;
        result.partner[b] = a;
    }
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
    if (matching.pairs * 2 != uncovered) return std::optional<Matching>();
    return std::optional<Matching>(reduced->with_forced(matching));
}

Result<std::optional<Matching>, MatchingError> near_perfect_matching(const Graph& graph,
                                                                     std::span<const std::size_t> eligible,
                                                                     const EdgeConstraints& constraints) {
    const std::size_t n = graph.vertex_count();
    for (std::size_t vertex : eligible)
        if (vertex >= n) return fail(VertexOutOfRange{vertex, n});
    const std::optional<Reduced> reduced = TRY(Reduced::make(graph, constraints));
    if (!reduced) return std::optional<Matching>();
    const std::size_t uncovered = reduced->uncovered_count();
    if (uncovered % 2 == 0) return std::optional<Matching>();

    std::vector<std::size_t> kept;
    for (std::size_t vertex : eligible)
        if (!reduced->covered()[vertex]) kept.push_back(vertex);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());

    // One extra vertex n, joined to each eligible vertex: a perfect matching of the extended
    // graph leaves over, in the graph itself, the vertex matched to n.
    std::vector<VertexPair> edges = edges_of(reduced->graph());
    for (std::size_t vertex : kept) edges.emplace_back(vertex, n);
    const Graph extended = TRY(Graph::make(n + 1, edges));
    Matching matching = blossom::maximum_matching(extended);
    if (matching.pairs * 2 != uncovered + 1) return std::optional<Matching>();

    matching.partner.resize(n);
    for (auto& partner : matching.partner)
        if (partner == n) partner.reset();
    matching.pairs =
        static_cast<std::size_t>(std::count_if(matching.partner.begin(), matching.partner.end(),
                                               [](const auto& partner) { return partner.has_value(); })) /
        2;
    return std::optional<Matching>(reduced->with_forced(matching));
}

}  // namespace quorvane_core::algorithms::matching::feasibility
