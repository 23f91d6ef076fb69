#include "app/wire/value.hpp"

#include <gtest/gtest.h>

namespace quorvane_app::wire::value {
namespace {

TEST(ChannelValue, KeepsMembersInByteOrderAndTheLastOfARepeatedKey) {
    const auto parsed = parse(R"({"b":1,"B":2,"a":3,"\u00e9":4,"b":5})");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> keys;
    for (const auto& member : parsed.value().items()) keys.push_back(member.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b", "\u00e9"}));
    EXPECT_EQ(parsed.value()["b"], 5);
    EXPECT_FALSE(parse("{\"a\":").ok());
    EXPECT_FALSE(parse("[1e400]").ok()) << "a number beyond every JSON number type";
}

TEST(ChannelValue, DescribesWhatItFound) {
    struct Row {
        const char* json;
        const char* description;
    };
    const Row rows[] = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"-1", "integer `-1`"},
        {"18446744073709551615", "integer `18446744073709551615`"},
        {"9.5", "floating point `9.5`"},
        {"2.0", "floating point `2.0`"},
        {"1e3", "floating point `1000.0`"},
        {"-0.25", "floating point `-0.25`"},
        {"1e-7", "floating point `0.0000001`"},
        {"18446744073709551616", "floating point `18446744073709552000.0`"},
        {R"("a\"b\\c")", R"(string "a\"b\\c")"},
        {"[]", "sequence"},
        {"{}", "map"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(describe(parse(row.json).value()), row.description);
    }
}

TEST(ChannelValue, ListsAcceptedNamesAsThePageReadsThem) {
    EXPECT_EQ(name_list({"a"}), "`a`");
    EXPECT_EQ(name_list({"a", "b"}), "`a` or `b`");
    EXPECT_EQ(name_list({"a", "b", "c"}), "one of `a`, `b`, `c`");
}

}  // namespace
}  // namespace quorvane_app::wire::value
