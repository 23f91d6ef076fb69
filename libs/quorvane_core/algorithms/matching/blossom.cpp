#include "quorvane_core/algorithms/matching/blossom.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::algorithms::matching::blossom {

Matching maximum_matching(const Graph& graph) { return Solver::solve(graph).matching(); }

std::vector<Side> gallai_edmonds(const Graph& graph) { return Solver::solve(graph).sides(graph); }

Solver Solver::solve(const Graph& graph) {
    Solver solver(graph.vertex_count());
    Augmenter augmenter(solver.n_);
    const auto neighbours = [&](std::size_t v, const auto& visit) {
        for (const std::size_t t : graph.neighbours(v))
            if (visit(t)) return;
    };
    // One search per root, in ascending order: a root that finds no augmenting path stays
    // exposed for good.
    for (std::size_t root = 0; root < solver.n_; ++root)
        if (solver.mate_[root] == kNone) augmenter.augment(root, solver.mate_, neighbours);
    return solver;
}

Solver::Solver(std::size_t vertex_count)
    : n_(vertex_count),
      mate_(n_, kNone),
      parent_(n_, kNone),
      base_(n_),
      used_(n_, 0),
      in_new_blossom_(n_, 0),
      ancestor_marks_(n_, 0) {
    queue_.reserve(n_);  // a vertex enters the queue at most once per search
}

Matching Solver::matching() const {
    Matching matching;
    matching.partner.resize(n_);
    std::size_t matched = 0;
    for (std::size_t v = 0; v < n_; ++v) {
        if (mate_[v] == kNone) continue;
        matching.partner[v] = mate_[v];
        ++matched;
    }
    matching.pairs = matched / 2;
    return matching;
}

// The search of `Augmenter::augment` grown from every exposed vertex at once, as a forest. An
// edge between outer vertices of two different trees would close an augmenting path, which a
// maximum matching does not have; within one tree it closes a blossom, whose vertices all become
// outer.
std::vector<Side> Solver::sides(const Graph& graph) {
    std::fill(used_.begin(), used_.end(), 0);
    std::fill(parent_.begin(), parent_.end(), kNone);
    root_.assign(n_, kNone);
    for (std::size_t v = 0; v < n_; ++v) base_[v] = v;
    queue_.clear();
    queue_head_ = 0;
    for (std::size_t v = 0; v < n_; ++v) {
        if (mate_[v] != kNone) continue;
        used_[v] = 1;
        root_[v] = v;
        queue_.push_back(v);
    }

    while (queue_head_ < queue_.size()) {
        const std::size_t v = queue_[queue_head_++];
        for (std::size_t t : graph.neighbours(v)) {
            if (base_[v] == base_[t] || mate_[v] == t) continue;
            if (mate_[t] == kNone || parent_[mate_[t]] != kNone) {
                if (root_[t] != root_[v]) throw Defect("the matching whose sides are read is maximum");
                const std::size_t c = common_ancestor(v, t);
                std::fill(in_new_blossom_.begin(), in_new_blossom_.end(), 0);
                mark_path(v, c, t);
                mark_path(t, c, v);
                for (std::size_t i = 0; i < n_; ++i) {
                    if (!in_new_blossom_[base_[i]]) continue;
                    base_[i] = c;
                    if (!used_[i]) {
                        used_[i] = 1;
                        queue_.push_back(i);
                    }
                }
            } else if (parent_[t] == kNone) {
                parent_[t] = v;
                root_[t] = root_[mate_[t]] = root_[v];
                used_[mate_[t]] = 1;
                queue_.push_back(mate_[t]);
            }
        }
    }

    std::vector<Side> sides(n_, Side::Rest);
    for (std::size_t v = 0; v < n_; ++v) {
        if (used_[v])
            sides[v] = Side::Exposable;
        else if (root_[v] != kNone)
            sides[v] = Side::Neighbour;
    }
    return sides;
}

// The base where the tree paths of a and b meet.
std::size_t Solver::common_ancestor(std::size_t a, std::size_t b) {
    std::fill(ancestor_marks_.begin(), ancestor_marks_.end(), 0);
    for (;;) {
        a = base_[a];
        ancestor_marks_[a] = 1;
        if (mate_[a] == kNone) break;  // the root
        a = parent_[mate_[a]];
    }
    for (;;) {
        b = base_[b];
        if (ancestor_marks_[b]) return b;
        b = parent_[mate_[b]];
    }
}

// Marks the blossoms on the tree path from v down to the base c, and points the parents of the
// path's outer vertices across the new blossom, so that an augmenting path can run through it.
void Solver::mark_path(std::size_t v, std::size_t c, std::size_t child) {
    while (base_[v] != c) {
        in_new_blossom_[base_[v]] = 1;
        in_new_blossom_[base_[mate_[v]]] = 1;
        parent_[v] = child;
        child = mate_[v];
        v = parent_[mate_[v]];
    }
}


Augmenter::Augmenter(std::size_t vertex_count)
    : n_(vertex_count),
      parent_(n_, kExposed),
      base_(n_),
      used_(n_, 0),
      in_new_blossom_(n_, 0),
      ancestor_marks_(n_, 0) {
    queue_.reserve(n_);
}

void Augmenter::start(std::size_t root) {
    if (root >= n_) throw Defect("the root of a search is a vertex of the graph");
    std::fill(used_.begin(), used_.end(), 0);
    std::fill(parent_.begin(), parent_.end(), kExposed);
    for (std::size_t v = 0; v < n_; ++v) base_[v] = v;
    root_ = root;
    used_[root] = 1;
    queue_.clear();
    queue_head_ = 0;
    queue_.push_back(root);
}

// One edge of the search from the outer vertex v; true when it completed an augmenting path,
// which is then flipped.
bool Augmenter::visit(std::size_t v, std::size_t t, std::vector<std::size_t>& mate) {
    if (t >= n_) throw Defect("a neighbour is a vertex of the graph");
    if (base_[v] == base_[t] || mate[v] == t) return false;
    if (t == root_ || (mate[t] != kExposed && parent_[mate[t]] != kExposed)) {
        const std::size_t c = common_ancestor(v, t, mate);
        std::fill(in_new_blossom_.begin(), in_new_blossom_.end(), 0);
        mark_path(v, c, t, mate);
        mark_path(t, c, v, mate);
        for (std::size_t i = 0; i < n_; ++i) {
            if (!in_new_blossom_[base_[i]]) continue;
            base_[i] = c;
            if (!used_[i]) {
                used_[i] = 1;
                queue_.push_back(i);
            }
        }
        return false;
    }
    if (parent_[t] != kExposed) return false;
    parent_[t] = v;
    if (mate[t] == kExposed) {
        for (std::size_t x = t; x != kExposed;) {
            const std::size_t p = parent_[x];
            const std::size_t q = mate[p];
            mate[x] = p;
            mate[p] = x;
            x = q;
        }
        return true;
    }
    used_[mate[t]] = 1;
    queue_.push_back(mate[t]);
    return false;
}

std::size_t Augmenter::common_ancestor(std::size_t a, std::size_t b, const std::vector<std::size_t>& mate) {
    std::fill(ancestor_marks_.begin(), ancestor_marks_.end(), 0);
    for (;;) {
        a = base_[a];
        ancestor_marks_[a] = 1;
        if (a == root_) break;
        a = parent_[mate[a]];
    }
    for (;;) {
        b = base_[b];
        if (ancestor_marks_[b]) return b;
        b = parent_[mate[b]];
    }
}

void Augmenter::mark_path(std::size_t v, std::size_t c, std::size_t child, const std::vector<std::size_t>& mate) {
    while (base_[v] != c) {
        in_new_blossom_[base_[v]] = 1;
        in_new_blossom_[base_[mate[v]]] = 1;
        parent_[v] = child;
        child = mate[v];
        v = parent_[mate[v]];
    }
}

}  // namespace quorvane_core::algorithms::matching::blossom
