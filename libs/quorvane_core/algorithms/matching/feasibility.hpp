#pragma once

// Can the players of a set all be paired along admissible pairs (a perfect matching), or all but
// one chosen player (a near-perfect matching)? Each answer comes with one matching that proves it.
// Pairs may be forced into the matching or forbidden from it.

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "quorvane_core/algorithms/matching/blossom.hpp"
#include "quorvane_core/algorithms/matching/error.hpp"
#include "quorvane_core/algorithms/matching/graph.hpp"
#include "quorvane_core/algorithms/matching/weighted.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_core::algorithms::matching::feasibility {

using error::MatchingError;
using graph::Graph;
using graph::VertexPair;
using weighted::Matching;

/// Pairs that must be matched to each other, and pairs that must not be. A pair is compared as
/// written, so constraint pairs are given with the smaller vertex first: a forbidden pair written
/// the other way round removes no edge.
struct EdgeConstraints {
    std::set<VertexPair> forced;
    std::set<VertexPair> forbidden;
};

/// The graph left after applying constraints: edges only between vertices outside the forced
/// pairs, forbidden pairs removed.
class Reduced {
public:
    /// Refuses the first constraint pair (forced pairs first, each set ascending) with a vertex
    /// out of range or joining a vertex to itself. Gives none when the constraints cannot be met:
    /// a forced pair that is no edge, is also forbidden, or shares a vertex with an earlier one.
    /// With `spare`, the reduced graph has one vertex more, n, joined to each vertex of `spare`
    /// outside the forced pairs (any order, repetitions allowed): a perfect matching of it leaves
    /// over, in the graph itself, the vertex matched to n. The first vertex of `spare` out of
    /// range is refused before the constraint pairs.
    static Result<std::optional<Reduced>, MatchingError> make(
        const Graph& graph, const EdgeConstraints& constraints,
        std::optional<std::span<const std::size_t>> spare = std::nullopt);

    /// `matching`, a matching of the reduced graph, with the forced pairs added; a partner that
    /// is the extra vertex counts as none.
    Matching with_forced(const Matching& matching) const;

    /// The reduced graph, with the extra vertex when one was asked for.
    const Graph& graph() const { return graph_; }
    /// Ascending.
    const std::vector<VertexPair>& forced() const { return forced_; }
    /// Per vertex of the given graph: it belongs to a forced pair.
    const std::vector<bool>& covered() const { return covered_; }
    std::size_t uncovered_count() const;

private:
    Reduced(Graph graph, std::vector<VertexPair> forced, std::vector<bool> covered)
        : graph_(std::move(graph)), forced_(std::move(forced)), covered_(std::move(covered)) {}

    Graph graph_;
    std::vector<VertexPair> forced_;
    std::vector<bool> covered_;
};

/// A perfect matching containing every forced pair and no forbidden pair, or none. None too when
/// the vertices outside the forced pairs are odd in number.
Result<std::optional<Matching>, MatchingError> perfect_matching(const Graph& graph,
                                                                const EdgeConstraints& constraints);

/// A matching leaving exactly one vertex unmatched, that vertex in `eligible` and outside the
/// forced pairs, containing every forced pair and no forbidden pair; or none. None too when the
/// vertices outside the forced pairs are even in number. The first eligible vertex out of range
/// is refused before anything else.
Result<std::optional<Matching>, MatchingError> near_perfect_matching(const Graph& graph,
                                                                     std::span<const std::size_t> eligible,
                                                                     const EdgeConstraints& constraints);

/// Whether the graph has a complete matching: a perfect one for an even vertex count, one that
/// leaves exactly one vertex of `eligible` over for an odd count (the eligible vertices below the
/// vertex count; others are ignored). The answer of `perfect_matching` or `near_perfect_matching`
/// without constraints, found faster (a greedy matching completed by augmenting searches), for
/// callers that need no matching.
bool has_complete_matching(const Graph& graph, std::span<const std::size_t> eligible);

/// A complete matching of the graph on vertices 0 to `n` - 1 that `adjacent(u, v)` describes,
/// without listing its edges: a perfect one for an even count; for an odd count one that leaves
/// over one vertex for which `may_stay(v)` holds. A partner per vertex, `kLeftOver` for the one
/// left over; none when the graph has no such matching. Each vertex in ascending order first
/// takes the first vertex after it still unmatched that it is adjacent to; augmenting searches
/// then match the rest or prove that nothing can. Where almost every pair is an edge (the first
/// round of a tournament), that costs a few adjacency tests per vertex.
inline constexpr std::size_t kLeftOver = blossom::Augmenter::kExposed;

template <class Adjacent, class MayStay>
std::optional<std::vector<std::size_t>> complete_matching_of(std::size_t n, const Adjacent& adjacent,
                                                             const MayStay& may_stay) {
    const bool odd = n % 2 == 1;
    std::vector<std::size_t> mate(odd ? n + 1 : n, kLeftOver);
    {
        // The vertices still unmatched after the one at hand, as a list in ascending order
        // closed by n.
        std::vector<std::size_t> next(n + 1);
        std::vector<std::size_t> previous(n + 1);
        for (std::size_t v = 0; v <= n; ++v) {
            next[v] = v == n ? (n == 0 ? n : 0) : v + 1;
            previous[v] = v == 0 ? n : v - 1;
        }
        const auto unlink = [&](std::size_t v) {
            next[previous[v]] = next[v];
            previous[next[v]] = previous[v];
        };
        for (std::size_t u = 0; u < n; ++u) {
            if (mate[u] != kLeftOver) continue;
            unlink(u);
            for (std::size_t v = next[n]; v != n; v = next[v]) {
                if (!adjacent(u, v)) continue;
                unlink(v);
                mate[u] = v;
                mate[v] = u;
                break;
            }
        }
    }
    // For an odd count, the extra vertex n is joined to the vertices that may stay: the one
    // matched to it is left over.
    const auto neighbours = [&](std::size_t v, const auto& visit) {
        if (v == n) {
            for (std::size_t u = 0; u < n; ++u)
                if (may_stay(u) && visit(u)) return;
            return;
        }
        for (std::size_t u = 0; u < n; ++u)
            if (u != v && adjacent(v, u) && visit(u)) return;
        if (odd && may_stay(v)) visit(n);
    };
    blossom::Augmenter augmenter(mate.size());
    if (!augmenter.complete(mate, [](std::size_t) { return true; }, neighbours)) return std::nullopt;
    if (odd) {
        mate[mate[n]] = kLeftOver;
        mate.pop_back();
    }
    return mate;
}

}  // namespace quorvane_core::algorithms::matching::feasibility
