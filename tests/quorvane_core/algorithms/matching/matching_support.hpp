#pragma once

// Exhaustive oracles for the matching tests: they enumerate every matching of a small graph, so
// they share nothing with the blossom solvers they check.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_core/algorithms/matching/weighted.hpp"

namespace quorvane_core::algorithms::matching::testing {

using weighted::Matching;
using weighted::WeightedEdge;

/// The weight of the heaviest complete matching (all vertices matched; for an odd count all but
/// one eligible vertex), or none when there is none. For up to about 12 vertices.
std::optional<__int128> heaviest_complete(std::size_t vertex_count, const std::vector<WeightedEdge>& edges,
                                          const std::vector<std::size_t>& eligible);

struct Best {
    std::size_t pairs;
    __int128 weight;
};
/// The heaviest matching of any size or, with `maximum_cardinality`, the heaviest among those of
/// most pairs. For up to about 10 vertices.
Best heaviest_matching(std::size_t vertex_count, const std::vector<WeightedEdge>& edges,
                       bool maximum_cardinality);

/// Checks that `matching` is a matching over `vertex_count` vertices along `edges` (a symmetric
/// partner table, partners joined by an edge, `pairs` right) and gives its weight; an empty
/// string in `fault` means it is.
__int128 weight_of(const Matching& matching, std::size_t vertex_count, const std::vector<WeightedEdge>& edges,
                   std::string& fault);

std::string text(__int128 value);

}  // namespace quorvane_core::algorithms::matching::testing
