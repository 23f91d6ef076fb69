/*
 * Pins down the edges of three text helpers: format_points, parse_decimal and tokens. The first
 * two are table driven: each row carries an input and an optional result, and an empty optional
 * means the call must give none. Rows share no state, so their order is free and a new edge needs
 * just a new row. The tokens test compares whole lists, positions included.
 */
#include "quorvane_trf/text.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace quorvane_trf::text {
namespace {

struct Fraction {
    std::int64_t num;
    std::uint64_t den;
};

struct FormatCase {
    const char* name;
    Fraction value;
    std::optional<std::string> written;  // empty: none
};
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// The result fills exactly four characters, padded on the left, with at least one digit after the
// point: 1/1 gives " 1.0". Values that need more room give none instead of being rounded: 3/8 is
// 0.375, which takes five.
const FormatCase kFormats[] = {
    {"One", {1, 1}, " 1.0"},
    {"Half", {1, 2}, " 0.5"},
    {"ThreeQuarters", {3, 4}, "0.75"},
    {"TenAndAHalf", {21, 2}, "10.5"},
    {"MinusHalf", {-1, 2}, "-0.5"},
    {"MinusOne", {-1, 1}, "-1.0"},
    {"Ten", {10, 1}, "10.0"},
    {"Zero", {0, 1}, " 0.0"},
    {"Fifth", {1, 5}, " 0.2"},
    {"Twentieth", {1, 20}, "0.05"},
    {"HundredHasFiveCharacters", {100, 1}, std::nullopt},
    {"ThreeEighthsNeedsFiveCharacters", {3, 8}, std::nullopt},
    {"ThirdHasNoDecimalForm", {1, 3}, std::nullopt},
    {"MinusTenHasFiveCharacters", {-10, 1}, std::nullopt},
    {"ZeroDenominator", {1, 0}, std::nullopt},
    {"DenominatorBeyondAThousand", {1, 10000}, std::nullopt},
    {"WidestNumerator", {INT64_MAX, 1}, std::nullopt},
    {"MostNegativeNumerator", {INT64_MIN, 1000}, std::nullopt},
};
class FormatPoints : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatPoints, WritesFourCharactersOrNone) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(format_points(c.value.num, c.value.den), c.written);
}
// GoogleTest builds the test names from these row names, so they must be unique and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Edges, FormatPoints, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

struct DecimalCase {
    const char* name;
    const char* text;
    std::optional<Fraction> value;  // empty: not a decimal
};
void PrintTo(const DecimalCase& c, std::ostream* out) { *out << c.name; }

// The limit of nine counts the digits on both sides of the point, a leading zero included:
// ".000000001" has nine and is read, "0.000000001" has ten and is refused.
const DecimalCase kDecimals[] = {
    {"Half", "0.5", Fraction{1, 2}},
    {"NegativeWithoutWholePart", "-.25", Fraction{-1, 4}},
    {"PlusSignDropped", "+3", Fraction{3, 1}},
    {"EndsInPoint", "2.", Fraction{2, 1}},
    {"NegativeZero", "-0", Fraction{0, 1}},
    {"NineDigits", "123456789", Fraction{123456789, 1}},
    {"NineDigitsAfterThePoint", ".000000001", Fraction{1, 1000000000}},
    {"TenDigitsWithThePointFirst", "0.000000001", std::nullopt},
    {"TenDigits", "1234567890", std::nullopt},
    {"TwoPoints", "1.2.3", std::nullopt},
    {"Comma", "1,5", std::nullopt},
    {"Exponent", "1e2", std::nullopt},
    {"Empty", "", std::nullopt},
    {"LonePoint", ".", std::nullopt},
    {"LoneSign", "-", std::nullopt},
    {"TwoSigns", "+-1", std::nullopt},
    {"InnerBlank", "1 5", std::nullopt},
    {"NonAsciiDigit", "\u0661", std::nullopt},
};
class ParseDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimal, ReadsExactlyOrFails) {
    const DecimalCase& c = GetParam();
    const std::optional<Points> read = parse_decimal(c.text);
    if (!c.value) {
        // The message is evaluated when the expectation fails, which is when read holds a value,
        // so the dereference is valid.
        EXPECT_FALSE(read) << read->display();
        return;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Points::make(c.value->num, c.value->den).value());
}
INSTANTIATE_TEST_SUITE_P(Edges, ParseDecimal, ::testing::ValuesIn(kDecimals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tokens, SplitAtWhiteSpaceWithCharacterPositions) {
    EXPECT_EQ(tokens("  F 3  12 7"), (std::vector<Token>{{2, "F"}, {4, "3"}, {7, "12"}, {10, "7"}}));
    // Positions count characters: the two-byte letter and the ideographic space are one each.
    EXPECT_EQ(tokens("\u00e4\u3000b\tc "), (std::vector<Token>{{0, "\u00e4"}, {2, "b"}, {4, "c"}}));
    EXPECT_TRUE(tokens("").empty());
    // The no-break space separates tokens too, so a text of nothing but white space gives an empty
    // list.
    EXPECT_TRUE(tokens(" \t\u00a0").empty());
}

}  // namespace
}  // namespace quorvane_trf::text
