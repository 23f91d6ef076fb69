/*
 * Checks the character layer under the TRF reader: decoding UTF-8, classing and trimming
 * characters, and addressing a line by column. What ties the parts together is that a stray byte
 * counts as one character, so decoding, counting and columns can agree on positions even in text
 * that is not UTF-8.
 */
#include "quorvane_trf/characters.hpp"

#include <string>

#include <gtest/gtest.h>

namespace quorvane_trf::characters {
namespace {

// A malformed sequence gives kReplacement with size 1, whatever length its first byte announces.
// In E2 28 A1 the 28 is thus still there to be read as "(" at the next step.
TEST(Decode, ReadsWellFormedSequencesAndTakesAnyOtherByteAlone) {
    const struct {
        const char* name;
        std::string bytes;
        char32_t value;
        std::uint32_t size;
    } cases[] = {
        {"Ascii", "A", U'A', 1},
        {"TwoBytes", "\u00fc", U'\u00fc', 2},
        {"ThreeBytes", "\uFEFF", U'\uFEFF', 3},
        {"FourBytes", "\U0001F600", U'\U0001F600', 4},
        {"LoneContinuation", "\x80", kReplacement, 1},
        {"OverlongSlash", "\xC0\xAF", kReplacement, 1},
        {"OverlongThreeBytes", "\xE0\x80\xAF", kReplacement, 1},
        {"Surrogate", "\xED\xA0\x80", kReplacement, 1},
        {"AboveUnicode", "\xF4\x90\x80\x80", kReplacement, 1},
        {"CutShort", "\xE2\x82", kReplacement, 1},
        {"BadContinuation", "\xE2\x28\xA1", kReplacement, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scalar scalar = decode(c.bytes, 0);
        EXPECT_EQ(scalar.value, c.value);
        EXPECT_EQ(scalar.size, c.size);
    }
}

// The classes overlap: tab and U+0085 are in both, while U+200B and U+FEFF are not white space.
TEST(Classes, WhiteSpaceIsUnicodeWhiteSpaceAndControlIsCc) {
    for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00a0', U'\u1680', U'\u2000', U'\u200a',
                       U'\u2028', U'\u2029', U'\u202f', U'\u205f', U'\u3000'})
        EXPECT_TRUE(is_white_space(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U'a', U'\0', U'\x1f', U'\u200b', U'\uFEFF', kReplacement})
        EXPECT_FALSE(is_white_space(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U'\0', U'\t', U'\x1f', U'\x7f', U'\u0085', U'\u009f'})
        EXPECT_TRUE(is_control(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U' ', U'~', U'\u00a0', U'\u2028', U'\uFEFF'})
        EXPECT_FALSE(is_control(c)) << static_cast<std::uint32_t>(c);
}

TEST(Trim, RemovesUnicodeWhiteSpaceAndCountsCharacters) {
    EXPECT_EQ(trim_end("ab \t\u3000\u00a0"), "ab");
    EXPECT_EQ(trim_end(" a b "), " a b");
    EXPECT_EQ(trim_end("\u2028"), "");
    // U+3000 takes three bytes but counts as one, so five bytes go and removed is 3.
    const Trimmed trimmed = trim_start("\u3000 \tx ");
    EXPECT_EQ(trimmed.text, "x ");
    EXPECT_EQ(trimmed.removed, 3u);
    EXPECT_EQ(count("M\u00fcller\U0001F600"), 7u);
    EXPECT_EQ(count("\xff\xfe"), 2u);
}

// Columns start at 1. A slice takes a first column and a length and is clipped at the line's end;
// one that starts past the end is empty.
TEST(Columns, IndexCharactersNotBytes) {
    Columns columns;
    columns.assign("\u00e4b\u20acd");
    EXPECT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns.at(3), U'\u20ac');
    EXPECT_EQ(columns.slice(2, 2), "b\u20ac");
    EXPECT_EQ(columns.slice(3, 10), "\u20acd");
    EXPECT_EQ(columns.slice(5, 2), "");
    EXPECT_EQ(columns.from(2), "b\u20acd");
    EXPECT_TRUE(columns.reaches(4));
    EXPECT_FALSE(columns.reaches(5));
    // A later ASCII line is indexed by its bytes again.
    columns.assign("abc");
    EXPECT_EQ(columns.slice(2, 5), "bc");
    EXPECT_EQ(columns.at(3), U'c');
}

}  // namespace
}  // namespace quorvane_trf::characters
