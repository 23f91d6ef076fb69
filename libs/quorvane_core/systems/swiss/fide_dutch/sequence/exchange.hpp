#pragma once

// The resident exchanges between S1 and S2 in the order of C.04.3 Art. 4.3.2: fewer players
// moved first; then the smaller difference D between the BSN sums moving from S2 and from S1;
// then, from the highest BSN leaving S1 downwards, the higher first; then, from the lowest BSN
// leaving S2 upwards, the lower first. Generated one at a time without listing all pairs of
// groups: for each size the walk runs D upwards through its integer range, takes the S1 groups
// that can still meet D in the order of the third key, and finds their S2 partners in the
// order of the fourth, every search pruned by the least and greatest sums still reachable.
//
// Both sides are handled as ascending values with prefix sums. S2's values are its BSNs. S1's
// are h - b for its BSNs b from the highest down, h being S1's highest BSN, so that S1's
// highest BSN has value 0 and the lexicographic order of index groups is the third key. For a
// group of k values of each side, D = (S2 group's sum) + (S1 group's sum) - k·h.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::exchange {

using candidates::bsn::Bsn;
using candidates::position::Exchange;

/// A group of value indices, strictly ascending.
using Group = std::vector<std::size_t>;

/// One side of an exchange: strictly ascending values with their prefix sums.
class Values {
public:
    explicit Values(std::vector<__int128> values);

    std::size_t size() const { return values_.size(); }
    const std::vector<__int128>& values() const { return values_; }
    /// prefix()[i] is the sum of the i lowest values.
    const std::vector<__int128>& prefix() const { return prefix_; }
    __int128 lowest_sum(std::size_t k) const { return prefix_[k]; }
    __int128 highest_sum(std::size_t k) const { return prefix_[size()] - prefix_[size() - k]; }
    __int128 sum(const Group& group) const;

    /// Extends `group`, whose values sum to `sum`, with indices from `next` on to k indices
    /// whose values sum to between `lower` and `upper`, both included. On success the group
    /// holds the lexicographically first such extension; on failure it is as it was.
    bool extend(Group& group, __int128 sum, std::size_t next, std::size_t k, __int128 lower, __int128 upper) const;

private:
    std::vector<__int128> values_;
    std::vector<__int128> prefix_;
};

/// The first group of k indices after `previous` in lexicographic order (the first of all when
/// none is given) whose values sum to between `lower` and `upper`, both included.
std::optional<Group> next_group(const Values& side, const Group* previous, std::size_t k, __int128 lower,
                                __int128 upper);

/// The exchange to yield next, by value indices.
struct Cursor {
    __int128 difference;
    Group s1_group;
    Group s2_group;
    std::size_t size;

    bool operator==(const Cursor&) const = default;
};

/// Every exchange of two subgroups, in rule order, never the empty one (no exchange comes
/// before all of them, and the caller puts it there).
class Exchanges {
public:
    /// Repeated BSNs are dropped on both sides.
    Exchanges(std::vector<Bsn> s1, std::vector<Bsn> s2);

    /// The next exchange; none once they are used up, and from then on.
    std::optional<Exchange> next();

    /// The first exchange of size k or more; of size k, with D at least `from` when given.
    std::optional<Cursor> first_after(std::size_t k, std::optional<__int128> from) const;
    /// The first exchange of size k and difference D whose S1 group comes after `previous`
    /// (any S1 group when none is given).
    std::optional<Cursor> first_with(std::size_t k, __int128 difference, const Group* previous) const;

private:
    std::size_t largest_size() const { return std::min(s1_side_.size(), s2_side_.size()); }
    /// The S2 sum that an S1 group needs to reach D.
    __int128 s2_target(std::size_t k, __int128 difference, const Group& s1_group) const;

    /// The BSNs of each side, ascending, without repeats.
    std::vector<Bsn> s1_;
    std::vector<Bsn> s2_;
    /// h: S1's highest BSN, 0 when S1 is empty.
    __int128 highest_;
    Values s1_side_;
    Values s2_side_;
    std::optional<Cursor> next_;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::exchange
