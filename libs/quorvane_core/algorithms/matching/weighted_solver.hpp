#pragma once

// Edmonds' blossom algorithm in Galil's primal-dual formulation, O(n^3), on exact signed 128-bit
// integers. Vertex duals are kept doubled, so that no fraction ever arises: the slack of an edge
// (u, v, w) is dual[u] + dual[v] - 2w.
//
// Several maximum-weight matchings of one graph are common (equal weights everywhere in a bracket
// without history). Which one the solver returns follows from the order in which it scans vertices
// and edges, the stack discipline of its queue, the numbering of its blossom slots and its
// tie-breaks among equal slacks. All of these are fixed below and the rest of the engine relies on
// them; changing any of them may change the pairing that is produced.
//
// Numbering. Edge k is the k-th edge of the graph's sorted list. It has two endpoints: 2k at its
// smaller vertex and 2k + 1 at its larger vertex; the endpoint opposite to p is p ^ 1. Vertices
// 0 to n - 1 are the trivial blossoms; n to 2n - 1 are slots for blossoms made of several.
//
// Phases of one run:
// - a stage labels every exposed vertex S (outer) and grows alternating trees from them;
// - a substage scans the queued S-vertices: a tight edge to a free blossom labels it T (inner), a
//   tight edge between two S-blossoms either closes a blossom or reveals an augmenting path;
// - when the queue runs dry, the delta step changes the duals by the least amount that makes a
//   new edge tight (types 2 and 3) or brings a T-blossom's dual to zero (type 4, it is expanded),
//   or ends the run (type 1);
// - an augmentation ends the stage; S-blossoms whose dual is zero are then expanded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "quorvane_core/algorithms/matching/weighted.hpp"

namespace quorvane_core::algorithms::matching::weighted {

class Solver {
public:
    /// A maximum-weight matching of `graph`; with `maximum_cardinality`, one of maximum weight
    /// among the matchings of maximum cardinality. The returned state is read with `partner`.
    static Solver solve(const WeightedGraph& graph, bool maximum_cardinality);

    /// A maximum-weight matching of `graph`, like `solve` without maximum cardinality, that
    /// matches the tight edges between exposed vertices greedily before its stages and lets a
    /// stage augment along several paths, through trees it grew without a dual change. Which of
    /// several optimal matchings it returns differs from `solve`'s: it is for callers that read
    /// only what every optimum shares. Where one move of the duals makes many edges tight (a
    /// bracket's many pairs of equal weight), `solve` spends a stage on each augmenting path
    /// they open, every stage scanning the edges of most exposed vertices again.
    static Solver solve_from_greedy(const WeightedGraph& graph);
    /// `solve_from_greedy` of another graph, in this solver's buffers: a caller that solves many
    /// large graphs in turn allocates and clears them once, not once a solve.
    void solve_again_from_greedy(const WeightedGraph& graph);

    std::size_t vertex_count() const { return vertex_count_; }
    /// The vertex matched to `vertex`, or none.
    std::optional<std::size_t> partner(std::size_t vertex) const;

private:
    // Vertex, blossom, edge and endpoint numbers. 32 bits keep the scanned arrays compact; the
    // solver refuses, as a defect, a graph too large for them.
    using Index = std::uint32_t;
    static constexpr Index kNone = UINT32_MAX;

    // Labels of top-level blossoms, and of vertices inside a T-blossom (kInner: reached from
    // outside). kBreadcrumb is or-ed onto kOuter while a trace-back walks up the trees.
    static constexpr std::uint8_t kFree = 0;
    static constexpr std::uint8_t kOuter = 1;
    static constexpr std::uint8_t kInner = 2;
    static constexpr std::uint8_t kBreadcrumb = 4;

    enum class DeltaType : std::uint8_t {
        None,
        EndOfRun = 1,
        FreeVertexEdge = 2,
        OuterEdge = 3,
        InnerBlossom = 4
    };
    struct Delta {
        DeltaType type = DeltaType::None;
        __int128 amount = 0;
        Index edge = kNone;     // types 2 and 3
        Index blossom = kNone;  // type 4
    };

    // A remembered least-slack edge with its slack. The slack is refreshed whenever the duals
    // move (update_duals), so comparing against the remembered edge reads no edge table or dual.
    // No edge has the largest slack there is, so that any edge's slack is smaller.
    static constexpr __int128 kLargestSlack = static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1);
    struct EdgeRecord {
        Index edge = kNone;
        __int128 slack = kLargestSlack;
        bool none() const { return edge == kNone; }
    };

    Solver(const WeightedGraph& graph, bool maximum_cardinality);
    /// The graph copied into the flat arrays, and the state of a run's start.
    void load(const WeightedGraph& graph, bool maximum_cardinality);

    void run();
    /// Matches, vertex by vertex and edge by edge in order, each tight edge that joins two
    /// exposed vertices outside any blossom; gives how many. Matched edges stay tight and the
    /// exposed vertices keep their common dual, so every invariant of a stage's start holds.
    std::size_t match_tight_greedily();
    void start_stage();
    bool scan(Index v);
    template <class TwiceWeight>
    bool scan_with(Index v, TwiceWeight twice_weight);
    Delta choose_delta() const;
    void update_duals(__int128 delta);
    void expand_zero_outer_blossoms();

    void assign_label(Index w, std::uint8_t t, Index p);
    Index trace_back(Index v, Index w);
    void create_blossom(Index base, Index k);
    void augment_along_edge(Index k);
    void augment_blossom(Index b, Index v);
    void expand_blossom(Index b, bool end_of_stage);
    void relabel_expanded_inner_blossom(Index b);

    Index vertex_of(Index endpoint) const { return endpoint_vertex_[endpoint]; }
    __int128 slack(Index k) const {
        return dual_[endpoint_vertex_[2 * k]] + dual_[endpoint_vertex_[2 * k + 1]] - twice_weight_[k];
    }
    bool in_use(Index b) const { return blossom_base_[b] != kNone; }
    bool top_level(Index b) const { return blossom_parent_[b] == kNone; }
    Index position_of_child(Index b, Index child, const char* expectation) const;
    /// Calls `visit` on the leaves of `b` in child order until it returns true; gives that leaf,
    /// or none.
    template <class Visit>
    Index find_leaf(Index b, Visit&& visit);
    template <class Visit>
    void for_each_leaf(Index b, Visit&& visit) {
        find_leaf(b, [&](Index leaf) {
            visit(leaf);
            return false;
        });
    }
    /// Appends the leaves of `b` (b itself when it is a vertex) to `out`, in child order.
    void collect_leaves(Index b, std::vector<Index>& out);

    std::size_t vertex_count_ = 0;
    Index n_ = 0;
    bool maximum_cardinality_ = false;
    bool greedy_ = false;  // the greedy start (solve_from_greedy), until it stops paying
    // Several augmenting paths a stage (solve_from_greedy): after an augmentation the stage goes
    // on with the trees it did not touch, and ends, without a dual change, when nothing is left
    // to scan. tree_of_ names, per top-level labelled blossom, the root of its tree this stage;
    // finished_ marks, per root, a tree an augmentation went through.
    bool several_paths_ = false;
    std::vector<Index> tree_of_;
    std::vector<std::uint8_t> finished_;

    // The graph, copied into flat arrays. Edge k's endpoints 2k and 2k + 1 stand at the vertices
    // endpoint_vertex_[2k] < endpoint_vertex_[2k + 1]; twice_weight_[k] is 2w.
    std::vector<Index> endpoint_vertex_;
    std::vector<__int128> twice_weight_;
    // The neighbour lists, in edge order (so in ascending neighbour order): the entries of vertex
    // v are neighbour_begin_[v] to neighbour_begin_[v + 1] - 1. Each entry is the opposite
    // endpoint, its vertex and the edge's weight, side by side for the scan.
    std::vector<Index> neighbour_begin_;
    std::vector<Index> neighbour_endpoint_;
    std::vector<Index> neighbour_vertex_;
    // The scan reads the weights of all edges of every S-vertex in every stage, so their size
    // bounds its speed. When every weight lies less than 2^64 below the largest one (weights
    // that share their high bits, as a bracket's encoded criteria mostly do), an entry keeps only
    // that distance, in 8 bytes; otherwise it keeps twice the weight in 16.
    __int128 largest_weight_ = 0;
    bool weights_below_largest_ = false;
    std::vector<std::uint64_t> neighbour_weight_below_;
    std::vector<__int128> neighbour_twice_weight_;

    // Per vertex.
    std::vector<Index> mate_;        // the opposite endpoint of the matched edge, or none
    std::vector<Index> in_blossom_;  // the top-level blossom containing the vertex
    // Per blossom slot (vertices included).
    std::vector<std::uint8_t> label_;
    std::vector<Index> label_end_;  // the opposite endpoint of the edge that gave the label
    std::vector<Index> blossom_parent_;
    std::vector<Index> blossom_base_;  // none marks a free slot
    // Sub-blossoms from the one holding the base round the cycle; endpoint i lies in child i and
    // belongs to the edge joining child i to child i + 1 (cyclically). Released slots keep their
    // capacity, so blossoms are made without allocating once the run has warmed up.
    std::vector<std::vector<Index>> blossom_children_;
    std::vector<std::vector<Index>> blossom_endpoints_;
    // For a free vertex (or one inside a T-blossom): its least-slack edge to an S-vertex. For a
    // top-level S-blossom: its least-slack edge to another S-blossom. One more record past the
    // slots holds no edge and the least slack there is, so that the scan can aim an update at it
    // when an edge is not to be remembered.
    std::vector<EdgeRecord> best_edge_;
    // For a non-trivial top-level S-blossom: its least-slack edge to each neighbouring
    // S-blossom, in ascending order of that blossom's number.
    std::vector<std::vector<Index>> blossom_best_edges_;
    std::vector<std::uint8_t> has_blossom_best_edges_;
    std::vector<Index> free_blossoms_;  // a stack: released slots are reused first
    std::vector<__int128> dual_;        // doubled for vertices
    // Per edge: known to have zero slack. The flag is kept twice, once beside each of the edge's
    // two neighbour entries, so that the scan reads the flags of a vertex's edges in a row.
    // entry_of_endpoint_[p] is the neighbour entry that holds the endpoint p.
    std::vector<Index> entry_of_endpoint_;
    std::vector<std::uint64_t> allowed_;
    static void set_bit(std::uint64_t* bits, Index i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void allow(Index k) {
        set_bit(allowed_.data(), entry_of_endpoint_[2 * k]);
        set_bit(allowed_.data(), entry_of_endpoint_[2 * k + 1]);
    }
    std::vector<Index> queue_;  // S-vertices to scan, used as a stack

    // Scratch space, kept between uses.
    std::vector<Index> path_;
    std::vector<EdgeRecord> best_edge_to_;
    std::vector<std::pair<Index, Index>> leaf_stack_;
};

}  // namespace quorvane_core::algorithms::matching::weighted
