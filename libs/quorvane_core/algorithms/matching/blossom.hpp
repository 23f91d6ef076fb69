#pragma once

// Maximum-cardinality matching without weights: Edmonds' blossom algorithm with a breadth-first
// search from one root at a time, contracting blossoms through a base per vertex. O(n^3).
//
// The matching returned is fixed by the procedure: roots are taken in ascending order, each gets
// exactly one search, there is no initial greedy matching, and neighbours are scanned in ascending
// order from a first-in-first-out queue. (It differs from the weighted solver's choice among equal
// weights: on the cycle 0-1-2-3-0 this one gives 0-1 and 2-3.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorvane_core/algorithms/matching/graph.hpp"
#include "quorvane_core/algorithms/matching/weighted.hpp"

namespace quorvane_core::algorithms::matching::blossom {

using graph::Graph;
using weighted::Matching;

/// A matching of maximum cardinality.
Matching maximum_matching(const Graph& graph);

/// The three parts of the Gallai-Edmonds decomposition.
enum class Side : std::uint8_t {
    /// D: some maximum matching leaves the vertex exposed.
    Exposable,
    /// A: not in D, next to a vertex of D.
    Neighbour,
    /// C: every other vertex; every maximum matching matches it inside C.
    Rest,
};

/// Each vertex's side of the Gallai-Edmonds decomposition. Once a matching is maximum, one
/// alternating search grown from all its exposed vertices at once labels D as its outer
/// vertices (those reached by an even alternating path, blossoms included), A as its inner ones
/// and C as the vertices it never reaches. O(n^3), like the matching.
std::vector<Side> gallai_edmonds(const Graph& graph);

class Solver {
public:
    static Solver solve(const Graph& graph);
    Matching matching() const;
    /// The sides of the vertices under the matching found, which must be maximum.
    std::vector<Side> sides(const Graph& graph);

private:
    static constexpr std::size_t kNone = SIZE_MAX;

    explicit Solver(std::size_t vertex_count);
    std::size_t common_ancestor(std::size_t a, std::size_t b);
    void mark_path(std::size_t v, std::size_t c, std::size_t child);

    std::size_t n_;
    std::vector<std::size_t> mate_;
    std::vector<std::size_t> parent_;  // the vertex through which this one was reached
    std::vector<std::size_t> base_;    // the base of the contracted blossom holding this vertex
    std::vector<std::uint8_t> used_;   // reached as an outer vertex in this search
    std::vector<std::uint8_t> in_new_blossom_;
    std::vector<std::uint8_t> ancestor_marks_;
    std::vector<std::size_t> root_;   // the exposed vertex whose tree holds this one, in sides()
    std::vector<std::size_t> queue_;  // first in, first out: read from queue_head_
    std::size_t queue_head_ = 0;
};

/// Augmenting searches on a graph known only through its neighbours, over a matching the caller
/// keeps: for completing a matching that is mostly there already, where building the graph would
/// cost more than the searches. The matching is a partner per vertex, kExposed for none.
class Augmenter {
public:
    static constexpr std::size_t kExposed = SIZE_MAX;

    explicit Augmenter(std::size_t vertex_count);

    /// Grows an alternating tree from the exposed `root`, breadth first, and flips the first
    /// augmenting path it finds; false when there is none, and then no matching of the graph that
    /// covers the vertices matched now covers the root as well. `neighbours(v, visit)` calls
    /// visit(t) for the neighbours t of v and stops as soon as visit returns true. O(n + m) per
    /// search, plus O(n) per blossom.
    template <class Neighbours>
    bool augment(std::size_t root, std::vector<std::size_t>& mate, Neighbours&& neighbours) {
        start(root);
        bool found = false;
        while (!found && queue_head_ < queue_.size()) {
            const std::size_t v = queue_[queue_head_++];
            neighbours(v, [&](std::size_t t) {
                found = visit(v, t, mate);
                return found;
            });
        }
        return found;
    }

    /// Completes `mate` over the vertices below its size for which `takes_part` holds (the
    /// neighbours named are always such vertices): each exposed one first takes its first exposed
    /// neighbour, then augmenting searches match the rest. False as soon as one stays exposed:
    /// then no matching of the graph covers them all.
    template <class TakesPart, class Neighbours>
    bool complete(std::vector<std::size_t>& mate, TakesPart&& takes_part, Neighbours&& neighbours) {
        const std::size_t count = std::min(mate.size(), n_);
        const auto exposed = [&](std::size_t v) { return takes_part(v) && mate[v] == kExposed; };
        for (std::size_t v = 0; v < count; ++v) {
            if (!exposed(v)) continue;
            neighbours(v, [&](std::size_t u) {
                if (mate[u] != kExposed) return false;
                mate[v] = u;
                mate[u] = v;
                return true;
            });
        }
        for (std::size_t v = 0; v < count; ++v)
            if (exposed(v) && !augment(v, mate, neighbours)) return false;
        return true;
    }

private:
    void start(std::size_t root);
    bool visit(std::size_t v, std::size_t t, std::vector<std::size_t>& mate);
    std::size_t common_ancestor(std::size_t a, std::size_t b, const std::vector<std::size_t>& mate);
    void mark_path(std::size_t v, std::size_t c, std::size_t child, const std::vector<std::size_t>& mate);

    std::size_t n_;
    std::size_t root_ = kExposed;
    std::vector<std::size_t> parent_;
    std::vector<std::size_t> base_;
    std::vector<std::uint8_t> used_;
    std::vector<std::uint8_t> in_new_blossom_;
    std::vector<std::uint8_t> ancestor_marks_;
    std::vector<std::size_t> queue_;
    std::size_t queue_head_ = 0;
};

}  // namespace quorvane_core::algorithms::matching::blossom
