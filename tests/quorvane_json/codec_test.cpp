// The frame's own steps: the top-level array, the version probe and its two refusals, the empty
// text and the byte-order mark, trailing characters, and the nesting limit in both readers.

#include "quorvane_json/codec.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/printing_support.hpp"
#include "quorvane_json/record_support.hpp"

namespace json_codec_test {

using namespace quorvane_json;
using namespace quorvane_json::testing_support;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::TextArgument;

// The section carries a schema version of its own, which stays 1 whatever version the document
// around it is given.
const std::string kSection = R"({"schema_version":1,"rounds":[]})";

// The version is pasted in as raw JSON, so a row can pass a string, a negative number or one too
// large for 32 bits. It starts at column 20, which is where the rows expect a bad version to be
// reported.
std::string versioned(const std::string& version) {
    return R"({"schema_version": )" + version + R"(, "snapshot": )" + kSection + "}";
}

Argument field(std::string text) { return {"field", {TextArgument{std::move(text)}}}; }
Argument line(std::int64_t value) { return Argument::integer("line", value); }
Argument column(std::int64_t value) { return Argument::integer("column", value); }

// One text and the single error it must give. The arguments are compared in full, so an empty list
// states that the error carries none, even where its message names a position.
struct FrameCase {
    const char* why;
    std::string text;
    std::string_view code;
    std::string path;
    std::string message;
    std::vector<Argument> arguments;
};

void expect_error(const codec::Result<DocumentDto, codec::CodecError>& read, const FrameCase& row) {
    // A failed ASSERT leaves only this helper, which is enough to keep the lines below from
    // reading an error that is not there. The caller goes on with its next row.
    ASSERT_FALSE(read.ok());
    ASSERT_EQ(read.error().errors().size(), 1u);
    const error::FieldError& error = read.error().errors()[0];
    EXPECT_EQ(error.code(), row.code);
    EXPECT_EQ(error.path(), row.path);
    EXPECT_EQ(error.message(), row.message);
    EXPECT_EQ(error.arguments(), row.arguments);
}

const std::string kArrayMessage = "a document is a JSON object, not an array";

TEST(CodecFrame, RefusesTheSameWayInBothReaders) {
    // The array is refused at its opening bracket, before the rest is parsed: a lone [ gives the
    // type error and not a syntax error. The white space skipped before it includes Unicode spaces
    // such as U+00A0, U+2028 and U+3000, but not the byte-order mark, which is a syntax error at
    // column 1. In the row of 128 levels the object is the first and the arrays are the other 127;
    // 34 characters precede them, so the last bracket stands at column 34 + 127 = 161.
    const FrameCase rows[] = {
        {"top-level array", "[1, 2]", error::kInvalidType, "", kArrayMessage, {}},
        {"array after white space", " \t\r\n[", error::kInvalidType, "", kArrayMessage, {}},
        {"array after a no-break space", "\xC2\xA0[", error::kInvalidType, "", kArrayMessage, {}},
        {"array after a line separator", "\xE2\x80\xA8\xE3\x80\x80[{", error::kInvalidType, "", kArrayMessage, {}},
        {"empty text", "", error::kSyntax, "", "EOF while parsing a value at line 1 column 1", {line(1), column(1)}},
        {"white space only", "  \n", error::kSyntax, "", "EOF while parsing a value at line 2 column 1", {line(2), column(1)}},
        {"byte-order mark", "\xEF\xBB\xBF" + versioned("1"), error::kSyntax, "", "expected value at line 1 column 1",
         {line(1), column(1)}},
        {"byte-order mark before an array is no white space", "\xEF\xBB\xBF[", error::kSyntax, "",
         "expected value at line 1 column 1", {line(1), column(1)}},
        {"top-level string", R"("x")", error::kInvalidType, "",
         "invalid type: string \"x\", expected struct DocumentDto at line 1 column 1", {}},
        {"128 levels", R"({"schema_version": 1, "snapshot": )" + std::string(127, '['), error::kSyntax, "",
         "recursion limit exceeded at line 1 column 161", {line(1), column(161)}},
        {"trailing characters", versioned("1") + " x", error::kSyntax, "",
         "trailing characters at line 1 column 69", {line(1), column(69)}},
        {"a repeated version is refused by the full read", R"({"schema_version": 1, "schema_version": 1})",
         error::kInvalidValue, "", "duplicate field `schema_version` at line 1 column 23",
         {line(1), column(23), field("schema_version")}},
    };
    for (const FrameCase& row : rows) {
        SCOPED_TRACE(row.why);
        expect_error(codec::read_plain_document<DocumentDto>(row.text), row);
        // The same row must give the same error with the version probe in front, so a probe that
        // cannot read the text must leave the report to the full read.
        expect_error(codec::read_versioned_document<DocumentDto>(row.text, codec::AcceptedVersions(1, 11)), row);
    }
}

TEST(CodecFrame, ProbesTheVersionFirst) {
    const codec::AcceptedVersions document(1, 11);
    const std::string unsupported = "schema version 12 is not supported; this reader reads 1 to 11";
    // The arguments repeat the numbers of the message in its order: the version found, then the
    // oldest and the newest accepted.
    const std::vector<Argument> twelve{Argument::integer("found", 12), Argument::integer("oldest", 1),
                                       Argument::integer("newest", 11)};
    // The rows fix which error wins. A malformed text comes before any verdict on the version, and
    // an unsupported version comes before unknown or missing members. A null version counts as
    // absent. Where the probe itself fails, the full read reports what it meets first: with an x
    // after the closing brace it misses snapshot at that brace, column 22, and never gets to the
    // x, so version 12 is not mentioned either.
    const FrameCase rows[] = {
        {"null version, every member missing", R"({"schema_version": null})", error::kMissingSchemaVersion,
         "schema_version", "the document has no `schema_version`", {}},
        {"no version", R"({"snapshot": 3})", error::kMissingSchemaVersion, "schema_version",
         "the document has no `schema_version`", {}},
        {"version 12", versioned("12"), error::kUnsupportedSchemaVersion, "schema_version", unsupported, twelve},
        {"version 0", versioned("0"), error::kUnsupportedSchemaVersion, "schema_version",
         "schema version 0 is not supported; this reader reads 1 to 11",
         {Argument::integer("found", 0), Argument::integer("oldest", 1), Argument::integer("newest", 11)}},
        {"the version wins over an unknown member", R"({"schema_version": 12, "extra": [1, {"a": null}]})",
         error::kUnsupportedSchemaVersion, "schema_version", unsupported, twelve},
        {"a malformed text wins over the version", R"({"schema_version": 12 "snapshot": {}})", error::kSyntax, "",
         "expected `,` or `}` at line 1 column 23", {line(1), column(23)}},
        {"a malformed text wins over a missing version", R"({"snapshot": [1,]})", error::kSyntax, "",
         "trailing comma at line 1 column 17", {line(1), column(17)}},
        {"a string version is refused by the full read", versioned(R"("1")"), error::kInvalidType, "schema_version",
         "invalid type: string \"1\", expected u32 at line 1 column 20", {}},
        {"a negative version", versioned("-1"), error::kInvalidValue, "schema_version",
         "invalid value: integer `-1`, expected u32 at line 1 column 20", {line(1), column(20), field("-1")}},
        {"a version beyond 32 bits", versioned("4294967296"), error::kInvalidValue, "schema_version",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 20",
         {line(1), column(20), field("4294967296")}},
        {"a repeated version fails the probe", R"({"schema_version": 12, "schema_version": 12})", error::kInvalidValue,
         "", "duplicate field `schema_version` at line 1 column 24", {line(1), column(24), field("schema_version")}},
        {"trailing characters fail the probe", R"({"schema_version": 12} x)", error::kMissingField, "snapshot",
         "missing field `snapshot` at line 1 column 22", {line(1), column(22), field("snapshot")}},
    };
    for (const FrameCase& row : rows) {
        SCOPED_TRACE(row.why);
        expect_error(codec::read_versioned_document<DocumentDto>(row.text, document), row);
    }

    // With a single accepted version the message names one number instead of a range.
    auto one = codec::read_versioned_document<DocumentDto>(versioned("2"), codec::AcceptedVersions::only(1));
    ASSERT_FALSE(one.ok());
    EXPECT_EQ(one.error().errors()[0].message(), "schema version 2 is not supported; this reader reads 1");

    // The newest version is itself accepted, and white space after the document is not counted as
    // trailing characters.
    auto read = codec::read_versioned_document<DocumentDto>(versioned("11") + " \r\n", document);
    ASSERT_TRUE(read.ok()) << read.error().display();
    EXPECT_EQ(read.value().schema_version, 11u);
}

TEST(CodecFrame, NamesTheAcceptedVersions) {
    EXPECT_EQ(codec::versions(codec::AcceptedVersions(1, 11)), "1 to 11");
    EXPECT_EQ(codec::versions(codec::AcceptedVersions::only(1)), "1");
    // A range whose oldest version is above its newest is a programming mistake, so it throws a
    // Defect and does not come back as a read error.
    EXPECT_THROW(codec::AcceptedVersions(2, 1), quorvane_core::Defect);
}

TEST(CodecFrame, ReadsUpTo127Levels) {
    // A record whose one member takes any JSON value, nested as deep as the limit allows.
    struct Anything {
        std::string text;
        // Takes a value of whatever kind and never refuses it, so in this test only the nesting
        // limit can make a read fail. It notes the kind and does not go into the children.
        static bool read_json(record::Reader&, syntax::Value value, Anything& out) {
            out.text = std::to_string(static_cast<int>(value.kind()));
            return true;
        }
    };
    struct Holder {
        Anything any;
        static constexpr auto json_record() { return record::object<Holder>("Holder", record::required("any", &Holder::any)); }
    };
    // The object is one level and the 126 arrays bring it to 127, the deepest text still read.
    const std::string deepest = R"({"any": )" + std::string(126, '[') + std::string(126, ']') + "}";
    EXPECT_TRUE(codec::read_plain_document<Holder>(deepest).ok());
    auto too_deep = codec::read_plain_document<Holder>(R"({"any": )" + std::string(127, '[') + std::string(127, ']') + "}");
    ASSERT_FALSE(too_deep.ok());
    EXPECT_EQ(too_deep.error().errors()[0].code(), error::kSyntax);
    // One more array makes 128 levels. The brackets start after 8 characters, so the 127th stands
    // at column 8 + 127 = 135, and the error points at that opening bracket and not at the end of
    // the text.
    EXPECT_EQ(too_deep.error().errors()[0].arguments(), (std::vector<Argument>{line(1), column(135)}));
}

TEST(CodecFrame, ClassifiesEveryFailureSituation) {
    using Situation = error::ReadFailure::Situation;
    struct Case {
        Situation situation;
        std::string_view code;
        const char* path;
        // How many arguments are left of the four on offer: line, column, field and one word.
        // Unknown fields and wrong types keep none.
        std::size_t arguments;
    };
    // Every situation carries a position, a field and words here, to show which arguments the
    // frame keeps for each.
    const Case cases[] = {
        {Situation::Syntax, error::kSyntax, "", 4},
        {Situation::MissingField, error::kMissingField, "a.b", 4},
        {Situation::UnknownField, error::kUnknownField, "a.b", 0},
        {Situation::UnknownVariant, error::kUnknownVariant, "a.b", 4},
        {Situation::InvalidType, error::kInvalidType, "a.b", 0},
        {Situation::RepeatedField, error::kInvalidValue, "a.b", 4},
        {Situation::OutOfRange, error::kInvalidValue, "a.b", 4},
        {Situation::InvalidValue, error::kInvalidValue, "a.b", 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.code);
        // Only the situation changes from row to row, so a difference in code, path or arguments
        // comes from it alone. The position is given apart from the words, and the message gets it
        // appended.
        const error::FieldError made =
            codec::field_error({row.situation, "a.b", "it failed", syntax::Position{2, 0}, "f", {"W"}});
        EXPECT_EQ(made.code(), row.code);
        EXPECT_EQ(made.path(), row.path);
        EXPECT_EQ(made.message(), "it failed at line 2 column 0");
        // Has to stop the test on a mismatch, because the check below reads the second argument by
        // index.
        ASSERT_EQ(made.arguments().size(), row.arguments);
        if (row.arguments > 0) {
            // Column 0 stays 0 in the message but becomes 1 in the argument. This is a lower limit
            // and not a shift by one: elsewhere in these tests the message and the argument show
            // the same column, such as 161.
            EXPECT_EQ(made.arguments()[1], column(1));
        }
    }
}

}  // namespace json_codec_test
