/*
 * Renders a matching error as text: debug() visits the variant that the error holds, and the
 * DebugForm overload for that case formats its fields. Doubled braces in the format strings print
 * as single ones, and a case without a matching overload would not compile.
 */
#include "quorvane_core/algorithms/matching/error.hpp"

#include <fmt/format.h>

namespace quorvane_core::algorithms::matching::error {
namespace {

struct DebugForm {
    std::string operator()(const VertexOutOfRange& e) const {
        return fmt::format("VertexOutOfRange {{ vertex: {}, vertex_count: {} }}", e.vertex, e.vertex_count);
    }
    std::string operator()(const SelfLoop& e) const {
        return fmt::format("SelfLoop {{ vertex: {} }}", e.vertex);
    }
    std::string operator()(const DuplicateEdge& e) const {
        return fmt::format("DuplicateEdge {{ u: {}, v: {} }}", e.u, e.v);
    }
    std::string operator()(const WeightOutOfRange& e) const {
        return fmt::format("WeightOutOfRange {{ u: {}, v: {}, weight: {} }}", e.u, e.v, e.weight);
    }
};

}  // namespace

std::string MatchingError::debug() const { return std::visit(DebugForm{}, which()); }

}  // namespace quorvane_core::algorithms::matching::error
