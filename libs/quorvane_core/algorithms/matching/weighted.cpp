#include "quorvane_core/algorithms/matching/weighted.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include <fmt/format.h>

#include "quorvane_core/algorithms/matching/graph.hpp"
#include "quorvane_core/algorithms/matching/weighted_solver.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::algorithms::matching::weighted {

using error::DuplicateEdge;
using error::VertexOutOfRange;
using error::WeightOutOfRange;

Result<WeightedEdge, MatchingError> WeightedGraph::normalised(std::size_t vertex_count, WeightedEdge edge) {
    TRY(graph::check_pair(vertex_count, {edge.u, edge.v}));
    if (edge.u > edge.v) std::swap(edge.u, edge.v);
    if (edge.weight < -kWeightBound || edge.weight > kWeightBound)
        return fail(WeightOutOfRange{edge.u, edge.v, edge.weight});
    return edge;
}

Result<WeightedGraph, MatchingError> WeightedGraph::from_normalised(std::size_t vertex_count,
                                                                    std::vector<WeightedEdge> edges) {
    const auto order = [](const WeightedEdge& a, const WeightedEdge& b) {
        return std::tie(a.u, a.v, a.weight) < std::tie(b.u, b.v, b.weight);
    };
    // Callers mostly list their edges in order already.
    if (!std::is_sorted(edges.begin(), edges.end(), order)) std::sort(edges.begin(), edges.end(), order);
    const auto twice = std::adjacent_find(
        edges.begin(), edges.end(),
        [](const WeightedEdge& a, const WeightedEdge& b) { return a.u == b.u && a.v == b.v; });
    if (twice != edges.end()) return fail(DuplicateEdge{twice->u, twice->v});
    return WeightedGraph(vertex_count, std::move(edges));
}

std::string Matching::debug() const {
    std::string pairs_text;
    std::string unmatched;
    for (std::size_t v = 0; v < partner.size(); ++v) {
        if (!partner[v])
            unmatched += fmt::format(" {}", v);
        else if (v < *partner[v])
            pairs_text += fmt::format("{}{}-{}", pairs_text.empty() ? "" : " ", v, *partner[v]);
    }
    if (unmatched.empty()) return pairs_text;
    return pairs_text + (pairs_text.empty() ? "" : " ") + "unmatched" + unmatched;
}

Result<std::optional<Matching>, MatchingError> maximum_weight_complete_matching(
    const WeightedGraph& graph, std::span<const std::size_t> eligible) {
    const std::size_t n = graph.vertex_count();
    for (std::size_t vertex : eligible)
        if (vertex >= n) return fail(VertexOutOfRange{vertex, n});

    const bool odd = n % 2 == 1;
    std::optional<WeightedGraph> extended;
    if (odd) {
        if (n == SIZE_MAX) throw Defect("the graph is small enough for 32-bit vertex and endpoint numbers");
        // One extra vertex n, joined with weight 0 to each eligible vertex: a perfect matching of
        // the extended graph is a complete matching of the graph, the vertex matched to n being
        // the one left over, and both weigh the same.
        std::vector<std::size_t> distinct(eligible.begin(), eligible.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::vector<WeightedEdge> edges(graph.edges().begin(), graph.edges().end());
        edges.reserve(edges.size() + distinct.size());
        for (std::size_t vertex : distinct) edges.push_back({vertex, n, 0});
        auto made = cant_fail(WeightedGraph::make(n + 1, edges), "the extension keeps the edges valid and distinct");
        extended.emplace(std::move(made));
    }

    // Maximum-cardinality mode: a complete matching, when one exists, beats any heavier
    // incomplete one.
    const Solver solver = Solver::solve(odd ? *extended : graph, true);
    for (std::size_t v = 0; v < solver.vertex_count(); ++v)
        if (!solver.partner(v)) return std::optional<Matching>();

    Matching matching;
    matching.partner.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t partner = *solver.partner(v);
        if (partner < n) matching.partner[v] = partner;  // else v is the one left over
    }
    matching.pairs = n / 2;
    return std::optional<Matching>(std::move(matching));
}

}  // namespace quorvane_core::algorithms::matching::weighted
