#pragma once

// Lexicographic comparison of two candidates by an ordered list of criteria: the first
// criterion whose measures differ decides, later criteria matter only on a tie.

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/error.hpp"
#include "quorvane_core/evaluation/measure.hpp"

namespace quorvane_core::evaluation::comparator {

using criterion::CriterionId;
using error::EvaluationError;
using measure::CriterionMeasure;

/// One criterion of a comparator with its direction: false when the smaller measure is better.
struct ComparatorEntry {
    CriterionId criterion;
    bool greater_is_better;
    bool operator==(const ComparatorEntry&) const = default;
};

/// The outcome of a comparison: equal, or decided by the first criterion whose measures differ.
class Comparison {
public:
    struct Equal {
        bool operator==(const Equal&) const = default;
    };
    struct Decided {
        CriterionId criterion;
        bool left_is_better;
        bool operator==(const Decided&) const = default;
    };
    using Case = std::variant<Equal, Decided>;

    static Comparison equal() { return Comparison(Equal{}); }
    static Comparison decided(CriterionId criterion, bool left_is_better) {
        return Comparison(Decided{criterion, left_is_better});
    }

    bool is_equal() const { return std::holds_alternative<Equal>(case_); }
    /// The deciding criterion and side; none when the comparison is equal.
    std::optional<Decided> decided() const {
        if (const auto* d = std::get_if<Decided>(&case_)) return *d;
        return std::nullopt;
    }
    const Case& which() const { return case_; }
    bool operator==(const Comparison&) const = default;
    /// "Equal" or "Decided { c6, left better }".
    std::string debug() const;

private:
    explicit Comparison(Case c) : case_(std::move(c)) {}
    Case case_;
};

class LexicographicComparator {
public:
    /// The comparator over the entries as given; DuplicateCriterion for the first repeated
    /// identifier. An empty list is accepted: it finds every pair of empty sides equal.
    static Result<LexicographicComparator, EvaluationError> make(std::vector<ComparatorEntry> entries);

    const std::vector<ComparatorEntry>& entries() const { return entries_; }

    /// Compares position i of each side under the i-th criterion. Every position's kinds are
    /// checked, also after a criterion has decided.
    Result<Comparison, EvaluationError> compare(std::span<const CriterionMeasure> left,
                                                std::span<const CriterionMeasure> right) const;

private:
    explicit LexicographicComparator(std::vector<ComparatorEntry> entries) : entries_(std::move(entries)) {}

    std::vector<ComparatorEntry> entries_;
};

}  // namespace quorvane_core::evaluation::comparator
