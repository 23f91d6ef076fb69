#pragma once

// The one error of the matching component: malformed graphs, constraint pairs and eligible lists.
// It has no code and no message of its own. Every caller builds its graph from values it has
// already checked, so it reports this error as a defect of its own graph construction.

#include <cstddef>
#include <string>
#include <variant>

#include "quorvane_core/base/error_cases.hpp"

namespace quorvane_core::algorithms::matching::error {

/// A vertex index is not below the vertex count.
struct VertexOutOfRange {
    std::size_t vertex;
    std::size_t vertex_count;
    bool operator==(const VertexOutOfRange&) const = default;
};

/// An edge or a constraint pair joins a vertex to itself.
struct SelfLoop {
    std::size_t vertex;
    bool operator==(const SelfLoop&) const = default;
};

/// Two edges join the same pair of vertices; u < v.
struct DuplicateEdge {
    std::size_t u;
    std::size_t v;
    bool operator==(const DuplicateEdge&) const = default;
};

/// An edge weight lies outside -2^100 to 2^100; u < v.
struct WeightOutOfRange {
    std::size_t u;
    std::size_t v;
    __int128 weight;
    bool operator==(const WeightOutOfRange&) const = default;
};

// Its cases have no code, so the error has no code(), message() or arguments() either.
class MatchingError : public ErrorCases<VertexOutOfRange, SelfLoop, DuplicateEdge, WeightOutOfRange> {
public:
    using ErrorCases::ErrorCases;
    /// The variant and its fields, e.g. "DuplicateEdge { u: 2, v: 5 }".
    std::string debug() const;
};

}  // namespace quorvane_core::algorithms::matching::error
