#include "quorvane_core/algorithms/matching/graph.hpp"

#include <algorithm>
#include <cstdint>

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

Graph::Graph(std::size_t vertex_count, std::vector<VertexPair> arcs) : begin_(checked_size(vertex_count), 0) {
    std::sort(arcs.begin(), arcs.end());
    arcs.erase(std::unique(arcs.begin(), arcs.end()), arcs.end());
    neighbours_.reserve(arcs.size());
    for (const auto& [from, to] : arcs) {
        ++begin_[from + 1];
        neighbours_.push_back(to);
    }
    for (std::size_t v = 0; v < vertex_count; ++v) begin_[v + 1] += begin_[v];
}

bool Graph::adjacent(std::size_t u, std::size_t v) const {
    const auto list = neighbours(u);
    return std::binary_search(list.begin(), list.end(), v);
}

}  // namespace quorvane_core::algorithms::matching::graph
