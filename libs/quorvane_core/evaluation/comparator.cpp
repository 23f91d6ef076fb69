/*
 * Ranks two lists of measures criterion by criterion: the first criterion whose measures differ
 * decides, and later ones cannot overturn it. make keeps the criteria distinct, and compare
 * matches measures to entries by position, so both lists must follow the order of the entries.
 */
#include "quorvane_core/evaluation/comparator.hpp"

#include <fmt/format.h>

namespace quorvane_core::evaluation::comparator {

std::string Comparison::debug() const {
    if (auto d = decided())
        return fmt::format("Decided {{ {}, {} better }}", d->criterion.text(), d->left_is_better ? "left" : "right");
    return "Equal";
}

Result<LexicographicComparator, EvaluationError> LexicographicComparator::make(std::vector<ComparatorEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].criterion == entries[i].criterion)
                return fail(error::DuplicateCriterion{entries[i].criterion});
        }
    }
    return LexicographicComparator(std::move(entries));
}

Result<Comparison, EvaluationError> LexicographicComparator::compare(std::span<const CriterionMeasure> left,
                                                                     std::span<const CriterionMeasure> right) const {
    if (left.size() != entries_.size())
        return fail(error::MeasureCountMismatch{entries_.size(), left.size()});
    if (right.size() != entries_.size())
        return fail(error::MeasureCountMismatch{entries_.size(), right.size()});

    std::optional<Comparison> decided;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto order = CriterionMeasure::try_cmp(left[i], right[i]);
        if (!order.ok()) {
            auto mismatch = std::move(order).error();
            return fail(error::MeasureKindMismatch{entries_[i].criterion, std::move(mismatch.left),
                                                   std::move(mismatch.right)});
        }
        // No break after the decision: later measures are still compared, so a kind mismatch there
        // is reported even when the order is settled.
        if (decided || order.value() == 0) continue;
        // With 2 on the left and 5 on the right, left_is_less is true: the right wins if greater
        // is better, otherwise the left.
        bool left_is_less = order.value() < 0;
        // The smaller measure wins unless the criterion prefers the greater one.
        decided = Comparison::decided(entries_[i].criterion, left_is_less != entries_[i].greater_is_better);
    }
    // With no entries, two empty lists compare as equal.
    return decided ? *decided : Comparison::equal();
}

}  // namespace quorvane_core::evaluation::comparator
