/*
 * Builds the text form of a measure kind by switching on its tag. A vector kind adds its order
 * mode, and a tuple recurses into its member kinds, so the text shows every difference that makes
 * two kinds unequal.
 */
#include "quorvane_core/evaluation/kind.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::evaluation::kind {

namespace {

std::string_view order_name(VectorOrder order) {
    switch (order) {
        case VectorOrder::SortedDescending: return "SortedDescending";
        case VectorOrder::SortedAscending: return "SortedAscending";
        case VectorOrder::AsGiven: return "AsGiven";
    }
    unreachable("a case of the switch on order");
}

}  // namespace

std::string MeasureKind::debug() const {
    switch (tag_) {
        case Tag::Boolean: return "Boolean";
        case Tag::Count: return "Count";
        case Tag::Points: return "Points";
        case Tag::Vector: return fmt::format("Vector({})", order_name(order_));
        case Tag::Tuple: {
            // A tuple without members gives "Tuple[]"; a nested one keeps its own brackets, as in
            // "Tuple[Count, Tuple[Points]]".
            std::string text = "Tuple[";
            for (std::size_t i = 0; i < members_.size(); ++i) {
                if (i > 0) text += ", ";
                text += members_[i].debug();
            }
            return text + "]";
        }
    }
    unreachable("a case of the switch on tag_");
}

}  // namespace quorvane_core::evaluation::kind
