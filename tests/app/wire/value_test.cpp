/*
 * Checks how the arguments of a call are parsed from JSON and how values and names are worded in
 * messages. Each text goes through parse, and Json wraps the root of the result for reading
 * members or describing the value.
 */
#include "app/wire/value.hpp"

#include <gtest/gtest.h>

namespace quorvane_app::wire::value {
namespace {

TEST(ChannelValue, KeepsMembersInByteOrderAndTheLastOfARepeatedKey) {
    const auto parsed = parse(R"({"b":1,"B":2,"a":3,"\u00e9":4,"b":5,"a\u0000":6})");
    ASSERT_TRUE(parsed.ok());
    const Json root(parsed.value().root());
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (const Json::Member& member : root.members()) {
        keys.emplace_back(member.key);
        values.push_back(member.value.integer_text());
    }
    // By bytes, "B" (0x42) comes before "a" (0x61), "a" before the longer "a" with a NUL, and the
    // two-byte "é" last. The explicit length 2 keeps the NUL, which would otherwise end the
    // literal.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", std::string("a\0", 2), "b", "\u00e9"}));
    EXPECT_EQ(values, (std::vector<std::string>{"2", "3", "6", "5", "4"}));
    EXPECT_EQ(root.find("b")->integer_text(), "5");
    EXPECT_FALSE(root.find("c"));
}

TEST(ChannelValue, RefusesWhatIsNotJson) {
    // The text has five characters, so column 6 is the place just after its end.
    EXPECT_EQ(parse(R"({"a":)").error().text, "the arguments are not JSON text: EOF while parsing a value at line 1 column 6");
    EXPECT_FALSE(parse("[1e400]").ok()) << "a number beyond every JSON number type";
    EXPECT_FALSE(parse("{} x").ok());
}

TEST(ChannelValue, DescribesWhatItFound) {
    struct Row {
        const char* json;
        const char* description;
    };
    // A fraction or an exponent makes a number floating point, even when its value is whole, as
    // with 1e3. Integers keep their exact digits beyond 64 bits: the rows include 2^64 - 1, 2^64
    // and -2^63 - 1. Lists and maps are named without their contents.
    const Row rows[] = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"-1", "integer `-1`"},
        {"-0", "integer `0`"},
        {"18446744073709551615", "integer `18446744073709551615`"},
        {"9.5", "floating point `9.5`"},
        {"2.0", "floating point `2.0`"},
        {"1e3", "floating point `1000.0`"},
        {"-0.25", "floating point `-0.25`"},
        {"1e-7", "floating point `1e-7`"},
        {"1e300", "floating point `1e300`"},
        {"18446744073709551616", "integer `18446744073709551616`"},
        {"-9223372036854775809", "integer `-9223372036854775809`"},
        {R"("a\"b\\c")", R"(string "a\"b\\c")"},
        {"[]", "sequence"},
        {"{}", "map"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const auto parsed = parse(row.json);
        EXPECT_EQ(describe(Json(parsed.value().root())), row.description);
    }
}

TEST(ChannelValue, ListsAcceptedNamesAsThePageReadsThem) {
    EXPECT_EQ(name_list({"a"}), "`a`");
    EXPECT_EQ(name_list({"a", "b"}), "`a` or `b`");
    EXPECT_EQ(name_list({"a", "b", "c"}), "one of `a`, `b`, `c`");
}

}  // namespace
}  // namespace quorvane_app::wire::value
