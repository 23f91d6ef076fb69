#include "quorvane_core/algorithms/matching/weighted_solver.hpp"

#include <algorithm>
#include <cstddef>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::algorithms::matching::weighted {
namespace {

// Duals are kept within plus or minus 2^125: with weights within 2^100 every slack,
// dual[u] + dual[v] - 2w, then fits 128 bits without a check in the scan. A dual drifts by at
// most a few times the largest weight per vertex of the graph, so only graphs of millions of
// vertices could reach the bound; the dual update then stops the run as a defect, never wraps.
constexpr __int128 kDualBound = static_cast<__int128>(1) << 125;

// Position j taken round a cycle of `count` children (j may be negative).
std::size_t cyclic(std::ptrdiff_t j, std::ptrdiff_t count) {
    return static_cast<std::size_t>(((j % count) + count) % count);
}

}  // namespace

Solver Solver::solve(const WeightedGraph& graph, bool maximum_cardinality) {
    Solver solver(graph, maximum_cardinality);
    solver.run();
    return solver;
}

Solver Solver::solve_from_greedy(const WeightedGraph& graph) {
    Solver solver(graph, false);
    solver.greedy_ = true;
    solver.several_paths_ = true;
    solver.run();
    return solver;
}

std::optional<std::size_t> Solver::partner(std::size_t vertex) const {
    if (vertex >= vertex_count_) throw Defect("the partner is asked of a vertex of the graph");
    if (n_ == 0 || mate_[vertex] == kNone) return std::nullopt;
    return vertex_of(mate_[vertex]);
}

Solver::Solver(const WeightedGraph& graph, bool maximum_cardinality) { load(graph, maximum_cardinality); }

void Solver::solve_again_from_greedy(const WeightedGraph& graph) {
    load(graph, false);
    greedy_ = true;
    several_paths_ = true;
    run();
}

// Every buffer is sized and written here; one that served an earlier graph keeps its capacity,
// and only what the run reads before writing is cleared.
void Solver::load(const WeightedGraph& graph, bool maximum_cardinality) {
    vertex_count_ = graph.vertex_count();
    n_ = 0;
    maximum_cardinality_ = maximum_cardinality;
    greedy_ = false;
    several_paths_ = false;
    const auto edges = graph.edges();
    if (vertex_count_ == 0 || edges.empty()) return;  // nothing to match; every vertex stays unmatched
    // Slots n to 2n - 1 and endpoints 2k + 1 must stay below kNone.
    if (vertex_count_ >= kNone / 2 || edges.size() >= kNone / 2)
        throw Defect("the graph is small enough for 32-bit vertex and endpoint numbers");
    n_ = static_cast<Index>(vertex_count_);
    const Index m = static_cast<Index>(edges.size());
    const std::size_t endpoints = 2 * std::size_t{m};

    endpoint_vertex_.resize(endpoints);
    twice_weight_.resize(m);
    neighbour_begin_.assign(std::size_t{n_} + 1, 0);
    largest_weight_ = edges[0].weight;
    __int128 smallest_weight = edges[0].weight;
    for (Index k = 0; k < m; ++k) {
        endpoint_vertex_[2 * k] = static_cast<Index>(edges[k].u);
        endpoint_vertex_[2 * k + 1] = static_cast<Index>(edges[k].v);
        twice_weight_[k] = 2 * edges[k].weight;
        largest_weight_ = std::max(largest_weight_, edges[k].weight);
        smallest_weight = std::min(smallest_weight, edges[k].weight);
        ++neighbour_begin_[edges[k].u + 1];
        ++neighbour_begin_[edges[k].v + 1];
    }
    for (Index v = 0; v < n_; ++v) neighbour_begin_[v + 1] += neighbour_begin_[v];
    neighbour_endpoint_.resize(endpoints);
    entry_of_endpoint_.resize(endpoints);
    neighbour_vertex_.resize(endpoints);
    // Both weights lie within 2^100 of zero, so their difference is exact in 128 bits.
    weights_below_largest_ = largest_weight_ - smallest_weight <= static_cast<__int128>(UINT64_MAX);
    if (weights_below_largest_)
        neighbour_weight_below_.resize(endpoints);
    else
        neighbour_twice_weight_.resize(endpoints);
    std::vector<Index> fill(neighbour_begin_.begin(), neighbour_begin_.end() - 1);
    // Edge k gives its smaller vertex the endpoint 2k + 1 and its larger vertex the endpoint 2k;
    // with the sorted edge list every vertex sees its neighbours in ascending order.
    for (Index k = 0; k < m; ++k) {
        for (Index side = 0; side < 2; ++side) {
            const Index here = endpoint_vertex_[2 * k + side];
            const Index opposite = 2 * k + (side ^ 1);
            const Index slot = fill[here]++;
            neighbour_endpoint_[slot] = opposite;
            entry_of_endpoint_[opposite] = slot;
            neighbour_vertex_[slot] = endpoint_vertex_[opposite];
            if (weights_below_largest_)
                neighbour_weight_below_[slot] = static_cast<std::uint64_t>(largest_weight_ - edges[k].weight);
            else
                neighbour_twice_weight_[slot] = twice_weight_[k];
        }
    }

    const std::size_t slots = 2 * std::size_t{n_};
    mate_.assign(n_, kNone);
    in_blossom_.resize(n_);
    for (Index v = 0; v < n_; ++v) in_blossom_[v] = v;
    label_.assign(slots, kFree);
    label_end_.assign(slots, kNone);
    blossom_parent_.assign(slots, kNone);
    blossom_base_.assign(slots, kNone);
    for (Index v = 0; v < n_; ++v) blossom_base_[v] = v;
    blossom_children_.resize(slots);
    blossom_endpoints_.resize(slots);
    blossom_best_edges_.resize(slots);
    for (std::size_t b = n_; b < slots; ++b) {
        blossom_children_[b].clear();
        blossom_endpoints_[b].clear();
        blossom_best_edges_[b].clear();
    }
    best_edge_.assign(slots, EdgeRecord{});
    best_edge_.push_back(EdgeRecord{kNone, -kLargestSlack - 1});
    has_blossom_best_edges_.assign(slots, 0);
    free_blossoms_.clear();
    free_blossoms_.reserve(n_);
    for (Index b = n_; b < 2 * n_; ++b) free_blossoms_.push_back(b);
    dual_.assign(slots, 0);
    std::fill(dual_.begin(), dual_.begin() + n_, std::max<__int128>(0, largest_weight_));
    allowed_.assign((endpoints + 63) / 64, 0);
    tree_of_.assign(slots, kNone);
    finished_.assign(n_, 0);
    queue_.reserve(n_);
    path_.reserve(slots);
    best_edge_to_.assign(slots, EdgeRecord{});
    leaf_stack_.reserve(n_);
}

void Solver::run() {
    if (n_ == 0) return;
    // The greedy start: before a stage, the tight edges between two exposed vertices outside
    // any blossom are matched at once, each an augmenting path of one edge. Edges become tight
    // only when the duals move, so the pass follows only a stage that moved them; after three
    // passes that matched nothing (weights mostly unequal) it stops, so as not to add a scan of
    // the exposed vertices to every stage.
    bool duals_moved = true;
    int fruitless_passes = 0;
    for (Index stage = 0; stage < n_; ++stage) {
        if (greedy_ && duals_moved && match_tight_greedily() == 0 && ++fruitless_passes > 2) greedy_ = false;
        duals_moved = false;
        start_stage();
        bool augmented = false;
        for (;;) {
            // With several paths a stage, the trees an augmentation went through are finished:
            // the others keep growing, without a dual change, while S-vertices are left to scan.
            while (!queue_.empty() && (!augmented || several_paths_)) {
                const Index v = queue_.back();
                queue_.pop_back();
                if (augmented && finished_[tree_of_[in_blossom_[v]]]) continue;
                if (scan(v)) augmented = true;
            }
            if (augmented) break;
            duals_moved = true;

            const Delta delta = choose_delta();
            update_duals(delta.amount);
            switch (delta.type) {
            case DeltaType::EndOfRun:
                return;  // no augmenting path is left: the matching is optimal
            case DeltaType::FreeVertexEdge: {
                allow(delta.edge);
                Index i = endpoint_vertex_[2 * delta.edge];
                if (label_[in_blossom_[i]] == kFree) i = endpoint_vertex_[2 * delta.edge + 1];
                queue_.push_back(i);
                break;
            }
            case DeltaType::OuterEdge:
                allow(delta.edge);
                queue_.push_back(endpoint_vertex_[2 * delta.edge]);
                break;
            case DeltaType::InnerBlossom:
                expand_blossom(delta.blossom, false);
                break;
            case DeltaType::None:
                unreachable("the delta step always chooses a type");
            }
        }
        expand_zero_outer_blossoms();
    }
}

std::size_t Solver::match_tight_greedily() {
    std::size_t matched = 0;
    for (Index v = 0; v < n_; ++v) {
        if (mate_[v] != kNone || in_blossom_[v] != v) continue;
        for (Index entry = neighbour_begin_[v]; entry < neighbour_begin_[v + 1]; ++entry) {
            const Index w = neighbour_vertex_[entry];
            const Index p = neighbour_endpoint_[entry];  // the endpoint at w
            if (mate_[w] != kNone || in_blossom_[w] != w || slack(p >> 1) != 0) continue;
            mate_[v] = p;
            mate_[w] = p ^ 1;
            ++matched;
            break;
        }
    }
    return matched;
}

// A stage: every label cleared, then every exposed vertex becomes the S-root of its own tree.
void Solver::start_stage() {
    std::fill(label_.begin(), label_.end(), kFree);
    std::fill(best_edge_.begin(), best_edge_.begin() + 2 * n_, EdgeRecord{});
    for (Index b = n_; b < 2 * n_; ++b) {
        has_blossom_best_edges_[b] = 0;
        blossom_best_edges_[b].clear();
    }
    std::fill(allowed_.begin(), allowed_.end(), 0);
    std::fill(finished_.begin(), finished_.end(), 0);
    queue_.clear();
    for (Index v = 0; v < n_; ++v)
        if (mate_[v] == kNone && label_[in_blossom_[v]] == kFree) assign_label(v, kOuter, kNone);
}

// Scans the edges of the S-vertex v in neighbour order. Gives true when it augmented the matching.
bool Solver::scan(Index v) {
    if (weights_below_largest_) {
        const std::uint64_t* const below = neighbour_weight_below_.data();
        const __int128 twice_largest = 2 * largest_weight_;
        return scan_with(v, [=](Index entry) { return twice_largest - 2 * static_cast<__int128>(below[entry]); });
    }
    const __int128* const twice_weight = neighbour_twice_weight_.data();
    return scan_with(v, [=](Index entry) { return twice_weight[entry]; });
}

// The scan, reading twice the weight of the edge at a neighbour entry through `twice_weight`.
template <class TwiceWeight>
bool Solver::scan_with(Index v, TwiceWeight twice_weight) {
    // These arrays keep their size for the whole run. Local pointers spare the reloads that the
    // byte-sized stores below would otherwise force on every edge.
    const Index* const neighbour_vertex = neighbour_vertex_.data();
    const Index* const neighbour_endpoint = neighbour_endpoint_.data();
    const Index* const in_blossom = in_blossom_.data();
    const std::uint8_t* const label = label_.data();
    std::uint64_t* const allowed_bits = allowed_.data();
    const __int128* const dual = dual_.data();
    EdgeRecord* const best_edge = best_edge_.data();
    const __int128 dual_v = dual[v];  // duals change only in the delta step
    const Index not_remembered = 2 * n_;  // the record past the slots, which no slack beats

    Index bv = in_blossom[v];  // changes only when a blossom is made round v below
    const Index end = neighbour_begin_[v + 1];
    for (Index entry = neighbour_begin_[v]; entry < end; ++entry) {
        const Index w = neighbour_vertex[entry];
        const Index bw = in_blossom[w];
        if (bv == bw) continue;
        const std::uint64_t bit = std::uint64_t{1} << (entry & 63);
        if (!(allowed_bits[entry >> 6] & bit)) {
            const __int128 s = dual_v + dual[w] - twice_weight(entry);
            if (s > 0) {
                // Not tight: remember it as the least-slack edge of v's S-blossom to another
                // S-blossom, or of the free vertex w to an S-vertex, when it beats the one known.
                // Chosen without branching: which case holds is hard to predict.
                const Index free_target = label[w] == kFree ? w : not_remembered;
                const Index target = label[bw] == kOuter ? bv : free_target;
                if (s < best_edge[target].slack) best_edge[target] = {neighbour_endpoint[entry] >> 1, s};
                continue;
            }
            allow(neighbour_endpoint[entry] >> 1);
        }
        const Index p = neighbour_endpoint[entry];
        // A finished tree is left as it stands for the rest of the stage.
        if (label[bw] != kFree && finished_[tree_of_[bw]]) continue;
        if (label[bw] == kFree) {
            assign_label(w, kInner, p ^ 1);
        } else if (label[bw] == kOuter) {
            const Index base = trace_back(v, w);
            if (base != kNone) {
                create_blossom(base, p >> 1);
                bv = in_blossom[v];
            } else {
                finished_[tree_of_[bv]] = 1;
                finished_[tree_of_[bw]] = 1;
                augment_along_edge(p >> 1);
                return true;
            }
        } else if (label_[w] == kFree) {
            // w lies inside a T-blossom and is now reached from outside it.
            label_[w] = kInner;
            label_end_[w] = p ^ 1;
        }
    }
    return false;
}

// The delta step's choice. Candidates are taken in this order and a later one replaces the
// current one only when strictly smaller.
Solver::Delta Solver::choose_delta() const {
    Delta delta;
    if (!maximum_cardinality_) {
        delta.type = DeltaType::EndOfRun;
        delta.amount = *std::min_element(dual_.begin(), dual_.begin() + n_);
    }
    for (Index v = 0; v < n_; ++v) {
        if (label_[in_blossom_[v]] != kFree || best_edge_[v].none()) continue;
        const __int128 d = best_edge_[v].slack;
        if (delta.type == DeltaType::None || d < delta.amount)
            delta = {DeltaType::FreeVertexEdge, d, best_edge_[v].edge, kNone};
    }
    for (Index b = 0; b < 2 * n_; ++b) {
        if (!top_level(b) || label_[b] != kOuter || best_edge_[b].none()) continue;
        const __int128 d = best_edge_[b].slack / 2;  // the slack of an edge between S-blossoms is even
        if (delta.type == DeltaType::None || d < delta.amount)
            delta = {DeltaType::OuterEdge, d, best_edge_[b].edge, kNone};
    }
    for (Index b = n_; b < 2 * n_; ++b) {
        if (!in_use(b) || !top_level(b) || label_[b] != kInner) continue;
        if (delta.type == DeltaType::None || dual_[b] < delta.amount)
            delta = {DeltaType::InnerBlossom, dual_[b], kNone, b};
    }
    if (delta.type == DeltaType::None) {
        // Only in maximum-cardinality mode: no tree can grow any further.
        delta.type = DeltaType::EndOfRun;
        delta.amount = std::max<__int128>(0, *std::min_element(dual_.begin(), dual_.begin() + n_));
    }
    return delta;
}

void Solver::update_duals(__int128 delta) {
    auto move = [](__int128& dual, __int128 by) {
        if (__builtin_add_overflow(dual, by, &dual) || dual > kDualBound || dual < -kDualBound)
            throw Defect("the duals stay within plus or minus 2^125");
    };
    for (Index v = 0; v < n_; ++v) {
        const std::uint8_t label = label_[in_blossom_[v]];
        if (label == kOuter)
            move(dual_[v], -delta);
        else if (label == kInner)
            move(dual_[v], delta);
    }
    for (Index b = n_; b < 2 * n_; ++b) {
        if (!in_use(b) || !top_level(b)) continue;
        if (label_[b] == kOuter)
            move(dual_[b], delta);
        else if (label_[b] == kInner)
            move(dual_[b], -delta);
    }
    for (EdgeRecord& best : best_edge_)
        if (!best.none()) best.slack = slack(best.edge);
}

// End of an augmenting stage: S-blossoms whose dual came down to zero are dissolved.
void Solver::expand_zero_outer_blossoms() {
    for (Index b = n_; b < 2 * n_; ++b)
        if (top_level(b) && in_use(b) && label_[b] == kOuter && dual_[b] == 0) expand_blossom(b, true);
}

template <class Visit>
Solver::Index Solver::find_leaf(Index b, Visit&& visit) {
    if (b < n_) return visit(b) ? b : kNone;
    leaf_stack_.clear();
    leaf_stack_.emplace_back(b, 0);
    while (!leaf_stack_.empty()) {
        const Index blossom = leaf_stack_.back().first;
        const Index next = leaf_stack_.back().second;
        const std::vector<Index>& children = blossom_children_[blossom];
        if (next == children.size()) {
            leaf_stack_.pop_back();
            continue;
        }
        leaf_stack_.back().second = next + 1;
        const Index child = children[next];
        if (child >= n_)
            leaf_stack_.emplace_back(child, 0);
        else if (visit(child))
            return child;
    }
    return kNone;
}

void Solver::collect_leaves(Index b, std::vector<Index>& out) {
    for_each_leaf(b, [&](Index leaf) { out.push_back(leaf); });
}

// Labels the top-level blossom of w with t, reached through the endpoint p. A T-blossom's base is
// matched, and its mate's blossom becomes S at once. The S-blossom's vertices are queued; a
// T-blossom's own vertices never are.
void Solver::assign_label(Index w, std::uint8_t t, Index p) {
    Index b = in_blossom_[w];
    // The tree is named by its root; a blossom reached through p joins the tree of p's vertex.
    const Index tree = p == kNone ? w : tree_of_[in_blossom_[vertex_of(p)]];
    tree_of_[b] = tree;
    label_[w] = label_[b] = t;
    label_end_[w] = label_end_[b] = p;
    best_edge_[w] = best_edge_[b] = EdgeRecord{};
    if (t == kInner) {
        const Index q = mate_[blossom_base_[b]];
        if (q == kNone) throw Defect("the base of a blossom labelled T is matched");
        const Index x = vertex_of(q);
        const Index bx = in_blossom_[x];
        label_[x] = label_[bx] = kOuter;
        label_end_[x] = label_end_[bx] = q ^ 1;
        best_edge_[x] = best_edge_[bx] = EdgeRecord{};
        tree_of_[bx] = tree;
        b = bx;
    }
    collect_leaves(b, queue_);
}

// Walks up the trees of the S-vertices v and w in turn, leaving breadcrumbs. Gives the base of
// the blossom their paths close, or none when they reach two different roots: then the edge
// between them completes an augmenting path.
Solver::Index Solver::trace_back(Index v, Index w) {
    path_.clear();
    Index base = kNone;
    Index x = v;
    Index y = w;
    while (x != kNone || y != kNone) {
        const Index b = in_blossom_[x];
        if (label_[b] & kBreadcrumb) {
            base = blossom_base_[b];
            break;
        }
        path_.push_back(b);
        label_[b] = kOuter | kBreadcrumb;
        if (label_end_[b] == kNone) {
            x = kNone;  // the root of this tree
        } else {
            x = vertex_of(label_end_[b]);               // through the T-blossom above ...
            x = vertex_of(label_end_[in_blossom_[x]]);  // ... to the next S-blossom
        }
        if (y != kNone) std::swap(x, y);
    }
    for (Index b : path_) label_[b] = kOuter;
    return base;
}

// Makes a new S-blossom of the cycle closed by edge k through the blossom of `base`.
void Solver::create_blossom(Index base, Index k) {
    const Index bb = in_blossom_[base];
    Index bv = in_blossom_[endpoint_vertex_[2 * k]];
    Index bw = in_blossom_[endpoint_vertex_[2 * k + 1]];
    if (free_blossoms_.empty()) throw Defect("at most n/2 blossoms are in use at a time");
    const Index b = free_blossoms_.back();
    free_blossoms_.pop_back();
    blossom_base_[b] = base;
    blossom_parent_[b] = kNone;
    blossom_parent_[bb] = b;

    std::vector<Index>& children = blossom_children_[b];
    std::vector<Index>& endpoints = blossom_endpoints_[b];
    children.clear();
    endpoints.clear();
    while (bv != bb) {
        blossom_parent_[bv] = b;
        children.push_back(bv);
        endpoints.push_back(label_end_[bv]);
        bv = in_blossom_[vertex_of(label_end_[bv])];
    }
    children.push_back(bb);
    std::reverse(children.begin(), children.end());
    std::reverse(endpoints.begin(), endpoints.end());
    endpoints.push_back(2 * k);
    while (bw != bb) {
        blossom_parent_[bw] = b;
        children.push_back(bw);
        endpoints.push_back(label_end_[bw] ^ 1);
        bw = in_blossom_[vertex_of(label_end_[bw])];
    }

    label_[b] = kOuter;
    label_end_[b] = label_end_[bb];
    tree_of_[b] = tree_of_[bb];
    dual_[b] = 0;
    for_each_leaf(b, [&](Index leaf) {
        if (label_[in_blossom_[leaf]] == kInner) queue_.push_back(leaf);  // T-vertices become S
        in_blossom_[leaf] = b;
    });

    // The least-slack edge from the new blossom to each neighbouring S-blossom, gathered from the
    // children's own lists, or from their vertices' edges where a child has none.
    std::fill(best_edge_to_.begin(), best_edge_to_.end(), EdgeRecord{});
    auto consider = [&](Index edge) {
        Index j = endpoint_vertex_[2 * edge + 1];
        if (in_blossom_[j] == b) j = endpoint_vertex_[2 * edge];
        const Index bj = in_blossom_[j];
        if (bj == b || label_[bj] != kOuter) return;
        const __int128 s = slack(edge);
        if (best_edge_to_[bj].none() || s < best_edge_to_[bj].slack) best_edge_to_[bj] = {edge, s};
    };
    for (Index c : children) {
        if (has_blossom_best_edges_[c]) {
            for (Index edge : blossom_best_edges_[c]) consider(edge);
        } else {
            for_each_leaf(c, [&](Index leaf) {
                for (Index entry = neighbour_begin_[leaf]; entry < neighbour_begin_[leaf + 1]; ++entry)
                    consider(neighbour_endpoint_[entry] >> 1);
            });
        }
        has_blossom_best_edges_[c] = 0;
        blossom_best_edges_[c].clear();
        best_edge_[c] = EdgeRecord{};
    }
    std::vector<Index>& best_edges = blossom_best_edges_[b];
    best_edges.clear();
    best_edge_[b] = EdgeRecord{};
    for (const EdgeRecord& best : best_edge_to_) {
        if (best.none()) continue;
        best_edges.push_back(best.edge);
        if (best_edge_[b].none() || best.slack < best_edge_[b].slack) best_edge_[b] = best;
    }
    has_blossom_best_edges_[b] = 1;
}

// Flips the matched and unmatched edges along the augmenting path through edge k: from each end
// of k back to the root of its tree.
void Solver::augment_along_edge(Index k) {
    const std::pair<Index, Index> starts[2] = {{endpoint_vertex_[2 * k], 2 * k + 1},
                                               {endpoint_vertex_[2 * k + 1], 2 * k}};
    for (auto [s, p] : starts) {
        for (;;) {
            const Index bs = in_blossom_[s];
            if (bs >= n_) augment_blossom(bs, s);
            mate_[s] = p;
            if (label_end_[bs] == kNone) break;  // reached the root
            const Index t = vertex_of(label_end_[bs]);
            const Index bt = in_blossom_[t];
            s = vertex_of(label_end_[bt]);
            const Index j = vertex_of(label_end_[bt] ^ 1);
            if (bt >= n_) augment_blossom(bt, j);
            mate_[j] = label_end_[bt];
            p = label_end_[bt] ^ 1;
        }
    }
}

Solver::Index Solver::position_of_child(Index b, Index child, const char* expectation) const {
    const std::vector<Index>& children = blossom_children_[b];
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) throw Defect(expectation);
    return static_cast<Index>(found - children.begin());
}

// Flips the edges inside blossom b along the even path from v to the base, so that v becomes
// the new base.
void Solver::augment_blossom(Index b, Index v) {
    Index t = v;
    while (blossom_parent_[t] != b) {
        t = blossom_parent_[t];
        if (t == kNone) throw Defect("the sub-blossom belongs to the blossom");
    }
    if (t >= n_) augment_blossom(t, v);
    std::vector<Index>& children = blossom_children_[b];
    std::vector<Index>& endpoints = blossom_endpoints_[b];
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(children.size());
    const Index i = position_of_child(b, t, "the sub-blossom belongs to the blossom");
    // Go round the cycle in the direction that gives an even-length path to the base.
    std::ptrdiff_t j = i;
    std::ptrdiff_t step = -1;
    Index trick = 1;
    if (i & 1) {
        j -= count;
        step = 1;
        trick = 0;
    }
    while (j != 0) {
        j += step;
        Index child = children[cyclic(j, count)];
        const Index p = endpoints[cyclic(j - trick, count)] ^ trick;
        if (child >= n_) augment_blossom(child, vertex_of(p));
        j += step;
        child = children[cyclic(j, count)];
        if (child >= n_) augment_blossom(child, vertex_of(p ^ 1));
        mate_[vertex_of(p)] = p ^ 1;
        mate_[vertex_of(p ^ 1)] = p;
    }
    std::rotate(children.begin(), children.begin() + i, children.end());
    std::rotate(endpoints.begin(), endpoints.begin() + i, endpoints.end());
    blossom_base_[b] = blossom_base_[children[0]];
}

// Dissolves the top-level blossom b into its sub-blossoms. At the end of a stage, sub-blossoms
// whose dual is zero are dissolved too. A T-blossom dissolved in mid-stage passes its label on to
// the sub-blossoms along the even path from its entry to its base.
void Solver::expand_blossom(Index b, bool end_of_stage) {
    for (Index s : blossom_children_[b]) {
        blossom_parent_[s] = kNone;
        if (s < n_) {
            in_blossom_[s] = s;
        } else if (end_of_stage && dual_[s] == 0) {
            expand_blossom(s, true);
        } else {
            for_each_leaf(s, [&](Index leaf) { in_blossom_[leaf] = s; });
        }
    }
    if (!end_of_stage && label_[b] == kInner) relabel_expanded_inner_blossom(b);

    label_[b] = kFree;
    label_end_[b] = kNone;
    blossom_children_[b].clear();
    blossom_endpoints_[b].clear();
    blossom_base_[b] = kNone;
    has_blossom_best_edges_[b] = 0;
    blossom_best_edges_[b].clear();
    best_edge_[b] = EdgeRecord{};
    free_blossoms_.push_back(b);
}

void Solver::relabel_expanded_inner_blossom(Index b) {
    const std::vector<Index>& children = blossom_children_[b];
    const std::vector<Index>& endpoints = blossom_endpoints_[b];
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(children.size());
    const Index entry_child = in_blossom_[vertex_of(label_end_[b] ^ 1)];
    std::ptrdiff_t j = position_of_child(b, entry_child, "the entry child belongs to the blossom");
    std::ptrdiff_t step = -1;
    Index trick = 1;
    if (j & 1) {
        j -= count;
        step = 1;
        trick = 0;
    }
    // The sub-blossoms on the even path from the entry child to the base alternate T and S.
    Index p = label_end_[b];
    while (j != 0) {
        label_[vertex_of(p ^ 1)] = kFree;
        label_[vertex_of(endpoints[cyclic(j - trick, count)] ^ trick ^ 1)] = kFree;
        assign_label(vertex_of(p ^ 1), kInner, p);
        allow(endpoints[cyclic(j - trick, count)] >> 1);
        j += step;
        p = endpoints[cyclic(j - trick, count)] ^ trick;
        allow(p >> 1);
        j += step;
    }
    // The base's sub-blossom becomes T without labelling its mate, which is already labelled.
    Index bv = children[cyclic(j, count)];
    label_[vertex_of(p ^ 1)] = label_[bv] = kInner;
    label_end_[vertex_of(p ^ 1)] = label_end_[bv] = p;
    tree_of_[bv] = tree_of_[b];
    best_edge_[bv] = EdgeRecord{};
    // The sub-blossoms on the odd path stay free, unless a vertex of theirs was reached from
    // outside: then that vertex labels its sub-blossom T.
    j += step;
    while (children[cyclic(j, count)] != entry_child) {
        bv = children[cyclic(j, count)];
        if (label_[bv] == kOuter) {
            j += step;
            continue;
        }
        const Index reached = find_leaf(bv, [&](Index leaf) { return label_[leaf] != kFree; });
        if (reached != kNone) {
            label_[reached] = kFree;
            label_[vertex_of(mate_[blossom_base_[bv]])] = kFree;
            assign_label(reached, kInner, label_end_[reached]);
        }
        j += step;
    }
}

}  // namespace quorvane_core::algorithms::matching::weighted
