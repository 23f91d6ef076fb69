#pragma once

// Departure weights of a relaxed compatibility graph. When no legal round exists, pairs and byes
// that break C1, C2 or C3 may still be admitted, each with a departure measure, and the round must
// depart as little as possible. The five counts of a measure are packed into one exact integer as
// the digits of a mixed-radix number, each radix larger than any total a matching can reach in its
// count, so no digit carries into the next: a maximum-weight matching over the negated encodings
// is a matching of lexicographically least departure, found with one matching instead of five.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_core/algorithms/matching/graph.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/procedures/relaxation.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility::relaxed {

using algorithms::matching::graph::VertexPair;
using procedures::relaxation::DepartureMeasure;

/// The departure weights do not fit the exact weight range of the matching (plus or minus 2^100).
/// Callers report it as DUT_DEPARTURE_WEIGHT_OVERFLOW, or as their own weight overflow when their
/// weight source caused it.
struct WeightOverflow {
    std::string debug() const { return "WeightOverflow"; }
    bool operator==(const WeightOverflow&) const = default;
};

/// An admissible pair of the graph and what it departs from (all zeros when it keeps every
/// absolute criterion).
struct MeasuredPair {
    std::size_t u;
    std::size_t v;
    DepartureMeasure measure;
};

/// Caller-given base weights that choose among the matchings of least departure. `weight` is asked
/// once per pair, smaller vertex first. `largest` bounds them (a negative one counts as 0): only
/// weights within 0 and `largest` are sure never to outweigh a step of departure. A weight beyond
/// it is still added as given; the matching it wins is no answer when its departure is not the
/// least, and an edge weight it drives beyond the exact range is WeightOverflow.
struct WeightSource {
    std::function<__int128(std::size_t u, std::size_t v)> weight;
    __int128 largest = 0;
};

/// A complete matching of least departure.
struct LeastMatching {
    /// The vertex left out for the pairing-allocated bye, present exactly for an odd vertex count.
    std::optional<std::size_t> bye;
    /// Smaller vertex first, ascending.
    std::vector<VertexPair> pairs;
    /// The departure of the pairs and the bye: the graph's least departure.
    DepartureMeasure measure;

    bool operator==(const LeastMatching&) const = default;
};

class GraphRelaxation {
public:
    /// The weights of a graph of `vertex_count` players: `pairs` are its admissible pairs (each
    /// once, distinct vertices below the count), `byes` one entry per vertex (none: the vertex may
    /// not take the pairing-allocated bye). Computes the graph's least departure with one
    /// maximum-weight complete matching. WeightOverflow when a radix, a place value or their
    /// product leaves the signed 128-bit range or exceeds 2^100, or when the total a matching can
    /// reach in one count does not fit 64 bits.
    static Result<GraphRelaxation, WeightOverflow> make(std::size_t vertex_count, std::span<const MeasuredPair> pairs,
                                                        std::vector<std::optional<DepartureMeasure>> byes);

    /// Among the complete matchings over `pairs` (each given once) that leave out, for an odd
    /// vertex count, one vertex of `bye_vertices` admissible to the bye, one that reaches the
    /// graph's least departure. None when the graph has no complete matching, when the
    /// restriction has none, or when its least departure is larger than the graph's.
    Result<std::optional<LeastMatching>, WeightOverflow> least_matching(std::span<const VertexPair> pairs,
                                                                        std::span<const std::size_t> bye_vertices) const;
    /// As above; among the matchings of least departure, one of greatest total base weight. The
    /// base weights are scaled below the departure: with K = E·W + 1 (E the most pairs a matching
    /// has, W the largest base weight), a pair weighs its base weight minus K times its departure
    /// weight, so all base weights together never outweigh one step of departure. WeightOverflow
    /// when K, T·K + W or an edge's weight leaves the exact range.
    Result<std::optional<LeastMatching>, WeightOverflow> least_matching(std::span<const VertexPair> pairs,
                                                                        std::span<const std::size_t> bye_vertices,
                                                                        const WeightSource& source) const;

    std::size_t vertex_count() const { return byes_.size(); }
    /// The least departure of a complete matching of the whole graph; none when it has none.
    const std::optional<DepartureMeasure>& least() const { return least_; }
    /// The multipliers of the five counts, most significant first; the last is 1.
    const std::array<__int128, 5>& place_values() const { return place_values_; }
    /// The product of the five radices: every encoded measure of a matching is below it.
    __int128 range() const { return range_; }
    const std::vector<std::optional<DepartureMeasure>>& byes() const { return byes_; }
    /// The pairs whose measure is not all zeros, keyed smaller vertex first.
    const std::map<VertexPair, DepartureMeasure>& pair_measures() const { return pair_measures_; }
    /// The measure of a pair in either order; all zeros when it is not stored.
    DepartureMeasure measure_of(std::size_t u, std::size_t v) const;
    /// The measure as one integer: the sum of its counts times their place values.
    __int128 encode(const DepartureMeasure& measure) const;

    bool operator==(const GraphRelaxation&) const = default;

private:
    GraphRelaxation(std::vector<std::optional<DepartureMeasure>> byes, std::map<VertexPair, DepartureMeasure> pair_measures,
                    std::array<__int128, 5> place_values, __int128 range)
        : byes_(std::move(byes)),
          pair_measures_(std::move(pair_measures)),
          place_values_(place_values),
          range_(range) {}

    Result<std::optional<LeastMatching>, WeightOverflow> solve(std::span<const VertexPair> pairs,
                                                               std::span<const std::size_t> bye_vertices,
                                                               const WeightSource* source) const;

    std::vector<std::optional<DepartureMeasure>> byes_;
    std::map<VertexPair, DepartureMeasure> pair_measures_;
    std::array<__int128, 5> place_values_;
    __int128 range_;
    std::optional<DepartureMeasure> least_;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility::relaxed
