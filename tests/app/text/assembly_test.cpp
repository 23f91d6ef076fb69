/*
 * Checks two helpers for building messages: argument_map, which turns a list of named arguments
 * into a map, and plain_text, which joins the text parts of a rendered message.
 */
#include "app/text/assembly.hpp"

#include <optional>
#include <variant>

#include <gtest/gtest.h>

namespace quorvane_app::text::assembly {
namespace {

/// A rendered part as the renderer gives it: a text, or a markup tag with its name.
struct Tag {
    std::string name;
};
using Part = std::variant<std::string, Tag>;

// Gives null for a Tag, which is how plain_text learns to skip that part without knowing the
// variant type.
std::string* text_of(Part& part) { return std::get_if<std::string>(&part); }

TEST(MessageAssembly, TheLastArgumentOfANameCounts) {
    // "round" comes twice, so three arguments leave two entries and the later 3 replaces the 1.
    const auto map = argument_map<int>({{"round", 1}, {"player", 2}, {"round", 3}});
    EXPECT_EQ(map.size(), 2U);
    EXPECT_EQ(map.at("round"), 3);
    EXPECT_TRUE(argument_map<int>({}).empty());
}

TEST(MessageAssembly, JoinsTheTextsAndLeavesTheTagsOut) {
    struct Row {
        const char* name;
        std::vector<Part> parts;
        std::string text;
    };
    // Texts are joined with nothing between them: "a" and "b" give "ab", and the space in "Round
    // 3" comes from the first part.
    const Row rows[] = {
        {"texts around tags", {std::string("Round "), Tag{"b"}, std::string("3"), Tag{"/b"}}, "Round 3"},
        {"tags only", {Tag{"b"}, Tag{"/b"}}, ""},
        {"nothing", {}, ""},
        {"a tag first", {Tag{"i"}, std::string("a"), std::string("b")}, "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(plain_text(row.parts, text_of), row.text);
    }
}

}  // namespace
}  // namespace quorvane_app::text::assembly
