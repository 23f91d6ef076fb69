/*
 * Turns an evaluation error into one line of text by visiting the case it holds, with one overload
 * per case. A case added to the error's list without an overload here does not compile.
 */
#include "quorvane_core/evaluation/error.hpp"

#include <fmt/format.h>

namespace quorvane_core::evaluation::error {

std::string EvaluationError::debug() const {
    struct Describe {
        std::string operator()(const EmptyCriterionId&) const { return "EmptyCriterionId"; }
        std::string operator()(const DuplicateCriterion& e) const {
            return fmt::format("DuplicateCriterion {{ {} }}", e.criterion.text());
        }
        std::string operator()(const MeasureCountMismatch& e) const {
            return fmt::format("MeasureCountMismatch {{ expected: {}, actual: {} }}", e.expected, e.actual);
        }
        std::string operator()(const MeasureKindMismatch& e) const {
            // A count met by an as-given vector under c6 reads "MeasureKindMismatch { c6: Count
            // against Vector(AsGiven) }".
            return fmt::format("MeasureKindMismatch {{ {}: {} against {} }}", e.criterion.text(),
                               e.left.debug(), e.right.debug());
        }
    };
    return std::visit(Describe{}, which());
}

}  // namespace quorvane_core::evaluation::error
