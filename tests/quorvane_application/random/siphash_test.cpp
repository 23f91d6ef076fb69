#include "quorvane_application/random/siphash.hpp"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_application::random::siphash {
namespace {

// Reference values of SipHash-1-3 with the key 00 01 02 ... 0f (k0 = 0x0706050403020100,
// k1 = 0x0f0e0d0c0b0a0908) over the messages 00, 00 01, 00 01 02 ... of the given length,
// computed from the algorithm's definition by an independent implementation that reproduces
// the published SipHash-2-4 values of the same key (0x726fdb47dd0e0e31 for the empty message,
// 0xa129ca6149be45e5 for 15 bytes). The lengths cover the empty message, a partial block, a
// whole block, a block and a tail, and several blocks.
TEST(SipHash13, MatchesReferenceValues) {
    struct Case {
        std::size_t length;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, 0xabac0158050fc4dc}, {1, 0xc9f49bf37d57ca93},  {7, 0xd3927d989bb11140},
        {8, 0x369095118d299a8e}, {15, 0xd320d86d2a519956}, {63, 0x9d199062b7bbb3a8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<std::uint8_t> message(c.length);
        for (std::size_t i = 0; i < c.length; ++i) message[i] = static_cast<std::uint8_t>(i);
        EXPECT_EQ(siphash_1_3(0x0706050403020100, 0x0f0e0d0c0b0a0908, message), c.hash);
    }
}

TEST(SipHash13, KeysAreReadAsTwoLittleEndianWords) {
    EXPECT_EQ(siphash_1_3(0, 0, {}), 0xd1fba762150c532c);
    EXPECT_EQ(siphash_1_3(UINT64_MAX, UINT64_MAX, {}), 0xa47c986ecb3f8f90);
}

}  // namespace
}  // namespace quorvane_application::random::siphash
