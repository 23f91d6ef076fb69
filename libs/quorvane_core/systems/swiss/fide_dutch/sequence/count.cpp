#include "quorvane_core/systems/swiss/fide_dutch/sequence/count.hpp"

#include <algorithm>

namespace quorvane_core::systems::swiss::fide_dutch::sequence::count {

namespace {

u128 gcd(u128 a, u128 b) {
    while (b != 0) {
        const u128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

}  // namespace

Count binomial(std::uint64_t n, std::uint64_t k) {
    if (k > n) return 0;
    k = std::min(k, n - k);
    // C(n, i + 1) = C(n, i)·(n - i)/(i + 1). With g = gcd(C(n, i), i + 1), (i + 1)/g divides
    // n - i, so dividing first keeps every step exact and no larger than C(n, i + 1). The steps
    // grow up to k <= n/2, so the first that overflows means the result does (and the loop ends
    // within 128 steps however large n is).
    u128 value = 1;
    for (std::uint64_t i = 0; i < k; ++i) {
        const u128 divisor = static_cast<u128>(i) + 1;
        const u128 g = gcd(value, divisor);
        const u128 factor = (static_cast<u128>(n) - i) / (divisor / g);
        if (__builtin_mul_overflow(value / g, factor, &value)) return Count::overflowed();
    }
    return value;
}

Count falling_factorial(std::uint64_t a, std::uint64_t b) {
    if (a < b) return 0;
    // Every factor is at least 1 and the product at least b!, so an overflow comes within 35
    // steps and ends the loop.
    u128 value = 1;
    for (std::uint64_t i = 0; i < b; ++i)
        if (__builtin_mul_overflow(value, static_cast<u128>(a - i), &value)) return Count::overflowed();
    return value;
}

Count pairings(std::uint64_t p) {
    u128 value = 1;
    for (std::uint64_t i = 1; i <= p; ++i)
        if (__builtin_mul_overflow(value, 2 * static_cast<u128>(i) - 1, &value)) return Count::overflowed();
    return value;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::count
