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

Graph::Graph(std::size_t vertex_count, std::vector<VertexPair> arcs) : begin_(checked_size(vertex_count), 0) {
    // The arcs bucketed by their first vertex (a counting sort), then each short list sorted and
    // rid of repetitions: the same lists as sorting all arcs, without sorting all of them.
    std::vector<std::size_t> start(vertex_count + 1, 0);
    for (const auto& arc : arcs) ++start[arc.first + 1];
    for (std::size_t v = 0; v < vertex_count; ++v) start[v + 1] += start[v];
    std::vector<std::size_t> bucketed(arcs.size());
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (const auto& [from, to] : arcs) bucketed[next[from]++] = to;
    }
    neighbours_.reserve(arcs.size());
    for (std::size_t v = 0; v < vertex_count; ++v) {
        const auto first = bucketed.begin() + static_cast<std::ptrdiff_t>(start[v]);
        const auto last = bucketed.begin() + static_cast<std::ptrdiff_t>(start[v + 1]);
        std::sort(first, last);
        neighbours_.insert(neighbours_.end(), first, std::unique(first, last));
        begin_[v + 1] = neighbours_.size();
    }
}

bool Graph::adjacent(std::size_t u, std::size_t v) const {
    const auto list = neighbours(u);
    return std::binary_search(list.begin(), list.end(), v);
}

}  // namespace quorvane_core::algorithms::matching::graph
