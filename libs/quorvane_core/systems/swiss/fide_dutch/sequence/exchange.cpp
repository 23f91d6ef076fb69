#include "quorvane_core/systems/swiss/fide_dutch/sequence/exchange.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::exchange {

namespace {

}  // namespace

Values::Values(std::vector<__int128> values) : values_(std::move(values)) {
    prefix_.reserve(values_.size() + 1);
    prefix_.push_back(0);
    for (__int128 value : values_) prefix_.push_back(prefix_.back() + value);
}

__int128 Values::sum(const Group& group) const {
    __int128 total = 0;
    for (std::size_t index : group) total += values_[index];
    return total;
}

bool Values::extend(Group& group, __int128 sum, std::size_t next, std::size_t k, __int128 lower,
                    __int128 upper) const {
    if (group.size() > k) throw Defect("a partial group is no larger than its size");
    const std::size_t missing = k - group.size();
    if (missing == 0) return lower <= sum && sum <= upper;
    const std::size_t n = size();
    for (std::size_t x = next; x + missing <= n; ++x) {
        // The `missing` smallest values from x on overshoot: every later x overshoots more.
        if (sum + (prefix_[x + missing] - prefix_[x]) > upper) return false;
        // x with the largest values after it still falls short.
        if (sum + values_[x] + (prefix_[n] - prefix_[n - missing + 1]) < lower) continue;
        group.push_back(x);
        if (extend(group, sum + values_[x], x + 1, k, lower, upper)) return true;
        group.pop_back();
    }
    return false;
}

std::optional<Group> next_group(const Values& side, const Group* previous, std::size_t k, __int128 lower,
                                __int128 upper) {
    Group group;
    if (previous == nullptr) {
        if (side.extend(group, 0, 0, k, lower, upper)) return group;
        return std::nullopt;
    }
    // Keep the first c indices of the previous group and move its index at c up, from the last
    // place back: the first success is the next group in lexicographic order.
    for (std::size_t c = previous->size(); c-- > 0;) {
        group.assign(previous->begin(), previous->begin() + static_cast<std::ptrdiff_t>(c));
        if (side.extend(group, side.sum(group), (*previous)[c] + 1, k, lower, upper)) return group;
    }
    return std::nullopt;
}

namespace {

/// S1's values: h - b for its BSNs b from the highest down.
std::vector<__int128> s1_values(const std::vector<Bsn>& s1) {
    std::vector<__int128> values;
    values.reserve(s1.size());
    const __int128 highest = s1.empty() ? 0 : static_cast<__int128>(s1.back());  // h
    for (auto it = s1.rbegin(); it != s1.rend(); ++it) values.push_back(highest - static_cast<__int128>(*it));
    return values;
}

std::vector<__int128> s2_values(const std::vector<Bsn>& s2) { return {s2.begin(), s2.end()}; }

}  // namespace

Exchanges::Exchanges(std::vector<Bsn> s1, std::vector<Bsn> s2)
    : s1_(candidates::bsn::ascending_distinct(std::move(s1))),
      s2_(candidates::bsn::ascending_distinct(std::move(s2))),
      highest_(s1_.empty() ? 0 : static_cast<__int128>(s1_.back())),
      s1_side_(s1_values(s1_)),
      s2_side_(s2_values(s2_)),
      next_(first_after(1, std::nullopt)) {}

__int128 Exchanges::s2_target(std::size_t k, __int128 difference, const Group& s1_group) const {
    return difference + static_cast<__int128>(k) * highest_ - s1_side_.sum(s1_group);
}

std::optional<Cursor> Exchanges::first_after(std::size_t k, std::optional<__int128> from) const {
    for (std::size_t size = std::max<std::size_t>(k, 1); size <= largest_size(); ++size) {
        const __int128 moved = static_cast<__int128>(size) * highest_;
        const __int128 least = s2_side_.lowest_sum(size) + s1_side_.lowest_sum(size) - moved;
        const __int128 greatest = s2_side_.highest_sum(size) + s1_side_.highest_sum(size) - moved;
        const __int128 start = size == k && from ? std::max(*from, least) : least;
        for (__int128 difference = start; difference <= greatest; ++difference)
            if (auto cursor = first_with(size, difference, nullptr)) return cursor;
    }
    return std::nullopt;
}

std::optional<Cursor> Exchanges::first_with(std::size_t k, __int128 difference, const Group* previous) const {
    // Only an S1 group whose sum lets some k values of S2 make up D can have a partner.
    const __int128 moved = static_cast<__int128>(k) * highest_;
    const __int128 lower = moved + difference - s2_side_.highest_sum(k);
    const __int128 upper = moved + difference - s2_side_.lowest_sum(k);
    std::optional<Group> s1_group = next_group(s1_side_, previous, k, lower, upper);
    while (s1_group) {
        const __int128 target = s2_target(k, difference, *s1_group);
        if (auto s2_group = next_group(s2_side_, nullptr, k, target, target))
            return Cursor{difference, std::move(*s1_group), std::move(*s2_group), k};
        s1_group = next_group(s1_side_, &*s1_group, k, lower, upper);
    }
    return std::nullopt;
}

std::optional<Exchange> Exchanges::next() {
    if (!next_) return std::nullopt;
    Cursor cursor = std::move(*next_);
    next_.reset();

    std::vector<Bsn> from_s1;
    std::vector<Bsn> from_s2;
    for (std::size_t index : cursor.s1_group) from_s1.push_back(s1_[s1_.size() - 1 - index]);
    for (std::size_t index : cursor.s2_group) from_s2.push_back(s2_[index]);
    auto exchange = Exchange::make(std::move(from_s1), std::move(from_s2));
    if (!exchange.ok()) throw Defect("equally sized groups of distinct BSNs");

    // The successor: another S2 group for the same S1 group and D; else a later S1 group with
    // the same D; else the next D of the size, or a larger size.
    const __int128 target = s2_target(cursor.size, cursor.difference, cursor.s1_group);
    if (auto s2_group = next_group(s2_side_, &cursor.s2_group, cursor.size, target, target))
        next_ = Cursor{cursor.difference, std::move(cursor.s1_group), std::move(*s2_group), cursor.size};
    else if (auto same_difference = first_with(cursor.size, cursor.difference, &cursor.s1_group))
        next_ = std::move(same_difference);
    else
        next_ = first_after(cursor.size, cursor.difference + 1);
    return std::move(exchange).value();
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::exchange
