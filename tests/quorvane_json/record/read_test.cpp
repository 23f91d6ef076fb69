// The record rules as the codec reports them: one failure per text, with its code, path, message
// (the reader's description and where it noticed the problem) and arguments. In the texts, "@"
// marks where the failure must be positioned; it is removed before reading.

#include "quorvane_json/codec.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/dto/document.hpp"
#include "quorvane_json/printing_support.hpp"
#include "quorvane_json/record_support.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace json_read_test {

using namespace quorvane_json;
using namespace quorvane_json::testing_support;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ScalarKind;
using quorvane_core::arguments::TextArgument;

// A complete seat without the optional outcome. It is the first seat in the texts built through
// game(), so it reads without failure and the failure under test falls in the seat after it, at
// index 1.
const std::string kWhite = R"({"participant":1,"role":"WHITE"})";
const std::string kBlack = R"({"participant":2,"role":"BLACK"})";
const std::string kWin = R"({"points":{"numerator":1,"denominator":1},"nominal":{"kind":"WIN"},"realization":{"kind":"PLAYED"}})";

/// A document whose section is on the second line.
std::string document(const std::string& section) { return "{\"schema_version\": 1, \"snapshot\":\n" + section + "\n}"; }

// The argument is pasted between the brackets as raw JSON, so it may hold one round or none: an
// empty string gives "rounds":[]. The section's other members are left out, which the reader must
// accept; the trailing-character rows depend on that, since a failure inside the section would be
// reported in place of theirs.
std::string section_with_rounds(const std::string& rounds) { return R"({"schema_version":1,"rounds":[)" + rounds + "]}"; }

// The provenance is raw JSON, quotes included, not a bare word. That lets a row put a number,
// null, an array or an object where the word belongs. An empty encounter string gives an empty
// list, which is enough for rows that fail at the provenance.
std::string round_with(const std::string& encounter, const std::string& provenance = R"("GENERATED")") {
    return R"({"number":1,"provenance":)" + provenance + R"(,"encounters":[)" + encounter + "]}";
}

// Both seats are raw JSON, so a row can pass a broken object such as "{@}" or the array form
// "[2@]". The fixed nesting of one round, one encounter and two seats is what the path constants
// below spell out; changing it here means changing them too.
std::string game(const std::string& white, const std::string& black) {
    return document(section_with_rounds(round_with(R"({"id":1,"seats":[)" + white + "," + black + "]}")));
}

// The seat's other two members are valid and come before the outcome, so only the outcome passed
// in can cause a failure.
std::string seat_with_outcome(const std::string& outcome) { return R"({"participant":2,"role":"BLACK","outcome":)" + outcome + "}"; }

// The three parts are raw JSON and appear in a fixed order. The helpers below vary one part each
// and keep the other two valid, so a refused text has a single cause.
std::string outcome(const std::string& points, const std::string& nominal, const std::string& realization) {
    return R"({"points":)" + points + R"(,"nominal":)" + nominal + R"(,"realization":)" + realization + "}";
}

// Varies the nominal part only. The points and the realization are valid, so a text with a valid
// nominal is accepted as a whole, which the unit variant test further down relies on.
std::string with_nominal(const std::string& nominal) {
    return game(kWhite, seat_with_outcome(outcome(R"({"numerator":1,"denominator":1})", nominal, R"({"kind":"PLAYED"})")));
}

// Varies the points only. They may be given in array form as well: "[1@]" is a record of two
// members with its second one missing.
std::string with_points(const std::string& points) {
    return game(kWhite, seat_with_outcome(outcome(points, R"({"kind":"WIN"})", R"({"kind":"PLAYED"})")));
}

// Varies the realization only, which is the last part of the outcome, so the points and the
// nominal have been passed by the time the marker is reached.
std::string with_realization(const std::string& realization) {
    return game(kWhite, seat_with_outcome(outcome(R"({"numerator":1,"denominator":1})", R"({"kind":"WIN"})", realization)));
}

// The setting is one whole element with both its "at" and its "value". It is the only element of
// the list, so its failures are expected under snapshot.settings[0].
std::string with_setting(const std::string& setting) {
    return document(R"({"schema_version":1,"rounds":[],"settings":[)" + setting + "]}");
}

// Indexes in paths count from zero, so this is the second seat given to game(). The constant must
// stay above the next one, which is built from it when the file's globals are initialized in order
// of definition.
const std::string kSeat1 = "snapshot.rounds[0].encounters[0].seats[1]";
const std::string kOutcome = kSeat1 + ".outcome";

// One row of the refusal table, filled by position, so the order of the members matters. The last
// two have defaults and can be left off by rows whose failure carries neither argument.
struct Refusal {
    const char* why;
    std::string text;
    std::string_view code;
    // Empty for failures of the text itself, which belong to no member.
    std::string path;
    // The message without its ending: " at line L column C" is added from the marker, so rows
    // never spell out a position.
    std::string description;
    // The value of the "field" argument, which is not always a member's name. For a missing or
    // repeated member it is the name, for an integer out of range its digits as written, such as
    // "-1", and for an unknown word the word itself. Failures of length leave it out.
    std::optional<std::string> field = std::nullopt;
    // The accepted words in the order the reader lists them. When empty, no "expected" argument is
    // expected at all, rather than an empty list.
    std::vector<std::string> expected = {};
};

/// The text without its marker, and the marker's line and column.
std::pair<std::string, syntax::Position> unmark(const std::string& marked) {
    // Only the first "@" is taken as the marker and removed; a second one would stay in the text
    // and be read as part of it.
    const std::size_t at = marked.find('@');
    if (at == std::string::npos) return {marked, {0, 0}};
    std::string text = marked;
    text.erase(at, 1);
    const std::string before = marked.substr(0, at);
    // The index just after the last line break before the marker, or 0 when the marker is on the
    // first line. Columns are counted from here.
    const std::size_t line_start = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
    std::uint64_t column = 1;
    // Columns count characters, not bytes: UTF-8 continuation bytes, those of the form 10xxxxxx,
    // are passed over. A two-byte character before the marker thus moves the column by one.
    for (std::size_t i = line_start; i < at; ++i)
        if ((static_cast<unsigned char>(before[i]) & 0xC0) != 0x80) ++column;
    return {text, {static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n')) + 1, column}};
}

/// The arguments of a failure: none for JSN_INVALID_TYPE and JSN_UNKNOWN_FIELD, else the position,
/// then the field, then the words.
std::vector<Argument> expected_arguments(const Refusal& row, syntax::Position position) {
    if (row.code == error::kInvalidType || row.code == error::kUnknownField) return {};
    // The arguments are compared as an ordered list, so the order in which they are added here is
    // part of what is tested. Positions are unsigned and integer arguments signed, hence the
    // casts.
    std::vector<Argument> arguments{Argument::integer("line", static_cast<std::int64_t>(position.line)),
                                    Argument::integer("column", static_cast<std::int64_t>(position.column))};
    if (row.field) arguments.push_back({"field", {TextArgument{*row.field}}});
    // The row for the unknown word `generated` ends up with line, column, field "generated" and a
    // list of three words. The row for a kind that has no words, with `x`, stops after the field.
    if (!row.expected.empty()) {
        ListArgument words{ScalarKind::Text, {}};
        for (const std::string& word : row.expected) words.items.push_back({TextArgument{word}});
        arguments.push_back({"expected", {std::move(words)}});
    }
    return arguments;
}

// Checks one row. The function must return void because the ASSERT macros leave it with a plain
// return, and the row's reason is put in the trace so that a failed check names its row.
void expect_refused(const Refusal& row) {
    SCOPED_TRACE(row.why);
    const auto [text, position] = unmark(row.text);
    auto read = codec::read_plain_document<DocumentDto>(text);
    // The error may be looked at only after the read is known to have failed, and the first entry
    // only after the count is known to be one.
    ASSERT_FALSE(read.ok()) << text;
    ASSERT_EQ(read.error().errors().size(), 1u);
    const error::FieldError& error = read.error().errors()[0];
    EXPECT_EQ(error.code(), row.code);
    EXPECT_EQ(error.path(), row.path);
    EXPECT_EQ(error.message(), fmt::format("{} at line {} column {}", row.description, position.line, position.column));
    EXPECT_EQ(error.arguments(), expected_arguments(row, position));
}

// Shared by the rows that give an unknown tag word. The order must match the one in their
// descriptions, since the list is compared element by element.
const std::vector<std::string> kNominalWords{"WIN", "DRAW", "LOSS", "SPECIAL"};

// The path depends on the kind of failure. A missing member is named by its own path, a repeated
// one by the path of its record. An unknown key of a plain record is added to the path, as in
// seats[1].colour, but inside a tagged value the path stops at that value, as with `note` under
// the nominal. There, too, a wrong type or a number out of range is reported at the tagged value,
// and only a missing member extends the path.
TEST(RecordRules, RefuseWithPathAndPosition) {
    // The marker sits on the closing bracket when something is missing, on the key when the key is
    // at fault, and on the first character of a value that is refused. The large integers lie one
    // step outside their ranges: 4294967296 is one above u32, 18446744073709551616 one above u64,
    // and 9223372036854775808 one above i64. They are invalid values, whereas a number written as
    // a fraction or with an exponent, even 2.0, is of the wrong type.
    const Refusal rows[] = {
        {"missing member deep in the text",
         game(kWhite, seat_with_outcome(outcome(R"({"numerator":1@})", R"({"kind":"WIN"})", R"({"kind":"PLAYED"})"))),
         error::kMissingField, kOutcome + ".points.denominator", "missing field `denominator`", "denominator"},
        {"missing member of the top-level object", R"({"schema_version": 1@})", error::kMissingField, "snapshot",
         "missing field `snapshot`", "snapshot"},
        {"two missing members: the first in declared order", game(kWhite, "{@}"), error::kMissingField,
         kSeat1 + ".participant", "missing field `participant`", "participant"},
        {"unknown key, even with every required member present",
         game(kWhite, R"({"participant":2,"role":"BLACK",@"colour":"x"})"), error::kUnknownField, kSeat1 + ".colour",
         "unknown field `colour`, expected one of `participant`, `role`, `outcome`"},
        {"unknown word", document(section_with_rounds(round_with("", R"(@"generated")"))), error::kUnknownVariant,
         "snapshot.rounds[0].provenance",
         "unknown variant `generated`, expected one of `GENERATED`, `MANUAL`, `MANUAL_OVERRIDE`", "generated",
         {"GENERATED", "MANUAL", "MANUAL_OVERRIDE"}},
        {"negative integer for an unsigned member", game(kWhite, R"({"participant":@-1,"role":"BLACK"})"),
         error::kInvalidValue, kSeat1 + ".participant", "invalid value: integer `-1`, expected u64", "-1"},
        {"fraction for an unsigned member", game(kWhite, R"({"participant":@1.5,"role":"BLACK"})"), error::kInvalidType,
         kSeat1 + ".participant", "invalid type: floating point `1.5`, expected u64"},
        {"whole fraction for an integer", game(kWhite, R"({"participant":@2.0,"role":"BLACK"})"), error::kInvalidType,
         kSeat1 + ".participant", "invalid type: floating point `2.0`, expected u64"},
        {"integer beyond 64 bits", game(kWhite, R"({"participant":@18446744073709551616,"role":"BLACK"})"),
         error::kInvalidValue, kSeat1 + ".participant", "invalid value: integer `18446744073709551616`, expected u64",
         "18446744073709551616"},
        {"huge fraction in its shortest form", game(kWhite, R"({"participant":@1e300,"role":"BLACK"})"),
         error::kInvalidType, kSeat1 + ".participant", "invalid type: floating point `1e300`, expected u64"},
        {"integer above the width of its member", document(section_with_rounds(R"({"number":@4294967296})")),
         error::kInvalidValue, "snapshot.rounds[0].number", "invalid value: integer `4294967296`, expected u32",
         "4294967296"},
        {"integer above the signed range", with_setting(R"({"at":{"kind":"TOURNAMENT"},"value":{"kind":"INTEGER","value":@9223372036854775808}})"),
         error::kInvalidValue, "snapshot.settings[0].value", "invalid value: integer `9223372036854775808`, expected i64",
         "9223372036854775808"},
        {"integer below the signed range", with_setting(R"({"at":{"kind":"TOURNAMENT"},"value":{"kind":"INTEGER","value":@-9223372036854775809}})"),
         error::kInvalidValue, "snapshot.settings[0].value", "invalid value: integer `-9223372036854775809`, expected i64",
         "-9223372036854775809"},
        {"member given twice: at the record's path", game(kWhite, R"({"participant":2,"role":"BLACK",@"participant":2})"),
         error::kInvalidValue, kSeat1, "duplicate field `participant`", "participant"},
        {"a failure before a repeated key is reported first", game(kWhite, R"({"participant":@"2","participant":2})"),
         error::kInvalidType, kSeat1 + ".participant", "invalid type: string \"2\", expected u64"},
        {"points as an array too short", with_points("[1@]"),
         error::kInvalidValue, kOutcome + ".points", "invalid length 1, expected struct PointsDto with 2 elements"},
        {"points as an array too long: a failure of the text", with_points("[1,2,@3]"),
         error::kSyntax, "", "invalid length 3, expected fewer elements in array"},
        {"null for a required member", game(kWhite, R"({"participant":2,"role":@null})"), error::kInvalidType,
         kSeat1 + ".role", "invalid type: null, expected a string"},
        {"null for a required list", document(section_with_rounds(R"({"number":1,"provenance":"MANUAL","encounters":@null})")),
         error::kInvalidType, "snapshot.rounds[0].encounters", "invalid type: null, expected a sequence"},
        {"null for a defaulted list", document(R"({"schema_version":1,"rounds":[],"settings":@null})"), error::kInvalidType,
         "snapshot.settings", "invalid type: null, expected a sequence"},
        {"absent required list", document(section_with_rounds(R"({"number":1,"provenance":"MANUAL"@})")),
         error::kMissingField, "snapshot.rounds[0].encounters", "missing field `encounters`", "encounters"},
        {"record given as a string", with_points(R"(@"1/2")"),
         error::kInvalidType, kOutcome + ".points", "invalid type: string \"1/2\", expected struct PointsDto"},
        {"record given as a number", document("@7"), error::kInvalidType, "snapshot",
         "invalid type: integer `7`, expected struct SectionDto"},
        {"array form: a required member left off", game(kWhite, "[2@]"), error::kInvalidValue, kSeat1,
         "invalid length 1, expected struct SeatDto with 3 elements"},
        // A word of any other JSON type than a string or an object is a failure of the text.
        {"word given as a number", document(section_with_rounds(round_with("", "@1"))), error::kSyntax, "",
         "expected a word (string or map), found integer `1`"},
        {"word given as a flag", document(section_with_rounds(round_with("", "@false"))), error::kSyntax, "",
         "expected a word (string or map), found boolean `false`"},
        {"required word given as null", document(section_with_rounds(round_with("", "@null"))), error::kSyntax, "",
         "expected a word (string or map), found null"},
        {"word given as an array", document(section_with_rounds(round_with("", R"(@["GENERATED"])"))), error::kSyntax,
         "", "expected a word (string or map), found sequence"},
        {"word as a list's element", document(R"({"schema_version":1,"rounds":[],"facts":[@7]})"), error::kSyntax, "",
         "expected a word (string or map), found integer `7`"},
        {"word as an object with a value", document(section_with_rounds(round_with("", R"({"GENERATED":@1})"))),
         error::kInvalidType, "snapshot.rounds[0].provenance", "invalid type: integer `1`, expected unit"},
        {"word as an object of two members", document(section_with_rounds(round_with("", R"(@{"MANUAL":null,"GENERATED":null})"))),
         error::kInvalidValue, "snapshot.rounds[0].provenance", "invalid value: map, expected map with a single key"},
        {"unknown word as an object's key", document(section_with_rounds(round_with("", R"({@"AUTO":null})"))),
         error::kUnknownVariant, "snapshot.rounds[0].provenance",
         "unknown variant `AUTO`, expected one of `GENERATED`, `MANUAL`, `MANUAL_OVERRIDE`", "AUTO",
         {"GENERATED", "MANUAL", "MANUAL_OVERRIDE"}},
        {"any element of a kind without words", document(R"({"schema_version":1,"rounds":[],"facts":[@"x"]})"),
         error::kUnknownVariant, "snapshot.facts[0]", "unknown variant `x`, there are no variants", "x"},
        {"tagged value without its tag", with_nominal("{@}"), error::kMissingField, kOutcome + ".nominal.kind",
         "missing field `kind`", "kind"},
        {"tagged value as an empty array", with_nominal("[@]"), error::kMissingField, kOutcome + ".nominal.kind",
         "missing field `kind`", "kind"},
        {"tag word in lower case", with_nominal(R"({"kind":@"win"})"), error::kUnknownVariant, kOutcome + ".nominal.kind",
         "unknown variant `win`, expected one of `WIN`, `DRAW`, `LOSS`, `SPECIAL`", "win", kNominalWords},
        {"tag that is not a string", with_nominal(R"({"kind":@1})"), error::kInvalidType, kOutcome + ".nominal.kind",
         "invalid type: integer `1`, expected variant identifier"},
        {"tag given twice", with_nominal(R"({"kind":"WIN",@"kind":"LOSS"})"), error::kInvalidValue, kOutcome + ".nominal",
         "duplicate field `kind`", "kind"},
        {"a bad tag is reported before a repeated one", with_nominal(R"({"kind":@"X","kind":"WIN"})"),
         error::kUnknownVariant, kOutcome + ".nominal.kind",
         "unknown variant `X`, expected one of `WIN`, `DRAW`, `LOSS`, `SPECIAL`", "X", kNominalWords},
        {"tagged value given as a string", with_nominal(R"(@"WIN")"), error::kInvalidType, kOutcome + ".nominal",
         "invalid type: string \"WIN\", expected internally tagged enum NominalOutcomeDto"},
        {"unknown key of a variant: at the tagged value's path", with_nominal(R"({"kind":"SPECIAL","code":"x",@"note":1})"),
         error::kUnknownField, kOutcome + ".nominal", "unknown field `note`, expected `code`"},
        {"missing member of a variant", with_realization(R"({"kind":"OTHER","code":"x"@})"), error::kMissingField,
         kOutcome + ".realization.played", "missing field `played`", "played"},
        {"wrong type in a variant: at the tagged value's path", with_realization(R"({"kind":"OTHER","code":"x","played":@"yes"})"),
         error::kInvalidType, kOutcome + ".realization", "invalid type: string \"yes\", expected a boolean"},
        {"member of a variant given twice", with_realization(R"({"kind":"OTHER","code":"x",@"code":"y","played":true})"),
         error::kInvalidValue, kOutcome + ".realization", "duplicate field `code`", "code"},
        {"unit variant as an array with a further element", with_nominal(R"(["WIN",1@])"), error::kInvalidValue,
         kOutcome + ".nominal", "invalid length 1, expected variant WIN with 0 elements"},
        {"variant as an array without its member", with_nominal(R"(["SPECIAL"@])"), error::kInvalidValue,
         kOutcome + ".nominal", "invalid length 0, expected variant SPECIAL with 1 elements"},
        {"missing member inside a variant's record: the tagged path and the member",
         with_setting(R"({"at":{"kind":"TOURNAMENT"},"value":{"kind":"POINTS","value":{"numerator":1@}}})"),
         error::kMissingField, "snapshot.settings[0].value.denominator", "missing field `denominator`", "denominator"},
        {"unknown key inside a variant's record", with_setting(R"({"at":{"kind":"TOURNAMENT"},"value":{"kind":"POINTS","value":{"numerator":1,"denominator":2,@"x":0}}})"),
         error::kUnknownField, "snapshot.settings[0].value", "unknown field `x`, expected `numerator` or `denominator`"},
        {"negative number in a variant", with_setting(R"({"at":{"kind":"ROUND","round":@-1},"value":{"kind":"INTEGER","value":1}})"),
         error::kInvalidValue, "snapshot.settings[0].at", "invalid value: integer `-1`, expected u32", "-1"},
        {"extra key of a struct variant", with_setting(R"({"at":{"kind":"ROUND","round":1,@"group":2},"value":{"kind":"INTEGER","value":1}})"),
         error::kUnknownField, "snapshot.settings[0].at", "unknown field `group`, expected `round`"},
        {"missing payload of a variant", with_setting(R"({"at":{"kind":"ROUND"@},"value":{"kind":"INTEGER","value":1}})"),
         error::kMissingField, "snapshot.settings[0].at.round", "missing field `round`", "round"},
        {"fraction for an integer payload", with_setting(R"({"at":{"kind":"TOURNAMENT"},"value":{"kind":"INTEGER","value":@1.5}})"),
         error::kInvalidType, "snapshot.settings[0].value", "invalid type: floating point `1.5`, expected i64"},
        {"trailing no-break space", document(section_with_rounds("")) + "@\xC2\xA0", error::kSyntax, "", "trailing characters"},
        {"trailing comma", document(section_with_rounds("")) + " @,", error::kSyntax, "", "trailing characters"},
        {"a second object", document(section_with_rounds("")) + "\n@{}", error::kSyntax, "", "trailing characters"},
        {"a record failure is reported before trailing characters", R"({"schema_version":1@} x)", error::kMissingField,
         "snapshot", "missing field `snapshot`", "snapshot"},
    };
    // A failed ASSERT leaves only expect_refused, so the remaining rows are still checked.
    for (const Refusal& row : rows) expect_refused(row);
}

// Several spellings of one document must give equal values. A form that is read differently from
// the canonical one shows up as a mismatch with the single expected value.
TEST(RecordRules, AcceptTheFormsTheRulesAllow) {
    // The section ends in an empty value and std::nullopt. The members after the settings must
    // come out this way whether a text gives null for the note or leaves the members off.
    const DocumentDto expected{
        1,
        {1,
         {{1, ProvenanceDto::ManualOverride,
           {{1, {{1, "WHITE", std::nullopt},
                 {2, "BLACK", OutcomeDto{{1, 2}, {NominalDto::Special{"x"}}, {RealizationDto::Other{"y", true}}}}}}}}},
         {{{ScopeDto::Tournament{}}, {ValueDto::Points{{-3, 4}}}}, {{ScopeDto::Round{2}}, {ValueDto::Integer{-7}}}},
         {},
         std::nullopt}};
    // The first seat states its outcome as null here, while the next two variations leave it out.
    // Both must read as std::nullopt.
    const std::string seats =
        R"([{"participant":1,"role":"WHITE","outcome":null},{"participant":2,"role":"BLACK","outcome":{"points":{"numerator":1,"denominator":2},"nominal":{"kind":"SPECIAL","code":"x"},"realization":{"kind":"OTHER","code":"y","played":true}}}])";
    const std::string settings =
        R"([{"at":{"kind":"TOURNAMENT"},"value":{"kind":"POINTS","value":{"numerator":-3,"denominator":4}}},{"at":{"kind":"ROUND","round":2},"value":{"kind":"INTEGER","value":-7}}])";
    const std::string canonical = R"({"schema_version":1,"snapshot":{"schema_version":1,"rounds":[{"number":1,"provenance":"MANUAL_OVERRIDE","encounters":[{"id":1,"seats":)" +
                                  seats + R"(}]}],"settings":)" + settings + R"(,"note":null}})";
    // The reordered text also puts the tag after other members, so a variant's members cannot be
    // interpreted until its tag is found, and it gives the TOURNAMENT scope a "round" that must be
    // passed over. In the array forms the tag comes first and the members follow in declared
    // order: ["OTHER","y",true] is code "y" and played true, and [1,"WHITE"] leaves off the
    // outcome.
    const std::string variations[] = {
        canonical,
        // Members in another order; null optional members left out; the words as objects.
        R"({"snapshot":{"settings":[{"value":{"value":{"denominator":4,"numerator":-3},"kind":"POINTS"},"at":{"round":9,"kind":"TOURNAMENT"}},{"at":{"round":2,"kind":"ROUND"},"value":{"kind":"INTEGER","value":-7}}],"rounds":[{"encounters":[{"seats":[{"role":"WHITE","participant":1},{"participant":2,"role":"BLACK","outcome":{"realization":{"played":true,"kind":"OTHER","code":"y"},"nominal":{"code":"x","kind":"SPECIAL"},"points":{"numerator":1,"denominator":2}}}],"id":1}],"provenance":{"MANUAL_OVERRIDE":null},"number":1}],"schema_version":1},"schema_version":1})",
        // Records and tagged values in their array forms, trailing optional and defaulted members
        // left off.
        R"({"schema_version":1,"snapshot":[1,[[1,"MANUAL_OVERRIDE",[[1,[[1,"WHITE"],[2,"BLACK",[[1,2],["SPECIAL","x"],["OTHER","y",true]]]]]]]],[[["TOURNAMENT"],["POINTS",[-3,4]]],[["ROUND",2],["INTEGER",-7]]]]})",
        // White space of every allowed kind around and after the value.
        " \t\r\n" + canonical + " \t\r\n\r\n",
    };
    for (const std::string& text : variations) {
        SCOPED_TRACE(text);
        auto read = codec::read_plain_document<DocumentDto>(text);
        // Unlike in the refusal table, this ASSERT is in the test body: a text that cannot be read
        // ends the loop, while a wrong value is reported and the next text is still tried.
        ASSERT_TRUE(read.ok()) << read.error().display();
        EXPECT_EQ(read.value(), expected);
    }
}

// WIN has no members, so its other keys are ignored whatever they hold, even when repeated or
// given an array. This differs from SPECIAL, where the table expects an unknown key to be refused,
// and from the tag itself, which may not be repeated even for WIN.
TEST(RecordRules, ReadAUnitVariantPassingOverItsOtherKeys) {
    auto read = codec::read_plain_document<DocumentDto>(with_nominal(R"({"kind":"WIN","code":"x","code":[1,{}]})"));
    ASSERT_TRUE(read.ok()) << read.error().display();
    // with_nominal puts the outcome in the second seat. The text always contains one, so a
    // successful read leaves the optional filled.
    const OutcomeDto& outcome = *read.value().snapshot.rounds[0].encounters[0].seats[1].outcome;
    EXPECT_EQ(outcome.nominal, NominalDto{NominalDto::Win{}});
}

TEST(RecordRules, AWordAmongTheMembersOfATaggedValueIsOfTheWrongType) {
    // Read from the tagged value's buffered members, a word of another JSON type is refused as a
    // value of the wrong type at the tagged value's path, not as a failure of the text.
    auto parsed = syntax::parse(R"([{"kind": "REQUESTED_BYE", "round": 3, "player": 4, "value": 1, "points": [1, 2]}])");
    // The text is well-formed JSON, so parsing must succeed and the refusal can come only from the
    // record reader.
    ASSERT_TRUE(parsed.ok());
    auto read = record::read<std::vector<dto::document::AnnouncementDto>>(parsed.value().root());
    ASSERT_FALSE(read.ok());
    // The reader's own failure has no code yet; field_error turns it into the form that carries a
    // code and a message with its position.
    const error::FieldError error = codec::field_error(read.error());
    EXPECT_EQ(error.code(), error::kInvalidType);
    EXPECT_EQ(error.path(), "[0]");
    // Column 62 is the 1 after "value", not the start of the object, so a member keeps its own
    // position even though it is read from the buffer.
    EXPECT_EQ(error.message(), "invalid type: integer `1`, expected string or map at line 1 column 62");
}

TEST(RecordRules, ReadAnyValueAtItsOwnPath) {
    // Other readers (settings, command arguments) read values of a parsed text directly.
    auto parsed = syntax::parse(R"({"a": [{"numerator": 1}]})");
    ASSERT_TRUE(parsed.ok());
    // Takes the list under "a" out of the parsed object, so that reading starts at an inner value
    // and not at the root.
    const syntax::Value list = (*parsed.value().root().members().begin()).value;
    auto read = record::read<std::vector<PointsDto>>(list);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().situation, error::ReadFailure::Situation::MissingField);
    // Paths are relative to the value handed to the reader: the key "a" above the list does not
    // appear. A caller that wants the full path has to know where the value came from.
    EXPECT_EQ(read.error().path, "[0].denominator");
    // At this stage the description stands alone, without the line and column that the field
    // error's message has.
    EXPECT_EQ(read.error().description, "missing field `denominator`");
    // The conversion must keep the kind of failure: the missing-field situation becomes the
    // missing-field code.
    EXPECT_EQ(codec::field_error(read.error()).code(), error::kMissingField);
}

}  // namespace json_read_test
