#include "quorvane_core/systems/swiss/fide_dutch/sequence/transposition.hpp"

#include <algorithm>
#include <numeric>

namespace quorvane_core::systems::swiss::fide_dutch::sequence::transposition {

Transpositions::Transpositions(std::vector<Bsn> s2, std::size_t n)
    : values_(candidates::bsn::ascending_distinct(std::move(s2))) {
    taken_.assign(values_.size(), 0);
    if (n > values_.size()) return;
    current_.emplace(n);
    std::iota(current_->begin(), current_->end(), std::size_t{0});
}

std::optional<std::vector<Bsn>> Transpositions::next() {
    if (!current_) return std::nullopt;
    std::vector<Bsn> transposition;
    transposition.reserve(current_->size());
    for (std::size_t index : *current_) transposition.push_back(values_[index]);
    advance();
    return transposition;
}

void Transpositions::advance() {
    std::vector<std::size_t>& indices = *current_;
    const std::size_t n = indices.size();
    for (std::size_t index : indices) taken_[index] = 1;

    // From the last place back: the first place whose index can grow to a free one keeps the
    // places before it, takes the smallest larger free index, and the places after it take the
    // smallest free indices in ascending order.
    for (std::size_t place = n; place-- > 0;) {
        taken_[indices[place]] = 0;
        std::size_t larger = indices[place] + 1;
        while (larger < values_.size() && taken_[larger]) ++larger;
        if (larger == values_.size()) continue;
        indices[place] = larger;
        taken_[larger] = 1;
        std::size_t free = 0;
        for (std::size_t later = place + 1; later < n; ++later) {
            while (taken_[free]) ++free;
            indices[later] = free;
            taken_[free] = 1;
        }
        for (std::size_t index : indices) taken_[index] = 0;
        return;
    }
    // Every place is at its largest: the last transposition was yielded. The flags are clear.
    current_.reset();
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::transposition
