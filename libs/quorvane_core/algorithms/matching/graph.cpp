#include "quorvane_core/algorithms/matching/graph.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::algorithms::matching::graph {

using error::SelfLoop;
using error::VertexOutOfRange;

namespace {

// One list start per vertex and one past the last.
std::size_t checked_size(std::size_t vertex_count) {
    if (vertex_count == SIZE_MAX) throw Defect("the vertex count leaves room for the end of the last list");
    return vertex_count + 1;
}

}  // namespace

Result<void, MatchingError> check_pair(std::size_t vertex_count, VertexPair pair) {
    if (pair.first >= vertex_count) return fail(VertexOutOfRange{pair.first, vertex_count});
    if (pair.second >= vertex_count) return fail(VertexOutOfRange{pair.second, vertex_count});
    if (pair.first == pair.second) return fail(SelfLoop{pair.first});
    return {};
}

Graph::Graph(std::size_t vertex_count, const std::vector<VertexPair>& edges) : begin_(checked_size(vertex_count), 0) {
    // Both directions of every pair bucketed by their first vertex (a counting sort) straight
    // into the lists, then each short list sorted and rid of repetitions: the same lists as
    // sorting all arcs, without sorting all of them or holding them twice.
    std::vector<std::size_t> start(vertex_count + 1, 0);
    for (const auto& [u, v] : edges) {
        ++start[u + 1];
        ++start[v + 1];
    }
    for (std::size_t v = 0; v < vertex_count; ++v) start[v + 1] += start[v];
    neighbours_.resize(2 * edges.size());
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (const auto& [u, v] : edges) {
            neighbours_[next[u]++] = v;
            neighbours_[next[v]++] = u;
        }
    }
    std::size_t kept = 0;
    for (std::size_t v = 0; v < vertex_count; ++v) {
        const auto first = neighbours_.begin() + static_cast<std::ptrdiff_t>(start[v]);
        const auto last = neighbours_.begin() + static_cast<std::ptrdiff_t>(start[v + 1]);
        if (!std::is_sorted(first, last)) std::sort(first, last);
        const auto end = std::unique(first, last);
        kept = static_cast<std::size_t>(std::move(first, end, neighbours_.begin() + static_cast<std::ptrdiff_t>(kept)) -
                                        neighbours_.begin());
        begin_[v + 1] = kept;
    }
    neighbours_.resize(kept);
    neighbours_.shrink_to_fit();
}

bool Graph::adjacent(std::size_t u, std::size_t v) const {
    const auto list = neighbours(u);
    return std::binary_search(list.begin(), list.end(), v);
}

}  // namespace quorvane_core::algorithms::matching::graph
