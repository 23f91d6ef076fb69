/*
 * Checks the JSON form of message arguments. An argument is turned into a record with a name, a
 * kind and a value, and the record is then written as compact text, as an indented document or as
 * a JSON value. The tests compare whole texts, so the order of keys, the names of kinds and the
 * leaving out of absent members are all part of what they fix.
 */
#include "quorvane_json/arguments.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_arguments_test {

using namespace quorvane_json;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::arguments::ScalarKind;

// The accepted spellings for the keyword row, where the given FIDE-ID is written as the listed
// word fide_id; the text row above it keeps its string as given.
constexpr std::array<std::string_view, 3> kWords{"id", "fide_id", "name"};

TEST(ArgumentRecords, WriteEveryKindOnOneLine) {
    const std::uint64_t ids[] = {7, 9};
    struct Case {
        Argument argument;
        const char* written;
    };
    // Points are written as a numerator and a denominator, with the sign on the numerator, so -1/2
    // stays exact. A participant known only by number has no tpn or name member at all, instead of
    // null ones. A list names the kind of its items in its own kind, so an empty list of
    // participants still says what it would hold.
    const Case cases[] = {
        {Argument::integer("line", -3), R"({"name":"line","kind":"int","value":-3})"},
        {Argument::points("award", -1, 2), R"({"name":"award","kind":"points","value":{"numerator":-1,"denominator":2}})"},
        {Argument::participant("player", 7), R"({"name":"player","kind":"participant","value":{"id":7}})"},
        {{"player", {ParticipantArgument{7, 3, "Ann"}}},
         R"({"name":"player","kind":"participant","value":{"id":7,"tpn":3,"name":"Ann"}})"},
        {Argument::text("field", "fide_id"), R"({"name":"field","kind":"text","value":"fide_id"})"},
        {Argument::keyword("field", "FIDE-ID", kWords), R"({"name":"field","kind":"keyword","value":"fide_id"})"},
        {Argument::parameter("parameter", "swiss.number_of_rounds"),
         R"({"name":"parameter","kind":"parameter","value":"swiss.number_of_rounds"})"},
        {Argument::code("code", "DOM_X"), R"({"name":"code","kind":"code","value":"DOM_X"})"},
        {Argument::path("at", "rounds[0]"), R"({"name":"at","kind":"path","value":"rounds[0]"})"},
        {Argument::participants("players", ids),
         R"({"name":"players","kind":"list<participant>","value":[{"id":7},{"id":9}]})"},
        {Argument::participants("players", {}), R"({"name":"players","kind":"list<participant>","value":[]})"},
        {{"expected", {ListArgument{ScalarKind::Text, {ArgumentValue{quorvane_core::arguments::TextArgument{"WIN"}}}}}},
         R"({"name":"expected","kind":"list<text>","value":["WIN"]})"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.written);
        EXPECT_EQ(codec::write_compact(arguments::argument_dto(row.argument)).value(), row.written);
    }
}

TEST(ArgumentRecords, KeepTheOrderOfTheArguments) {
    // The names are not in alphabetical order, so sorting by name would put column first and fail
    // the test.
    const std::vector<Argument> given{Argument::integer("line", 1), Argument::integer("column", 2), Argument::text("field", "x")};
    const std::vector<dto::arguments::ArgumentDto> records = arguments::argument_dtos(given);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "line");
    EXPECT_EQ(records[1].name, "column");
    EXPECT_EQ(records[2].name, "field");
}

TEST(ArgumentRecords, KeepTheirKeyOrderInTextsAndSortThemAsAValue) {
    const dto::arguments::ArgumentDto record = arguments::argument_dto({"player", {ParticipantArgument{7, 3, "Ann"}}});
    EXPECT_EQ(codec::write_document(record).value(),
              "{\n  \"name\": \"player\",\n  \"kind\": \"participant\",\n  \"value\": {\n    \"id\": 7,\n"
              "    \"tpn\": 3,\n    \"name\": \"Ann\"\n  }\n}");
    // Parentheses matter here, since with braces nlohmann::json may wrap the value in a
    // one-element array. Its default object type keeps keys sorted, so name, kind, value becomes
    // kind, name, value, and the inner id, tpn, name becomes id, name, tpn.
    const nlohmann::json value(record::to_json(record));
    EXPECT_EQ(value.dump(), R"({"kind":"participant","name":"player","value":{"id":7,"name":"Ann","tpn":3}})");
}

}  // namespace json_arguments_test
