/*
 * Orders, classifies and prints criterion measures. Both public comparisons go through one
 * recursive helper that yields an ordering, or nothing when the kinds differ at any depth. Vectors
 * are put in the order of their mode once, when they are made, so comparing them is a plain walk
 * from the front. No step here knows whether smaller or greater is better; the results are in
 * ascending order.
 */
#include "quorvane_core/evaluation/measure.hpp"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

namespace quorvane_core::evaluation::measure {

namespace {

using domain::points::Points;

// The three-way result of comparing one pair, or none for different kinds.
using Ordering = std::optional<std::strong_ordering>;

// Compares position by position, then by length: [1, 1/2] against [1, 1/2, 0] ties on two
// positions and is less because 2 < 3.
Ordering compare_vectors(const PointsVector& left, const PointsVector& right) {
    // The mode is checked before any value, so even two empty vectors of different modes are
    // incomparable.
    if (left.order() != right.order()) return std::nullopt;
    const auto& a = left.values();
    const auto& b = right.values();
    std::size_t shared = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < shared; ++i) {
        // Points compare exactly by cross-multiplying in 128 bits.
        if (auto order = a[i] <=> b[i]; order != 0) return order;
    }
    // On a common prefix the shorter vector is the smaller, even when the rest is zero.
    return a.size() <=> b.size();
}

// Declared ahead because tuples compare their members through it, and it hands tuples back to
// compare_tuples.
Ordering compare(const CriterionMeasure& left, const CriterionMeasure& right);

Ordering compare_tuples(const CriterionMeasure::Tuple& left, const CriterionMeasure::Tuple& right) {
    // Tuples of different lengths have different kinds, so this is a mismatch, not a
    // shorter-is-smaller case as with vectors.
    if (left.members.size() != right.members.size()) return std::nullopt;
    std::strong_ordering decided = std::strong_ordering::equal;
    for (std::size_t i = 0; i < left.members.size(); ++i) {
        // Every member pair is compared, so a kind mismatch after the deciding member still
        // makes the tuples incomparable.
        Ordering order = compare(left.members[i], right.members[i]);
        if (!order) return std::nullopt;
        // Only the first unequal member sets the result: counts (1, 5) against (2, 3) give less at
        // the first member, and the greater at the second leaves it unchanged.
        if (decided == 0) decided = *order;
    }
    return decided;
}

Ordering compare(const CriterionMeasure& left, const CriterionMeasure& right) {
    using M = CriterionMeasure;
    const auto& a = left.which();
    const auto& b = right.which();
    // Equal indices guarantee that each std::get on b below finds the alternative held by a.
    if (a.index() != b.index()) return std::nullopt;
    // For truth values false is less than true.
    if (const auto* x = std::get_if<M::Boolean>(&a)) return x->value <=> std::get<M::Boolean>(b).value;
    if (const auto* x = std::get_if<M::Count>(&a)) return x->value <=> std::get<M::Count>(b).value;
    if (const auto* x = std::get_if<M::Points>(&a)) return x->value <=> std::get<M::Points>(b).value;
    if (const auto* x = std::get_if<M::Vector>(&a)) return compare_vectors(x->value, std::get<M::Vector>(b).value);
    // Reached by elimination, so a new alternative of the variant needs its own branch above;
    // otherwise std::get would throw here.
    return compare_tuples(std::get<M::Tuple>(a), std::get<M::Tuple>(b));
}

}  // namespace

// Sorting here lets comparison and equality work by position: 1/2, 1 and 1, 1/2 become the same
// vector under either sorted mode but stay different under AsGiven.
PointsVector PointsVector::make(VectorOrder order, std::span<const Points> values) {
    std::vector<Points> kept(values.begin(), values.end());
    // Equal points values are identical, so the sorts need not be stable.
    switch (order) {
        case VectorOrder::SortedDescending: std::sort(kept.begin(), kept.end(), std::greater<>()); break;
        case VectorOrder::SortedAscending: std::sort(kept.begin(), kept.end()); break;
        case VectorOrder::AsGiven: break;
    }
    return PointsVector(order, std::move(kept));
}

// Defined outside the class because comparing the members needs the complete CriterionMeasure,
// whose own equality leads back here for nested tuples.
bool CriterionMeasure::Tuple::operator==(const Tuple& other) const { return members == other.members; }

// Must agree with compare: two measures have equal kinds exactly when compare returns an ordering.
// A difference compared there has to show in the kind as well, or a mismatch would report two
// identical kinds.
MeasureKind CriterionMeasure::kind() const {
    struct Kind {
        MeasureKind operator()(const Boolean&) const { return MeasureKind::boolean(); }
        MeasureKind operator()(const Count&) const { return MeasureKind::count(); }
        MeasureKind operator()(const Points&) const { return MeasureKind::points(); }
        MeasureKind operator()(const Vector& v) const { return MeasureKind::vector(v.value.order()); }
        MeasureKind operator()(const Tuple& t) const {
            std::vector<MeasureKind> members;
            members.reserve(t.members.size());
            for (const auto& member : t.members) members.push_back(member.kind());
            return MeasureKind::tuple(std::move(members));
        }
    };
    return std::visit(Kind{}, case_);
}

std::optional<std::strong_ordering> CriterionMeasure::cmp_same_kind(const CriterionMeasure& left,
                                                                    const CriterionMeasure& right) {
    return compare(left, right);
}

Result<std::strong_ordering, error::KindMismatch> CriterionMeasure::try_cmp(const CriterionMeasure& left,
                                                                            const CriterionMeasure& right) {
    // The condition tests whether an ordering exists, so equal measures succeed too. The kinds,
    // which allocate for tuples, are built only on failure.
    if (auto order = compare(left, right)) return *order;
    return fail(error::KindMismatch{left.kind(), right.kind()});
}

std::string CriterionMeasure::debug() const {
    struct Describe {
        std::string operator()(const Boolean& b) const { return fmt::format("Boolean({})", b.value); }
        std::string operator()(const Count& c) const { return fmt::format("Count({})", c.value); }
        std::string operator()(const Points& p) const { return fmt::format("Points({})", p.value); }
        std::string operator()(const Vector& v) const {
            // The kind's own form, "Vector(AsGiven)", then the values.
            std::string text = MeasureKind::vector(v.value.order()).debug() + "[";
            for (std::size_t i = 0; i < v.value.values().size(); ++i)
                text += fmt::format("{}{}", i > 0 ? ", " : "", v.value.values()[i]);
            return text + "]";
        }
        std::string operator()(const Tuple& t) const {
            std::string text = "Tuple[";
            for (std::size_t i = 0; i < t.members.size(); ++i)
                text += fmt::format("{}{}", i > 0 ? ", " : "", t.members[i].debug());
            return text + "]";
        }
    };
    return std::visit(Describe{}, case_);
}

}  // namespace quorvane_core::evaluation::measure
