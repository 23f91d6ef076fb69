#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"

#include <algorithm>
#include <cstddef>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::position {

namespace {

bool has_repeat(const std::vector<Bsn>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

/// The exact sum of the BSNs. A list would need more than 2^63 entries to leave the range.
__int128 sum(const std::vector<Bsn>& bsns) {
    __int128 total = 0;
    for (Bsn bsn : bsns)
        if (__builtin_add_overflow(total, static_cast<__int128>(bsn), &total))
            throw Defect("the BSN sum of an exchange fits 128 bits");
    return total;
}

}  // namespace

Result<Exchange, DutchError> Exchange::make(std::vector<Bsn> from_s1, std::vector<Bsn> from_s2) {
    std::sort(from_s1.begin(), from_s1.end());
    std::sort(from_s2.begin(), from_s2.end());
    if (from_s1.size() != from_s2.size() || has_repeat(from_s1) || has_repeat(from_s2))
        return fail(error::NotInSequence{error::SequenceElement::Exchange});
    return Exchange(std::move(from_s1), std::move(from_s2));
}

std::strong_ordering Exchange::operator<=>(const Exchange& other) const {
    if (const auto by_size = from_s1_.size() <=> other.from_s1_.size(); by_size != 0) return by_size;

    // D = sum(from_s2) - sum(from_s1); comparing the cross sums avoids the subtraction.
    __int128 mine = 0;
    __int128 theirs = 0;
    if (__builtin_add_overflow(sum(from_s2_), sum(other.from_s1_), &mine) ||
        __builtin_add_overflow(sum(other.from_s2_), sum(from_s1_), &theirs))
        throw Defect("the BSN sums of two exchanges fit 128 bits");
    if (mine != theirs) return mine < theirs ? std::strong_ordering::less : std::strong_ordering::greater;

    // Equal sizes from here on. The higher BSN leaving S1 comes first, from the top down.
    for (std::size_t i = from_s1_.size(); i-- > 0;)
        if (from_s1_[i] != other.from_s1_[i])
            return from_s1_[i] > other.from_s1_[i] ? std::strong_ordering::less : std::strong_ordering::greater;
    // The lower BSN leaving S2 comes first, from the bottom up.
    for (std::size_t i = 0; i < from_s2_.size(); ++i)
        if (const auto order = from_s2_[i] <=> other.from_s2_[i]; order != 0) return order;
    return std::strong_ordering::equal;
}

Result<MdpSet, DutchError> MdpSet::make(std::vector<Bsn> bsns) {
    std::sort(bsns.begin(), bsns.end());
    if (has_repeat(bsns)) return fail(error::NotInSequence{error::SequenceElement::MdpSet});
    return MdpSet(std::move(bsns));
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::position
