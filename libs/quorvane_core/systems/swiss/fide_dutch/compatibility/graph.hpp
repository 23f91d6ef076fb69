#pragma once

// The players of a round, or of what is left of it, as a graph: one vertex per player in round
// order, one edge per admissible pair, the vertices that may take the pairing-allocated bye and,
// under relaxation, what each pair and bye departs from. Every question whether a set of players
// can still all be paired is asked on it.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/algorithms/matching/graph.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility/relaxed.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility::graph {

using algorithms::matching::graph::Graph;
using algorithms::matching::graph::VertexPair;
using domain::ids::ParticipantId;
using relaxed::GraphRelaxation;
using relaxed::LeastMatching;
using relaxed::WeightOverflow;
using relaxed::WeightSource;

/// Built by `PairCompatibility::graph`.
struct CompatibilityGraph {
    /// Vertex i is the i-th player in round order.
    std::vector<ParticipantId> vertices;
    /// The admissible pairs.
    Graph graph;
    /// The vertices that may take the pairing-allocated bye, ascending.
    std::vector<std::size_t> bye_eligible;
    /// The departure weights; present exactly when the graph was built under a relaxation profile.
    std::optional<GraphRelaxation> relaxation;

    std::size_t vertex_count() const { return vertices.size(); }
    /// Every edge once, smaller vertex first, ascending.
    std::vector<VertexPair> edges() const;

    /// On a relaxed graph, a complete matching over its edges that reaches the graph's least
    /// departure, leaving out (for an odd count) one of `bye_vertices`; none when there is none.
    /// On a strict graph, always none.
    Result<std::optional<LeastMatching>, WeightOverflow> least_matching(std::span<const std::size_t> bye_vertices) const;
    /// As above, choosing among the least-departure matchings by the source's base weights.
    Result<std::optional<LeastMatching>, WeightOverflow> least_matching(std::span<const std::size_t> bye_vertices,
                                                                        const WeightSource& source) const;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility::graph
