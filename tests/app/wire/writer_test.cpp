/*
 * Checks the JSON text written for replies: the escaping of strings, the placing of commas, and
 * the records made from message arguments. JsonWriter gathers the text through begin, end and key
 * calls, while member and put_arguments write whole values on top of it. The results are compared
 * as exact strings, so a change in key order or spacing fails too.
 */
#include "app/wire/writer.hpp"

#include <gtest/gtest.h>

namespace quorvane_app::wire::writer {
namespace {

using quorvane_core::arguments::Argument;
using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::arguments::ScalarKind;

TEST(ReplyText, EscapesOnlyWhatThePageNeeds) {
    struct Row {
        const char* name;
        std::string text;
        std::string json;
    };
    // Control characters below 0x20 are escaped, with the short form where JSON has one, while
    // 0x7f and non-ASCII letters pass unchanged. The expected text for 0x7f is an ordinary literal
    // because a raw one would hold the backslash sequence itself.
    const Row rows[] = {
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"unit separator in lower-case hex", "x\x1fy", R"("x\u001fy")"},
        {"nul", std::string("a\0b", 3), R"("a\u0000b")"},
        {"delete stays raw", "a\x7f", "\"a\x7f\""},
        {"accents stay raw", "Dvořák Ærø", "\"Dvořák Ærø\""},
        {"solidus stays raw", "a/b", R"("a/b")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(json_string(row.text), row.json);
    }
}

TEST(ReplyText, IsCompactWithCommasOnlyBetweenValues) {
    JsonWriter w;
    w.begin_object();
    member(w, "a", std::vector<std::uint32_t>{1, 2});
    // An empty optional still writes its key, with null as the value.
    member(w, "b", std::optional<std::string>());
    // The empty object and the empty array side by side show that a comma follows a closed value
    // but not an opening bracket.
    w.key("c");
    w.begin_array();
    w.begin_object();
    w.end_object();
    w.begin_array();
    w.end_array();
    w.end_array();
    member(w, "d", std::int64_t{-5});
    w.end_object();
    EXPECT_EQ(w.text(), R"({"a":[1,2],"b":null,"c":[{},[]],"d":-5})");
}

TEST(ReplyText, ArgumentRecordsKeepTheirKeysInDeclaredOrder) {
    static constexpr std::string_view kWords[] = {"gone", "failed"};
    // The values are the id, the tpn and the name. Participants given by id alone, such as 9 and
    // 4, keep the other two keys with null.
    ParticipantArgument resolved{7, 3, std::string("Berg, Anna")};
    // Each record is written as name, kind, value. The keyword "FAILED" comes out as "failed", the
    // spelling in kWords, and points keep numerator and denominator apart. A list names its
    // element kind once, in "list<participant>", so its elements are bare values without name or
    // kind.
    std::vector<Argument> arguments = {
        Argument::integer("count", -2),
        Argument::points("points", 1, 2),
        Argument::participant("player", 9),
        {"named", {resolved}},
        Argument::text("detail", "x"),
        Argument::keyword("reason", "FAILED", kWords),
        Argument::parameter("parameter", "swiss.number_of_rounds"),
        Argument::code("code", "RPT_X"),
        Argument::path("path", "/tmp/a"),
        {"players", {ListArgument{ScalarKind::Participant, {ArgumentValue{ParticipantArgument{4, {}, {}}}}}}},
    };
    JsonWriter w;
    put_arguments(w, arguments);
    EXPECT_EQ(w.text(),
              R"([{"name":"count","kind":"int","value":-2},)"
              R"({"name":"points","kind":"points","value":{"numerator":1,"denominator":2}},)"
              R"({"name":"player","kind":"participant","value":{"id":9,"tpn":null,"name":null}},)"
              R"({"name":"named","kind":"participant","value":{"id":7,"tpn":3,"name":"Berg, Anna"}},)"
              R"({"name":"detail","kind":"text","value":"x"},)"
              R"({"name":"reason","kind":"keyword","value":"failed"},)"
              R"({"name":"parameter","kind":"parameter","value":"swiss.number_of_rounds"},)"
              R"({"name":"code","kind":"code","value":"RPT_X"},)"
              R"({"name":"path","kind":"path","value":"/tmp/a"},)"
              R"({"name":"players","kind":"list<participant>","value":[{"id":4,"tpn":null,"name":null}]}])");
}

}  // namespace
}  // namespace quorvane_app::wire::writer
