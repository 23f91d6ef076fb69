#pragma once

// The kind of a criterion measure: which variant it is, the order mode of a points vector and,
// for a tuple, the kinds of its members. Only measures of one kind can be compared.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane_core::evaluation::kind {

/// How a points vector keeps its values. The mode is part of the kind: vectors of different
/// modes are not comparable.
enum class VectorOrder : std::uint8_t { SortedDescending, SortedAscending, AsGiven };

class MeasureKind {
public:
    enum class Tag : std::uint8_t { Boolean, Count, Points, Vector, Tuple };

    static MeasureKind boolean() { return MeasureKind(Tag::Boolean, {}, {}); }
    static MeasureKind count() { return MeasureKind(Tag::Count, {}, {}); }
    static MeasureKind points() { return MeasureKind(Tag::Points, {}, {}); }
    static MeasureKind vector(VectorOrder order) { return MeasureKind(Tag::Vector, order, {}); }
    static MeasureKind tuple(std::vector<MeasureKind> members) {
        return MeasureKind(Tag::Tuple, {}, std::move(members));
    }

    Tag tag() const { return tag_; }
    /// The order mode of a vector kind; SortedDescending for every other kind.
    VectorOrder order() const { return order_; }
    /// The member kinds of a tuple kind; empty for every other kind.
    const std::vector<MeasureKind>& members() const { return members_; }

    bool operator==(const MeasureKind&) const = default;
    /// "Count", "Vector(AsGiven)", "Tuple[Count, Boolean]".
    std::string debug() const;

private:
    MeasureKind(Tag tag, VectorOrder order, std::vector<MeasureKind> members)
        : tag_(tag), order_(order), members_(std::move(members)) {}

    Tag tag_;
    VectorOrder order_;
    std::vector<MeasureKind> members_;
};

}  // namespace quorvane_core::evaluation::kind
