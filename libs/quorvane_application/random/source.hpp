#pragma once

// The one random source of the service. Three things in a tournament are decided by chance: the
// initial colour drawn by lot before the first round (C.04.3 Art. 5.1), the order of players
// still tied after the tie-breaks when the arbiter lets the system draw lots, and the random
// identity of a tournament. Operations that draw take the source as an argument, so that a test
// can give them one with fixed answers.

#include <concepts>
#include <cstdint>
#include <string_view>

namespace quorvane_application::random::source {

/// The random method recorded with every event drawn by the service.
inline constexpr std::string_view kSystemRandomMethod = "app:system_random";

class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// A whole number from 0 to bound - 1, every value equally likely, independent of earlier
    /// draws; a bound of 0 counts as 1. Callers treat an answer outside that range as a fault of
    /// the source.
    virtual std::uint64_t pick(std::uint64_t bound) = 0;
};

/// A uniform number below the bound from uniform 64-bit draws: draws at or above the largest
/// multiple of the bound that fits are drawn again, so every remainder is equally likely.
template <class Draw>
    requires std::invocable<Draw&> && std::same_as<std::invoke_result_t<Draw&>, std::uint64_t>
std::uint64_t uniform_below(std::uint64_t bound, Draw&& draw) {
    if (bound == 0) bound = 1;
    const std::uint64_t threshold = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t value = draw();
    while (value >= threshold) value = draw();
    return value % bound;
}

/// 64-bit values from SipHash-1-3 of the empty message, the first key word increased by one
/// (wrapping) after every draw, so each draw uses a fresh key.
class SipHashStream {
public:
    SipHashStream(std::uint64_t k0, std::uint64_t k1) : k0_(k0), k1_(k1) {}
    std::uint64_t next();

private:
    std::uint64_t k0_;
    std::uint64_t k1_;
};

/// The random source of the running application. It holds nothing of its own: every pick draws
/// from the calling thread's SipHash stream, keyed from the operating system's random source
/// (getrandom) at the thread's first draw and kept for the thread's life, never from the clock.
/// Sources made one after another, or copies, therefore continue one stream and never repeat each
/// other's draws; threads never share a stream, so no draw needs a lock.
class SystemRandom final : public RandomSource {
public:
    std::uint64_t pick(std::uint64_t bound) override;
};

}  // namespace quorvane_application::random::source
