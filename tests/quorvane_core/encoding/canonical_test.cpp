/*
 * Checks the canonical writer and the digest built on it against bytes spelled out by hand. Each
 * writer case passes a lambda to a helper that runs it on a fresh writer and hands back the bytes,
 * so no state carries over between expectations. Small value types with their own encode method
 * feed the set cases, where elements must come out in the order of their encoded bytes and not in
 * the order given. The digest cases then hash known input and compare the results as hex and as
 * numbers.
 */
#include "quorvane_core/encoding/canonical.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::encoding::canonical {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A self-delimiting test value: a role byte, as the chess colours encode.
struct Role {
    std::uint8_t code;
    void encode(CanonicalWriter& writer) const { writer.u8(code); }
};

// A value whose encoding can be a proper prefix of another's.
struct Blob {
    Bytes bytes;
    void encode(CanonicalWriter& writer) const {
        for (std::uint8_t b : bytes) writer.u8(b);
    }
};

Bytes written(auto&& fill) {
    CanonicalWriter writer;
    fill(writer);
    return std::move(writer).into_bytes();
}

TEST(CanonicalWriter, WritesFixedWidthBigEndian) {
    EXPECT_EQ(written([](auto& w) { w.i64(-1); }), Bytes(8, 0xff));
    // In two's complement -2 is all ones except the lowest bit, so the 0xfe must come last; a
    // little-endian writer would put it first.
    EXPECT_EQ(written([](auto& w) { w.i32(-2); }), (Bytes{0xff, 0xff, 0xff, 0xfe}));
    EXPECT_EQ(written([](auto& w) { w.u16(0x0102).u32(0x03040506); }), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(written([](auto& w) { w.length(3); }), written([](auto& w) { w.u64(3); }));
}

TEST(CanonicalWriter, EmptyTextBytesAndSetAreEightZeroBytes) {
    const std::vector<Role> none;
    EXPECT_EQ(written([](auto& w) { w.str(""); }), Bytes(8, 0));
    EXPECT_EQ(written([](auto& w) { w.bytes(Bytes{}); }), Bytes(8, 0));
    EXPECT_EQ(written([&](auto& w) { w.set(none); }), Bytes(8, 0));
}

TEST(CanonicalWriter, TextLengthCountsBytes) {
    // Each accented letter takes two bytes in UTF-8, so the length is 1 + 2 + 2 = 5 and the whole
    // encoding is 8 + 5 = 13 bytes.
    Bytes bytes = written([](auto& w) { w.str("a\xc3\xa9\xc3\xa9"); });  // three characters, five bytes
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(bytes[7], 5);
    EXPECT_EQ(written([](auto& w) { w.tag("x.y"); }), written([](auto& w) { w.str("x.y"); }));
}

TEST(CanonicalWriter, SetsSortElementEncodingsBytewise) {
    const std::vector<Role> black_white = {{1}, {0}};
    const std::vector<Role> white_black = {{0}, {1}};
    const Bytes roles = {0, 0, 0, 0, 0, 0, 0, 2, 0, 1};
    EXPECT_EQ(written([&](auto& w) { w.set(black_white); }), roles);
    EXPECT_EQ(written([&](auto& w) { w.set(white_black); }), roles);

    // {1, 2} is a prefix of {1, 2, 3} and sorts first. Elements get no length of their own, so
    // after the count the bytes simply run 1, 2, 1, 2, 3.
    const std::vector<Blob> prefix = {{{1, 2, 3}}, {{1, 2}}};
    EXPECT_EQ(written([&](auto& w) { w.set(prefix); }), (Bytes{0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 3}));

    // Equal elements are neither merged nor refused: the count stays 2 and both are written.
    const std::vector<Role> twice = {{7}, {7}};
    EXPECT_EQ(written([&](auto& w) { w.set(twice); }), (Bytes{0, 0, 0, 0, 0, 0, 0, 2, 7, 7}));

    const std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs = {{2, 1}, {1, 9}};
    Bytes encoded = written([&](auto& w) { w.set(pairs); });
    // Each pair is two 8-byte numbers, so two pairs add 32 bytes to the count. Index 15 is the low
    // byte of the first number and index 23 that of the second.
    ASSERT_EQ(encoded.size(), 8u + 32u);
    EXPECT_EQ(encoded[15], 1);  // (1, 9) first
    EXPECT_EQ(encoded[23], 9);
}

// A value holding a set, so a set of them nests one set inside another.
struct Group {
    std::uint8_t key;
    std::vector<Role> members;
    void encode(CanonicalWriter& writer) const { writer.u8(key).set(members); }
};

TEST(CanonicalWriter, NestedSetsSortInsideAndOut) {
    const std::vector<Group> groups = {{9, {{3}, {1}}}, {2, {}}, {5, {{4}}}};
    // The bytes 0xaa and 0xbb around the set show that sorting moves only the set's own bytes and
    // leaves what was written before and after in place.
    EXPECT_EQ(written([&](auto& w) { w.u8(0xaa).set(groups).u8(0xbb); }),
              (Bytes{0xaa, 0, 0, 0, 0, 0, 0, 0, 3,          // three groups
                     2, 0, 0, 0, 0, 0, 0, 0, 0,             // 2 with no member
                     5, 0, 0, 0, 0, 0, 0, 0, 1, 4,          // 5 with member 4
                     9, 0, 0, 0, 0, 0, 0, 0, 2, 1, 3,       // 9 with members 1 and 3, sorted
                     0xbb}));
}

TEST(CandidateDigest, PrefixesTheEncodingWithOne) {
    Role role{1};
    // The first byte is the prefix and the second is the role's code. Both are 1, so the
    // inequality below is what proves that the prefix is really hashed.
    Bytes prefixed = {0x01, 0x01};
    EXPECT_EQ(CandidateDigest::of(role), CandidateDigest::of_bytes(prefixed));
    EXPECT_NE(CandidateDigest::of(role), CandidateDigest::of_bytes(Bytes{0x01}));
}

TEST(CandidateDigest, IsSha256WrittenInLowerCaseHex) {
    EXPECT_EQ(CandidateDigest::of_bytes(Bytes{}).hex(),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(CandidateDigest::of_bytes(Bytes(abc.begin(), abc.end())).hex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CandidateDigest, OrdersAsBigEndianNumbers) {
    std::array<std::uint8_t, 32> low{}, high{};
    // The low value is 0x00 followed by 31 bytes of 0xff, the high one 0x01 followed by zeros. An
    // order that started from the last byte would reverse them.
    low.fill(0xff);
    low[0] = 0x00;
    high[0] = 0x01;
    EXPECT_LT(CandidateDigest(low), CandidateDigest(high));
}

}  // namespace
}  // namespace quorvane_core::encoding::canonical
