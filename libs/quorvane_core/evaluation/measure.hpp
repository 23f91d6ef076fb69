#pragma once

// A candidate's measure for one quality criterion: a truth value, a count, a points value, a
// vector of points values or a tuple of measures. Measures of one kind have a natural ascending
// order; whether smaller or greater is better is the comparator's business.

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/error.hpp"
#include "quorvane_core/evaluation/kind.hpp"

namespace quorvane_core::evaluation::measure {

using kind::MeasureKind;
using kind::VectorOrder;

/// Points values kept in the order of their mode.
class PointsVector {
public:
    /// Copies the values and orders them by the mode (AsGiven keeps them as given).
    static PointsVector make(VectorOrder order, std::span<const domain::points::Points> values);

    VectorOrder order() const { return order_; }
    const std::vector<domain::points::Points>& values() const { return values_; }
    bool operator==(const PointsVector&) const = default;

private:
    PointsVector(VectorOrder order, std::vector<domain::points::Points> values)
        : order_(order), values_(std::move(values)) {}

    VectorOrder order_;
    std::vector<domain::points::Points> values_;
};

class CriterionMeasure {
public:
    struct Boolean {
        bool value;
        bool operator==(const Boolean&) const = default;
    };
    struct Count {
        std::uint64_t value;
        bool operator==(const Count&) const = default;
    };
    struct Points {
        domain::points::Points value;
        bool operator==(const Points&) const = default;
    };
    struct Vector {
        PointsVector value;
        bool operator==(const Vector&) const = default;
    };
    struct Tuple {
        std::vector<CriterionMeasure> members;
        bool operator==(const Tuple&) const;
    };
    using Case = std::variant<Boolean, Count, Points, Vector, Tuple>;

    static CriterionMeasure boolean(bool value) { return CriterionMeasure(Boolean{value}); }
    static CriterionMeasure count(std::uint64_t value) { return CriterionMeasure(Count{value}); }
    static CriterionMeasure points(domain::points::Points value) { return CriterionMeasure(Points{value}); }
    static CriterionMeasure vector(PointsVector value) { return CriterionMeasure(Vector{std::move(value)}); }
    static CriterionMeasure tuple(std::vector<CriterionMeasure> members) {
        return CriterionMeasure(Tuple{std::move(members)});
    }

    const Case& which() const { return case_; }
    /// The kind, computed recursively through tuples.
    MeasureKind kind() const;

    /// The natural ascending order of two measures of the same kind; nothing when the kinds
    /// differ anywhere, also inside a tuple after an earlier member already differed.
    static std::optional<std::strong_ordering> cmp_same_kind(const CriterionMeasure& left,
                                                             const CriterionMeasure& right);
    /// As cmp_same_kind, with the two kinds as the error when they differ.
    static Result<std::strong_ordering, error::KindMismatch> try_cmp(const CriterionMeasure& left,
                                                                     const CriterionMeasure& right);

    // Equality compares kind and value.
    bool operator==(const CriterionMeasure& other) const { return case_ == other.case_; }
    /// "Count(3)", "Points(1/2)", "Vector(SortedDescending)[1, 1/2]", "Tuple[Count(1), Boolean(true)]".
    std::string debug() const;

private:
    // Built in place from one alternative: moving a whole variant here makes GCC 12 report a
    // spurious maybe-uninitialized on the tuple's vector.
    template <class C>
    explicit CriterionMeasure(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    Case case_;
};

}  // namespace quorvane_core::evaluation::measure
