/*
 * Fixes how tournament and device identities are drawn, written as hexadecimal digits and, for
 * tournaments, read back. A FixedSource is loaded with answers before a draw and afterwards shows
 * the bounds it was asked for, so both the bytes and the requests can be compared. The system's
 * random source gives no predictable bytes, so its two draws are only compared with each other.
 */
#include "quorvane_application/document.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::document {
namespace {

using testing_support::FixedSource;

TEST(TournamentIdentity, DrawsSixteenBytesInOrder) {
    FixedSource counting;
    // Answer i becomes byte i, so sixteen different answers would show bytes swapped or skipped.
    for (std::uint64_t i = 0; i < 16; ++i) counting.answers.push_back(i);
    TournamentIdentity identity = TournamentIdentity::draw(counting);
    EXPECT_EQ(identity.to_hex(), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(fmt::format("{}", identity), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(counting.bounds, std::vector<std::uint64_t>(16, 256));

    // 255 is the largest answer under the bound 256; each byte then gives ff, 32 digits in all.
    FixedSource top(std::vector<std::uint64_t>(16, 255));
    EXPECT_EQ(TournamentIdentity::draw(top).to_hex(), std::string(32, 'f'));
}

TEST(TournamentIdentity, ASourceAnsweringOutsideItsBoundIsADefect) {
    // 256 is the first answer outside 0 … 255; cut down to one byte it would pass for 0.
    FixedSource broken(std::vector<std::uint64_t>(16, 256));
    EXPECT_THROW(TournamentIdentity::draw(broken), quorvane_core::Defect);
}

TEST(TournamentIdentity, IsReadOnlyInItsWrittenForm) {
    const std::string written = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    auto read = TournamentIdentity::from_hex(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->to_hex(), written);
    // The round trip alone would also hold if reading and writing both reversed the bytes; the
    // first byte settles the order.
    EXPECT_EQ(read->bytes()[0], 0x0f);

    std::string upper = written;
    upper[1] = 'F';
    // The texts with a prefix, a space or a sign still have 32 characters, so a check of the
    // length alone would let them in.
    const std::vector<std::string> wrong_texts = {upper,
                                                  written.substr(0, 31),
                                                  written + "0",
                                                  "",
                                                  "0x1e2d3c4b5a69788796a5b4c3d2e1f0",
                                                  " " + written.substr(1),
                                                  written.substr(0, 31) + " ",
                                                  "-f1e2d3c4b5a69788796a5b4c3d2e1f0"};
    for (const std::string& wrong : wrong_texts) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(TournamentIdentity::from_hex(wrong));
    }
    // Thirty-two bytes that hold a two-byte character are not thirty-two digits.
    EXPECT_FALSE(TournamentIdentity::from_hex("é" + written.substr(2)));
}

TEST(DeviceIdentity, IsWrittenAsItsBytes) {
    // The zero bytes and the final 01 need their leading zeros, or the text would be shorter than
    // 32 digits.
    DeviceIdentity device{{0xab, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, "desk"};
    EXPECT_EQ(device.to_hex(), "ab000000000000000000000000000001");
    EXPECT_EQ(device.id_hex(), device.to_hex());
}

TEST(DeviceIdentity, DrawsSixteenBytesAndKeepsItsLabel) {
    FixedSource counting;
    for (std::uint64_t i = 0; i < 16; ++i) counting.answers.push_back(15 - i);
    DeviceIdentity device = DeviceIdentity::draw(counting, "Desktop");
    EXPECT_EQ(device.id_hex(), "0f0e0d0c0b0a09080706050403020100");
    EXPECT_EQ(device.label, "Desktop");
    EXPECT_EQ(counting.bounds, std::vector<std::uint64_t>(16, 256));

    // Each save draws anew from the operating system's random source.
    DeviceIdentity first = DeviceIdentity::draw_system("Desktop");
    DeviceIdentity second = DeviceIdentity::draw_system("Desktop");
    EXPECT_EQ(first.label, "Desktop");
    // Equal bytes by chance would need 128 random bits to agree.
    EXPECT_NE(first.bytes, second.bytes);
}

}  // namespace
}  // namespace quorvane_application::document
