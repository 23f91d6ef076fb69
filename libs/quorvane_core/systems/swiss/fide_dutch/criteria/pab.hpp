#pragma once

// The bye measures of a set of players still to be paired: the lowest score at which the
// pairing-allocated bye can be given while everybody else can still be paired.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility/graph.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab {

using compatibility::graph::CompatibilityGraph;
using domain::points::Points;

struct PabScore {
    Points score;
    /// The vertices of that score that may take the bye, ascending.
    std::vector<std::size_t> vertices;
    bool operator==(const PabScore&) const = default;
};

/// `scores` holds the score of every vertex of `graph`, in vertex order. The lowest score, among
/// those of the vertices admissible to the bye, at which one of them can sit out while all other
/// vertices are paired (under relaxation: with the graph's least departure), with the vertices
/// of that score that may take the bye. None when no vertex may take it, or none can.
std::optional<PabScore> lowest_pab_score(const CompatibilityGraph& graph, std::span<const Points> scores);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab
