#pragma once

// SipHash-1-3: the keyed 64-bit hash with one compression round per message block and three
// finalization rounds, as defined by Aumasson and Bernstein. The random source draws its values
// with it.

#include <cstdint>
#include <span>

namespace quorvane_application::random::siphash {

/// SipHash-1-3 of the message under the key (k0, k1); the 128-bit key is k0 then k1, each
/// little-endian.
std::uint64_t siphash_1_3(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> message);

}  // namespace quorvane_application::random::siphash
