/*
 * Flattens the graph's adjacency into an edge list and hands it to the departure weights, which
 * solve the matching.
 */
#include "quorvane_core/systems/swiss/fide_dutch/compatibility/graph.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility::graph {

std::vector<VertexPair> CompatibilityGraph::edges() const {
    std::vector<VertexPair> edges;
    edges.reserve(graph.edge_count());
    // An edge shows up from both its ends; keeping u < v lists it once, so edges 0-1 and 1-2 give
    // (0,1), (1,2).
    for (std::size_t u = 0; u < graph.vertex_count(); ++u)
        for (std::size_t v : graph.neighbours(u))
            if (u < v) edges.emplace_back(u, v);
    return edges;
}

Result<std::optional<LeastMatching>, WeightOverflow> CompatibilityGraph::least_matching(
    std::span<const std::size_t> bye_vertices) const {
    // None here means only that there are no departure weights, not that the players cannot all be
    // paired.
    if (!relaxation) return std::optional<LeastMatching>();
    return relaxation->least_matching(edges(), bye_vertices);
}

Result<std::optional<LeastMatching>, WeightOverflow> CompatibilityGraph::least_matching(
    std::span<const std::size_t> bye_vertices, const WeightSource& source) const {
    if (!relaxation) return std::optional<LeastMatching>();
    // A large `source.largest` can overflow here even though the departure weights alone fit.
    return relaxation->least_matching(edges(), bye_vertices, source);
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility::graph
