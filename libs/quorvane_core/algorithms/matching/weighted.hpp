#pragma once

// Maximum-weight complete matching over exact integer weights. The pairing engine encodes what a
// bracket or a round should maximise as signed 128-bit edge weights and asks for the optimum here.
// The answer is reproducible: the graph is stored in one canonical edge order, and the solver
// (weighted_solver.hpp) fixes every scan order, so one graph always gives one matching, whichever
// of several optimal matchings that is.

#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include "quorvane_core/algorithms/matching/error.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_core::algorithms::matching::weighted {

using error::MatchingError;

/// Every edge weight lies within plus or minus this bound, both ends allowed. It leaves the
/// solver's doubled 128-bit duals ample headroom.
inline constexpr __int128 kWeightBound = static_cast<__int128>(1) << 100;

struct WeightedEdge {
    std::size_t u;
    std::size_t v;
    __int128 weight;
    bool operator==(const WeightedEdge&) const = default;
};

/// An undirected graph with exact integer edge weights. A graph that exists is valid: every edge
/// joins two distinct vertices below the vertex count, no pair is joined twice, every weight is
/// within the bound, and the edges are stored with u < v, sorted ascending by (u, v). The stored
/// graph therefore does not depend on the order in which the caller listed edges or endpoints;
/// an edge's position in the sorted list is its number for the solver.
class WeightedGraph {
public:
    /// Consumes `edges` once, in order. Refuses the first edge with an endpoint out of range, a
    /// self-loop or a weight out of range; only when every edge passes those checks is a pair
    /// joined twice refused, as DuplicateEdge with the smallest such pair.
    template <std::ranges::input_range Edges>
    requires std::convertible_to<std::ranges::range_reference_t<Edges>, WeightedEdge>
    static Result<WeightedGraph, MatchingError> make(std::size_t vertex_count, Edges&& edges) {
        std::vector<WeightedEdge> recorded;
        if constexpr (std::ranges::sized_range<Edges>) recorded.reserve(std::ranges::size(edges));
        for (auto&& edge : edges) recorded.push_back(TRY(normalised(vertex_count, edge)));
        return from_normalised(vertex_count, std::move(recorded));
    }
    static Result<WeightedGraph, MatchingError> make(std::size_t vertex_count,
                                                     std::initializer_list<WeightedEdge> edges) {
        return make(vertex_count, std::span<const WeightedEdge>(edges.begin(), edges.size()));
    }
    /// The same, checking and ordering the list given up in place: a caller that weighs many
    /// large graphs in turn takes the list back with `release_edges` and fills it again.
    static Result<WeightedGraph, MatchingError> make(std::size_t vertex_count, std::vector<WeightedEdge>&& edges);
    /// The sorted edge list, given up by the graph.
    std::vector<WeightedEdge> release_edges() && { return std::move(edges_); }

    std::size_t vertex_count() const { return vertex_count_; }
    /// Sorted ascending by (u, v), with u < v.
    std::span<const WeightedEdge> edges() const { return edges_; }

private:
    WeightedGraph(std::size_t vertex_count, std::vector<WeightedEdge> edges)
        : vertex_count_(vertex_count), edges_(std::move(edges)) {}
    /// The edge checked and with its smaller endpoint first.
    static Result<WeightedEdge, MatchingError> normalised(std::size_t vertex_count, WeightedEdge edge);
    static Result<WeightedGraph, MatchingError> from_normalised(std::size_t vertex_count,
                                                                std::vector<WeightedEdge> edges);

    std::size_t vertex_count_;
    std::vector<WeightedEdge> edges_;
};

/// The result of every matching function of this component.
struct Matching {
    /// For each vertex its partner, or none; symmetric.
    std::vector<std::optional<std::size_t>> partner;
    /// The number of matched pairs.
    std::size_t pairs = 0;

    bool operator==(const Matching&) const = default;
    /// The pairs and the unmatched vertices, e.g. "0-3 1-2 unmatched 4".
    std::string debug() const;
};

/// A complete matching of maximum total weight: every vertex matched when the vertex count is
/// even; when it is odd, every vertex but one, and that one named in `eligible` (any order,
/// repetitions allowed). Completeness comes first: negative weights are allowed, and a complete
/// matching is returned even when an incomplete one weighs more. Gives none when no complete
/// matching exists, and VertexOutOfRange for the first eligible vertex not below the vertex count,
/// whatever the parity.
Result<std::optional<Matching>, MatchingError> maximum_weight_complete_matching(
    const WeightedGraph& graph, std::span<const std::size_t> eligible);

/// A complete matching of maximum total weight, as maximum_weight_complete_matching gives, but
/// where several complete matchings weigh the most, any one of them: for callers that read only
/// what every optimum shares (its weight and what the weight determines). Much faster where most
/// edges weigh zero: the heaviest matching of the weighted edges alone is completed along edges of
/// weight zero where it can be, and the whole graph is solved only where it cannot.
Result<std::optional<Matching>, MatchingError> some_maximum_weight_complete_matching(
    const WeightedGraph& graph, std::span<const std::size_t> eligible);

}  // namespace quorvane_core::algorithms::matching::weighted
