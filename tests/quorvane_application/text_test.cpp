#include "quorvane_application/text.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_application::text {
namespace {

TEST(Quoted, EscapesQuotesBackslashesAndControlCharacters) {
    struct Case {
        std::string_view given;
        std::string_view quoted;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"Grand \"M\" \\", "\"Grand \\\"M\\\" \\\\\""},
        {std::string_view("a\tb\r\n\0", 6), "\"a\\tb\\r\\n\\0\""},
        {"\x1b[1m\x7f", "\"\\u{1b}[1m\\u{7f}\""},
        // A C1 control character is escaped; other letters, in any script, are kept.
        {"\xc2\x85 Ødegaard Σ", "\"\\u{85} Ødegaard Σ\""},
        // Bytes that are not UTF-8: a lone continuation byte and a truncated sequence.
        {"a\x80z\xe2\x82", "\"a\\x80z\\xe2\\x82\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(quoted(c.given), c.quoted);
    }
}

TEST(WhiteSpace, TrimsAndSplitsAtUnicodeWhiteSpace) {
    // A no-break space (U+00A0), an ideographic space (U+3000) and a tab.
    EXPECT_EQ(trim_white_space("\xc2\xa0 gm\t\xe3\x80\x80"), "gm");
    EXPECT_EQ(trim_white_space(" \t "), "");
    // "é" ends in a byte that is no white space of its own.
    EXPECT_EQ(trim_white_space("  é  "), "é");
    EXPECT_EQ(split_white_space(" Anna\xc2\xa0 Maria\tvan Dijk "),
              (std::vector<std::string_view>{"Anna", "Maria", "van", "Dijk"}));
    EXPECT_TRUE(split_white_space("   ").empty());
    EXPECT_TRUE(contains_white_space("Club\xe3\x80\x80" "A"));
    EXPECT_TRUE(contains_white_space("a\vb"));
    // The lead byte of "é" (U+00E9) is 0xc3; neither of its bytes starts a white space character.
    EXPECT_FALSE(contains_white_space("Club/é:1"));
}

TEST(Characters, CountsCodePointsAndFindsControlsAndLetters) {
    EXPECT_EQ(characters(""), 0u);
    EXPECT_EQ(characters("Ødegaard Σ"), 10u);
    // A byte that is not UTF-8 counts as one.
    EXPECT_EQ(characters("a\x80z"), 3u);
    EXPECT_TRUE(contains_control("Name\tWith"));
    EXPECT_TRUE(contains_control("\xc2\x85"));  // U+0085, a C1 control
    EXPECT_FALSE(contains_control("Ødegaard \x85"));  // a lone byte is no character
    EXPECT_EQ(first_alphabetic("(J.) Anna"), "J");
    EXPECT_EQ(first_alphabetic(" 2 émile"), "é");
    EXPECT_EQ(first_alphabetic("12 -."), std::nullopt);
}

TEST(ThreeCapitals, ExactlyThreeAsciiCapitals) {
    EXPECT_TRUE(three_capitals("NED"));
    // "É" is two bytes: three bytes are not three capitals.
    for (std::string_view text : {"NEd", "NE", "NEDX", "", "N D", "Ã" "D"})
        EXPECT_FALSE(three_capitals(text)) << text;
}

TEST(Hex, WritesLowerCaseAndReadsOnlyWhatTheReaderAccepts) {
    const std::array<std::uint8_t, 3> bytes = {0x0a, 0xff, 0x00};
    EXPECT_EQ(to_hex(bytes), "0aff00");

    std::array<std::uint8_t, 3> read{};
    EXPECT_TRUE(from_hex("0aff00", read, HexLetters::LowerCase));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(from_hex("0AFF00", read, HexLetters::LowerCase));
    EXPECT_TRUE(from_hex("0AfF00", read, HexLetters::EitherCase));
    EXPECT_EQ(read, bytes);
    for (std::string_view wrong : {"0aff0", "0aff000", "0xff00", "0aff0g", " aff00"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(from_hex(wrong, read, HexLetters::EitherCase));
    }
}

}  // namespace
}  // namespace quorvane_application::text
