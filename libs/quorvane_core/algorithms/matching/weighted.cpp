#include "quorvane_core/algorithms/matching/weighted.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include <fmt/format.h>

#include "quorvane_core/algorithms/matching/blossom.hpp"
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

Result<WeightedGraph, MatchingError> WeightedGraph::make(std::size_t vertex_count, std::vector<WeightedEdge>&& edges) {
    for (WeightedEdge& edge : edges) edge = TRY(normalised(vertex_count, edge));
    return from_normalised(vertex_count, std::move(edges));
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

Result<std::optional<Matching>, MatchingError> some_maximum_weight_complete_matching(
    const WeightedGraph& graph, std::span<const std::size_t> eligible) {
    const std::size_t n = graph.vertex_count();
    for (std::size_t vertex : eligible)
        if (vertex >= n) return fail(VertexOutOfRange{vertex, n});
    const auto edges = graph.edges();

    // The weighted edges and their end vertices. Where they reach nearly every vertex, the
    // whole graph is solved at once.
    constexpr std::size_t kNone = blossom::Augmenter::kExposed;
    std::vector<std::size_t> core_of(n, kNone);
    std::vector<std::size_t> core;
    for (const WeightedEdge& edge : edges) {
        if (edge.weight == 0) continue;
        for (const std::size_t end : {edge.u, edge.v})
            if (core_of[end] == kNone) {
                core_of[end] = 0;
                core.push_back(end);
            }
    }
    if (10 * core.size() >= 9 * n) return maximum_weight_complete_matching(graph, eligible);
    std::sort(core.begin(), core.end());
    for (std::size_t i = 0; i < core.size(); ++i) core_of[core[i]] = i;

    // Every complete matching weighs what its weighted edges weigh, so at most what the heaviest
    // matching of the weighted edges alone weighs.
    std::vector<std::size_t> mate(n + 1, kNone);
    {
        std::vector<WeightedEdge> weighted;
        for (const WeightedEdge& edge : edges)
            if (edge.weight != 0) weighted.push_back({core_of[edge.u], core_of[edge.v], edge.weight});
        const WeightedGraph core_graph =
            cant_fail(WeightedGraph::make(core.size(), weighted), "the weighted edges of a graph form a graph");
        const Solver solver = Solver::solve(core_graph, false);
        for (std::size_t i = 0; i < core.size(); ++i)
            if (const auto other = solver.partner(i)) mate[core[i]] = core[*other];
    }

    // The vertices it leaves, paired along edges of weight zero (with an odd number of them, the
    // extra vertex n stands for the one left over), complete it to a matching of that weight.
    std::vector<std::uint8_t> rest(n + 1, 0);
    std::size_t count = 0;
    for (std::size_t v = 0; v < n; ++v)
        if (mate[v] == kNone) {
            rest[v] = 1;
            ++count;
        }
    const bool odd = count % 2 == 1;
    std::vector<std::size_t> begin(n + 3, 0);
    const auto for_zero_edges = [&](const auto& visit) {
        for (const WeightedEdge& edge : edges)
            if (edge.weight == 0 && rest[edge.u] && rest[edge.v]) visit(edge.u, edge.v);
        if (!odd) return;
        for (std::size_t v : eligible)
            if (rest[v]) visit(v, n);
    };
    if (odd) rest[n] = 1;
    for_zero_edges([&](std::size_t u, std::size_t v) {
        ++begin[u + 2];
        ++begin[v + 2];
    });
    for (std::size_t v = 0; v <= n; ++v) begin[v + 2] += begin[v + 1];
    std::vector<std::size_t> adjacent(begin[n + 2]);
    for_zero_edges([&](std::size_t u, std::size_t v) {
        adjacent[begin[u + 1]++] = v;
        adjacent[begin[v + 1]++] = u;
    });
    const auto neighbours = [&](std::size_t v, const auto& visit) {
        for (std::size_t i = begin[v]; i < begin[v + 1]; ++i)
            if (visit(adjacent[i])) return;
    };
    blossom::Augmenter augmenter(n + 1);
    if (!augmenter.complete(mate, [&](std::size_t v) { return rest[v] != 0; }, neighbours))
        return maximum_weight_complete_matching(graph, eligible);

    Matching matching;
    matching.partner.resize(n);
    for (std::size_t v = 0; v < n; ++v)
        if (mate[v] < n) matching.partner[v] = mate[v];
    matching.pairs = n / 2;
    return std::optional<Matching>(std::move(matching));
}

}  // namespace quorvane_core::algorithms::matching::weighted
