#pragma once

// Exact counts of candidates. A bracket's sequence can be far longer than 64 bits can number
// (39!! candidates for 40 players), so counts are unsigned 128-bit integers, and a count that
// does not fit is marked as overflowed instead of wrapping: a wrong number of candidates would
// silently misplace every ordinal computed from it.

#include <cstdint>
#include <optional>

namespace quorvane_core::systems::swiss::fide_dutch::sequence::count {

using u128 = unsigned __int128;

/// An unsigned 128-bit count or the mark that it overflowed. Sums and products are exact; a sum
/// or product that does not fit, or that has an overflowed operand, is overflowed, except that
/// a product with an exact zero is zero.
class Count {
public:
    /// Zero.
    constexpr Count() : Count(0) {}
    constexpr Count(u128 value) : value_(value), overflowed_(false) {}
    static constexpr Count overflowed() { return Count(0, true); }

    /// The exact value; none when it overflowed.
    constexpr std::optional<u128> value() const { return overflowed_ ? std::nullopt : std::optional<u128>(value_); }
    constexpr bool is_overflowed() const { return overflowed_; }
    constexpr bool is_zero() const { return !overflowed_ && value_ == 0; }

    friend constexpr Count operator+(Count a, Count b) {
        u128 sum = 0;
        if (a.overflowed_ || b.overflowed_ || __builtin_add_overflow(a.value_, b.value_, &sum)) return overflowed();
        return sum;
    }
    friend constexpr Count operator*(Count a, Count b) {
        if (a.is_zero() || b.is_zero()) return 0;
        u128 product = 0;
        if (a.overflowed_ || b.overflowed_ || __builtin_mul_overflow(a.value_, b.value_, &product))
            return overflowed();
        return product;
    }
    constexpr Count& operator+=(Count other) { return *this = *this + other; }
    constexpr Count& operator*=(Count other) { return *this = *this * other; }

    constexpr bool operator==(const Count&) const = default;

private:
    constexpr Count(u128 value, bool overflowed) : value_(value), overflowed_(overflowed) {}

    u128 value_;
    bool overflowed_;
};

/// C(n, k): the ways to choose k of n; 0 when k > n. Overflowed only when the result itself does
/// not fit: each step divides before it multiplies, so no intermediate product exceeds it.
Count binomial(std::uint64_t n, std::uint64_t k);

/// a·(a - 1)·…·(a - b + 1), the ordered choices of b of a; 0 when a < b, 1 when b = 0.
Count falling_factorial(std::uint64_t a, std::uint64_t b);

/// (2p - 1)·(2p - 3)·…·1, the ways to pair off 2p players; 1 when p = 0.
Count pairings(std::uint64_t p);

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::count
