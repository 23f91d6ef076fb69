/*
 * Exercises the JSON parser through `parse`, which takes a whole text, and `parse_value`, which
 * tolerates something after the value. Refusals are checked by description and position, accepted
 * texts through the `Value` at the root of the result. Most cases sit in tables, and
 * `SCOPED_TRACE` names the row that failed. Together the tests fix the nesting limit, the split
 * between integers and fractions, number output, string decoding, and the treatment of repeated
 * keys.
 */
#include "quorvane_json/syntax/parse.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace json_parse_test {

using namespace quorvane_json::syntax;

struct RefusedText {
    const char* why;
    // A `std::string` so that a row can compute its text, as the one with 400 digits does.
    std::string text;
    const char* description;
    std::uint64_t line;
    std::uint64_t column;
};

// Each row is a text the strict parser must refuse, with where it stops.
const RefusedText kRefusedTexts[] = {
    {"empty text", "", "EOF while parsing a value", 1, 1},
    {"white space only", " \n ", "EOF while parsing a value", 2, 2},
    {"byte-order mark", "\xEF\xBB\xBF{}", "expected value", 1, 1},
    {"no-break space before the value", "\xC2\xA0{}", "expected value", 1, 1},
    {"comma before a closing brace", "{\"a\":1,}", "trailing comma", 1, 8},
    {"comma before a closing bracket", "[1,]", "trailing comma", 1, 4},
    {"missing colon", "{\"a\" 1}", "expected `:`", 1, 6},
    {"number as key", "{1:2}", "key must be a string", 1, 2},
    {"missing comma in array", "[1 2]", "expected `,` or `]`", 1, 4},
    {"missing comma in object", "{\"a\":1 \"b\":2}", "expected `,` or `}`", 1, 8},
    {"leading zero", "01", "invalid number", 1, 2},
    {"lone minus", "-", "EOF while parsing a value", 1, 2},
    {"plus sign", "+1", "expected value", 1, 1},
    {"fraction without digits", "1.e3", "invalid number", 1, 3},
    {"exponent without digits", "[1e]", "invalid number", 1, 4},
    {"number beyond a double", "1e400", "number out of range", 1, 1},
    {"negative number beyond a double", "[-1e400]", "number out of range", 1, 2},
    {"integer of 400 digits", std::string(400, '9'), "number out of range", 1, 1},
    {"cut literal", "tru", "EOF while parsing a value", 1, 4},
    {"wrong literal", "nul1", "expected value", 1, 4},
    {"NaN", "NaN", "expected value", 1, 1},
    {"control character in a string", "\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string", 1, 3},
    {"unknown escape", "\"\\x\"", "invalid escape", 1, 3},
    {"short hexadecimal escape", "\"\\u12G4\"", "invalid escape", 1, 6},
    {"unpaired leading surrogate", "\"\\ud800\"", "lone leading surrogate in hex escape", 1, 2},
    {"leading surrogate before a letter", "\"\\ud800\\u0041\"", "lone leading surrogate in hex escape", 1, 2},
    {"unpaired trailing surrogate", "\"\\udc00\"", "lone trailing surrogate in hex escape", 1, 2},
    {"overlong slash", "\"\xC0\xAF\"", "invalid UTF-8", 1, 2},
    {"overlong three bytes", "\"\xE0\x80\xAF\"", "invalid UTF-8", 1, 2},
    {"encoded surrogate", "\"\xED\xA0\x80\"", "invalid UTF-8", 1, 2},
    {"beyond U+10FFFF", "\"\xF4\x90\x80\x80\"", "invalid UTF-8", 1, 2},
    {"stray continuation byte", "\"a\x80\"", "invalid UTF-8", 1, 3},
    {"sequence cut by the quote", "\"\xC3\"", "invalid UTF-8", 1, 2},
    {"unterminated string", "\"abc", "EOF while parsing a string", 1, 5},
    {"unterminated array", "[1", "EOF while parsing a list", 1, 3},
    {"unterminated object", "{\"a\":1", "EOF while parsing an object", 1, 7},
    {"error on a later line", "[\n  1,\n  x]", "expected value", 3, 3},
    {"columns count characters, not bytes", "[\"\xC3\xA9\xE2\x82\xAC\", x]", "expected value", 1, 8},
    {"line feed inside a CR LF pair starts the line", "[1,\r\n x]", "expected value", 2, 2},
    {"trailing value", "{} {}", "trailing characters", 1, 4},
    {"trailing comma after the value", "1,", "trailing characters", 1, 2},
};

TEST(StrictParser, RefusesWithPosition) {
    for (const RefusedText& row : kRefusedTexts) {
        SCOPED_TRACE(row.why);
        auto parsed = parse(row.text);
        // Must come before `error()` is read. A failed `ASSERT` leaves the whole test, so later
        // rows would not run, whereas the two `EXPECT` checks let the loop continue.
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().description, row.description);
        EXPECT_EQ(parsed.error().position, (Position{row.line, row.column}));
    }
}

TEST(StrictParser, NestsAtMost127Levels) {
    const std::string deepest = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(parse(deepest).ok());
    // Nests 126 objects around one array, 127 levels in all, to show that objects and arrays draw
    // on the same limit.
    const std::string deepest_objects = [] {
        std::string text;
        for (int i = 0; i < 126; ++i) text += "{\"a\":";
        text += "[]";
        for (int i = 0; i < 126; ++i) text += "}";
        return text;
    }();
    EXPECT_TRUE(parse(deepest_objects).ok());

    // One level more than the limit. The error is placed at the bracket that opens level 128,
    // which on a single line is column 128.
    auto too_deep = parse(std::string(128, '[') + std::string(128, ']'));
    ASSERT_FALSE(too_deep.ok());
    EXPECT_EQ(too_deep.error().description, "recursion limit exceeded");
    EXPECT_EQ(too_deep.error().position, (Position{1, 128}));

    // A very deep text is refused at the limit, without recursing through it.
    EXPECT_FALSE(parse(std::string(1'000'000, '[')).ok());
}

struct NumberCase {
    const char* text;
    Kind kind;
    // Empty when the value doesn't fit an unsigned 64-bit integer, which includes negative
    // numbers. 18446744073709551615 is the largest that fits.
    std::optional<std::uint64_t> as_unsigned;
    // Empty when the value doesn't fit a signed 64-bit integer: 9223372036854775808 is one too
    // large, while the same digits with a minus are exactly `INT64_MIN`.
    std::optional<std::int64_t> as_signed;
};

// The way a number is written decides its kind, not its value: `2.0` and `1e2` are whole but count
// as `Float`. An integer too large for either accessor is still accepted and keeps its digits as
// text.
TEST(StrictParser, KeepsIntegersApartFromFractions) {
    const NumberCase cases[] = {
        {"0", Kind::Integer, 0, 0},
        {"-0", Kind::Integer, 0, 0},
        {"18446744073709551615", Kind::Integer, 18446744073709551615ull, std::nullopt},
        {"9223372036854775808", Kind::Integer, 9223372036854775808ull, std::nullopt},
        {"-9223372036854775808", Kind::Integer, std::nullopt, INT64_MIN},
        {"-1", Kind::Integer, std::nullopt, -1},
        // Beyond 64 bits: still integers, named exactly by a refusal.
        {"18446744073709551616", Kind::Integer, std::nullopt, std::nullopt},
        {"-9223372036854775809", Kind::Integer, std::nullopt, std::nullopt},
        {"123456789012345678901234567890", Kind::Integer, std::nullopt, std::nullopt},
        {"2.0", Kind::Float, std::nullopt, std::nullopt},
        {"1e2", Kind::Float, std::nullopt, std::nullopt},
        {"1e-400", Kind::Float, std::nullopt, std::nullopt},
    };
    for (const NumberCase& row : cases) {
        SCOPED_TRACE(row.text);
        auto parsed = parse(row.text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().description;
        const Value value = parsed.value().root();
        ASSERT_EQ(value.kind(), row.kind);
        // The remaining checks concern integers, so rows of kind `Float` stop once their kind has
        // been confirmed.
        if (row.kind != Kind::Integer) continue;
        EXPECT_EQ(value.as_unsigned(), row.as_unsigned);
        EXPECT_EQ(value.as_signed(), row.as_signed);
        // The text comes back as written except for `-0`, which is given as `0` to agree with the
        // value 0 that both accessors return.
        EXPECT_EQ(value.integer_text(), std::string(row.text) == "-0" ? "0" : row.text);
    }
    // Too small a number is rounded to zero and accepted, unlike `1e400`, which is refused as out
    // of range.
    EXPECT_EQ(parse("1e-400").value().root().number(), 0.0);
    // The sign can still be asked for when the integer fits neither 64-bit accessor.
    EXPECT_TRUE(parse("-18446744073709551616").value().root().negative());
}

TEST(StrictParser, WritesAFractionInItsShortestForm) {
    struct Row {
        const char* text;
        const char* shortest;
    };
    // Plain notation always shows a fraction part, so `1e3` becomes `1000.0`. The rows place the
    // switch to an exponent at 1e16 on the large side, and between 1e-5 and 1.5e-7 on the small
    // side. Negative zero keeps its sign here, unlike the integer `-0`. The digits are the fewest
    // that give the same double back, as in `1.8446744073709552e19`.
    const Row rows[] = {
        {"9.5", "9.5"},
        {"2.0", "2.0"},
        {"-0.0", "-0.0"},
        {"1e3", "1000.0"},
        {"0.1", "0.1"},
        {"1e-5", "0.00001"},
        {"1.5e-7", "1.5e-7"},
        {"1234567890123456e0", "1234567890123456.0"},
        {"1e16", "1e16"},
        {"-2.5e16", "-2.5e16"},
        {"1e300", "1e300"},
        {"18446744073709551616.0", "1.8446744073709552e19"},
        {"1e-400", "0.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto parsed = parse(row.text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().description;
        EXPECT_EQ(parsed.value().root().float_text(), row.shortest);
    }
}

TEST(StrictParser, DecodesStrings) {
    auto parsed = parse(R"(["plain", "a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "\u0000", "é€"])");
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    std::vector<std::string> texts;
    for (const Value element : parsed.value().root().elements()) texts.emplace_back(element.text());
    // The zero character is built with an explicit length, because a `"\0"` literal would convert
    // to an empty string and hide a lost character.
    EXPECT_EQ(texts, (std::vector<std::string>{"plain", "a\"b\\c/d\b\f\n\r\t", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                               std::string(1, '\0'), "\xC3\xA9\xE2\x82\xAC"}));
}

// A repeated key is neither merged nor refused, so the size is 3 and both values of `a` remain
// reachable; choosing between them is left to the caller.
TEST(StrictParser, KeepsRepeatedKeysInTextOrderWithPositions) {
    auto parsed = parse("{\"a\": 1,\n \"b\": [true, null],\n \"a\": \"x\"}");
    ASSERT_TRUE(parsed.ok());
    const Value root = parsed.value().root();
    ASSERT_EQ(root.size(), 3u);
    std::vector<std::string> keys;
    std::vector<Position> positions;
    for (const Value::Member member : root.members()) {
        keys.emplace_back(member.key.text());
        positions.push_back(member.value.position());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a"}));
    // These are the positions of the values, not of their keys: on each line the value starts at
    // column 7.
    EXPECT_EQ(positions, (std::vector<Position>{{1, 7}, {2, 7}, {3, 7}}));
    EXPECT_EQ(parsed.value().position(root.close_offset()), (Position{3, 10}));
}

// The offset counts from 0, unlike columns, and skips white space: the braces take 0 and 1, the
// five white-space characters 2 to 6, so `x` is at 7. When only white space follows, there is no
// offset at all.
TEST(StrictParser, LeavesWhatFollowsTheValueToTheCaller) {
    auto parsed = parse_value("{} \t\r\n x");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().trailing(), 7u);
    EXPECT_EQ(parse_value("{} \t\r\n").value().trailing(), std::nullopt);
}

}  // namespace json_parse_test
