#pragma once

// An undirected graph without weights: the compatibility questions of the pairing engine ("can
// these players all be paired along admissible pairs?") are asked on it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/algorithms/matching/error.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_core::algorithms::matching::graph {

using error::MatchingError;

/// Two vertices, as an edge or as a constraint pair.
using VertexPair = std::pair<std::size_t, std::size_t>;

/// Refuses a pair with a vertex not below `vertex_count` (the first vertex checked first) or
/// joining a vertex to itself.
Result<void, MatchingError> check_pair(std::size_t vertex_count, VertexPair pair);

/// Vertices 0 to vertex_count - 1 with their neighbours. A graph that exists is valid: every
/// neighbour is below the vertex count, no vertex is its own neighbour, the lists are symmetric,
/// ascending and without repetition.
class Graph {
public:
    /// Consumes `pairs` once, in order, refusing the first pair with a vertex out of range or
    /// joining a vertex to itself. A pair given twice, or both ways round, is one edge.
    template <std::ranges::input_range Pairs>
    requires std::convertible_to<std::ranges::range_reference_t<Pairs>, VertexPair>
    static Result<Graph, MatchingError> make(std::size_t vertex_count, Pairs&& pairs) {
        std::vector<VertexPair> edges;
        if constexpr (std::ranges::sized_range<Pairs>) edges.reserve(std::ranges::size(pairs));
        for (auto&& given : pairs) {
            const VertexPair pair = given;
            TRY(check_pair(vertex_count, pair));
            edges.push_back(pair);
        }
        return Graph(vertex_count, edges);
    }
    static Result<Graph, MatchingError> make(std::size_t vertex_count,
                                             std::initializer_list<VertexPair> pairs) {
        return make(vertex_count, std::span<const VertexPair>(pairs.begin(), pairs.size()));
    }

    /// The graph whose edges are the pairs u < v for which `adjacent(u, v)` holds, asked once per
    /// pair in ascending order of u, then of v: each list is written as its pairs are found,
    /// without a list of the edges first.
    template <class Adjacent>
    static Graph of_pairs(std::size_t vertex_count, const Adjacent& adjacent) {
        if (vertex_count > UINT32_MAX) throw Defect("a graph of pairs has fewer than 2^32 vertices");
        // The later neighbours of each vertex, ascending, one list after the other.
        std::vector<std::uint32_t> later;
        std::vector<std::size_t> later_begin(vertex_count + 1, 0);
        std::vector<std::size_t> degree(vertex_count, 0);
        for (std::size_t u = 0; u < vertex_count; ++u) {
            later_begin[u] = later.size();
            for (std::size_t v = u + 1; v < vertex_count; ++v) {
                if (!adjacent(u, v)) continue;
                later.push_back(static_cast<std::uint32_t>(v));
                ++degree[u];
                ++degree[v];
            }
        }
        later_begin[vertex_count] = later.size();
        Graph graph(vertex_count);
        for (std::size_t v = 0; v < vertex_count; ++v) graph.begin_[v + 1] = graph.begin_[v] + degree[v];
        graph.neighbours_.resize(2 * later.size());
        // Vertex u writes its earlier neighbours as they come, each in its own turn, then its
        // later ones in its turn: every list comes out ascending.
        std::vector<std::size_t> next(graph.begin_.begin(), graph.begin_.end() - 1);
        for (std::size_t u = 0; u < vertex_count; ++u)
            for (std::size_t at = later_begin[u]; at < later_begin[u + 1]; ++at) {
                const std::size_t v = later[at];
                graph.neighbours_[next[u]++] = v;
                graph.neighbours_[next[v]++] = u;
            }
        return graph;
    }

    std::size_t vertex_count() const { return begin_.size() - 1; }
    std::size_t edge_count() const { return neighbours_.size() / 2; }
    /// The neighbours of `vertex`, ascending.
    std::span<const std::size_t> neighbours(std::size_t vertex) const {
        return std::span<const std::size_t>(neighbours_)
            .subspan(begin_[vertex], begin_[vertex + 1] - begin_[vertex]);
    }
    bool adjacent(std::size_t u, std::size_t v) const;

private:
    /// Each pair gives both its vertices the other as a neighbour.
    Graph(std::size_t vertex_count, const std::vector<VertexPair>& edges);
    /// No edges yet.
    explicit Graph(std::size_t vertex_count) : begin_(vertex_count + 1, 0) {}

    // The lists side by side: the neighbours of v are neighbours_[begin_[v]] to
    // neighbours_[begin_[v + 1] - 1].
    std::vector<std::size_t> begin_;
    std::vector<std::size_t> neighbours_;
};

}  // namespace quorvane_core::algorithms::matching::graph
