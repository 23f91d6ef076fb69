// The shapes of the snapshot's, the configuration's and the decision policy's records: what each
// reads, what it refuses (code and path), and how it is written.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/dto/config.hpp"
#include "quorvane_json/dto/diagnostics.hpp"
#include "quorvane_json/dto/encounter.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/dto/snapshot.hpp"
#include "quorvane_json/printing_support.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace json_records_test {

using namespace quorvane_json;
using namespace quorvane_json::dto;

/// The value read from the text (any top-level form), or the one field error of the read.
template <class T>
codec::Result<T, error::FieldError> read_value(const std::string& text) {
    auto parsed = syntax::parse(text);
    // A text that does not parse becomes a field error with an empty path, so the tests handle
    // both kinds of failure in the same way.
    if (!parsed.ok()) return quorvane_core::fail(error::FieldError("", error::kSyntax, parsed.error().description));
    // Reading starts at the root value whatever its form, which is what lets the tests pass arrays
    // as well as objects.
    auto read = record::read<T>(parsed.value().root());
    if (!read.ok()) return quorvane_core::fail(codec::field_error(read.error()));
    return std::move(read).value();
}

// An empty `path` is itself an expectation: the error must name no place. `code` is compared with
// the error constants of the library.
struct Refused {
    std::string text;
    std::string_view code;
    std::string path;
};

template <class T>
void expect_refused(const std::vector<Refused>& rows) {
    // A row that is read without error ends this helper at the assertion, so the later rows are
    // not tried; the calling test goes on with its next statement.
    for (const Refused& row : rows) {
        SCOPED_TRACE(row.text);
        auto read = read_value<T>(row.text);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code(), row.code);
        EXPECT_EQ(read.error().path(), row.path);
    }
}

template <class T>
void expect_read(const std::vector<std::pair<std::string, T>>& rows) {
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text);
        // The value is compared as a whole, so a row also checks the members that its text leaves
        // out.
        auto read = read_value<T>(text);
        ASSERT_TRUE(read.ok()) << read.error().display();
        EXPECT_EQ(read.value(), expected);
    }
}

using result::NominalOutcomeDto;
using result::RealizationDto;

TEST(ResultRecords, ReadTaggedOutcomesInEveryForm) {
    // A tagged value is either an object with `kind` at any place or an array with the kind first
    // and the content after it. WIN has no content, and a `code` beside it is ignored.
    expect_read<NominalOutcomeDto>({
        {R"({"kind": "WIN", "code": "x"})", {NominalOutcomeDto::Win{}}},
        {R"({"code": "x", "kind": "SPECIAL"})", {NominalOutcomeDto::Special{"x"}}},
        {R"(["SPECIAL", "x"])", {NominalOutcomeDto::Special{"x"}}},
        {R"(["WIN"])", {NominalOutcomeDto::Win{}}},
    });
    // In the array form the items follow a fixed order, kind, code, played, while the object form
    // may give its keys in any order.
    expect_read<RealizationDto>({
        {R"({"kind": "FORFEIT_WIN"})", {RealizationDto::ForfeitWin{}}},
        {R"({"played": false, "kind": "OTHER", "code": "x"})", {RealizationDto::Other{"x", false}}},
        {R"(["OTHER", "x", true])", {RealizationDto::Other{"x", true}}},
    });
    // SPECIAL has content and refuses a further key, unlike WIN above. That error has an empty
    // path, while a missing key is named in the path. An empty object and an empty array both
    // count as lacking `kind`, and kinds are matched with their capitals.
    expect_refused<NominalOutcomeDto>({
        {R"({"kind": "SPECIAL", "code": "x", "note": 1})", error::kUnknownField, ""},
        {R"({})", error::kMissingField, "kind"},
        {R"([])", error::kMissingField, "kind"},
        {R"({"kind": "win"})", error::kUnknownVariant, "kind"},
        {R"(["WIN", 1])", error::kInvalidValue, ""},
        {R"({"kind": "SPECIAL"})", error::kMissingField, "code"},
    });
    // A missing `played` is named in the path, but a `played` of the wrong type is reported
    // without one.
    expect_refused<RealizationDto>({
        {R"({"kind": "OTHER", "code": "x"})", error::kMissingField, "played"},
        {R"({"kind": "OTHER", "code": "x", "played": "yes"})", error::kInvalidType, ""},
    });
    auto unknown = read_value<NominalOutcomeDto>(R"({"kind": "win"})");
    ASSERT_FALSE(unknown.ok());
    // The last argument of the error lists the accepted kinds in a fixed order, WIN to SPECIAL.
    // Adding or reordering a kind changes this list.
    EXPECT_EQ(unknown.error().arguments().back(),
              (quorvane_core::arguments::Argument{
                  "expected",
                  {quorvane_core::arguments::ListArgument{
                      quorvane_core::arguments::ScalarKind::Text,
                      {{quorvane_core::arguments::TextArgument{"WIN"}}, {quorvane_core::arguments::TextArgument{"DRAW"}},
                       {quorvane_core::arguments::TextArgument{"LOSS"}}, {quorvane_core::arguments::TextArgument{"SPECIAL"}}}}}}));
}

TEST(ResultRecords, ReadParticipationsAndSeats) {
    // The record keeps the points as written, -2/4, neither reduced nor refused for being
    // negative.
    expect_read<result::ParticipationDto>({
        {R"({"participant": 7, "kind": {"kind": "REQUESTED_BYE"}, "points": {"numerator": -2, "denominator": 4}})",
         {7, {result::ParticipationKindDto::RequestedBye{}}, {-2, 4}}},
    });
    // `kind` has to be a tagged value even when the kind has no content, so a bare text is a wrong
    // type. A negative numerator is accepted above, but a negative denominator is not. Errors
    // inside the points carry the whole path, as in `points.scale`.
    expect_refused<result::ParticipationDto>({
        {R"({"participant": 7, "kind": "REQUESTED_BYE", "points": [1, 2]})", error::kInvalidType, "kind"},
        {R"({"participant": -1, "kind": {"kind": "ABSENCE"}, "points": [1, 2]})", error::kInvalidValue, "participant"},
        {R"({"participant": 1, "kind": {"kind": "ABSENCE"}, "points": {"numerator": 1, "denominator": -2}})",
         error::kInvalidValue, "points.denominator"},
        {R"({"participant": 1, "kind": {"kind": "ABSENCE"}, "points": {"numerator": 1, "denominator": 2, "scale": 1}})",
         error::kUnknownField, "points.scale"},
    });
    // An outcome of null and an outcome left out read as the same value.
    expect_read<encounter::EncounterSeatDto>({
        {R"({"participant": 1, "role": "WHITE"})", {1, "WHITE", std::nullopt}},
        {R"({"participant": 1, "role": "WHITE", "outcome": null})", {1, "WHITE", std::nullopt}},
    });
    expect_refused<encounter::EncounterDto>({
        {R"({"id": 1, "status": "scheduled", "seats": []})", error::kUnknownVariant, "status"},
    });
    // The writer uses one of the two forms only: an absent outcome leaves no key and is not
    // written as null.
    EXPECT_EQ(codec::write_compact(encounter::EncounterSeatDto{1, "WHITE", std::nullopt}).value(),
              R"({"participant":1,"role":"WHITE"})");
}

TEST(SnapshotRecords, ReadWhatTheyHoldAndNothingElse) {
    // Identifier 0 and pairing number 0 are read without error, because the record checks only
    // shape and range, not whether a number makes sense.
    expect_read<snapshot::ParticipantDto>({
        {R"({"id": 0, "pairing_number": 0, "entry_round": 1})", {0, 0, 1, std::nullopt}},
        {R"({"id": 3, "pairing_number": 2, "entry_round": 1, "withdrawal_round": 4})", {3, 2, 1, 4}},
    });
    // 4294967296 is 2^32, one more than an unsigned 32-bit number can hold. It is refused and not
    // wrapped round to 0.
    expect_refused<snapshot::ParticipantDto>({
        {R"({"id": 3, "pairing_number": 2, "entry_round": 1, "rating": 2000})", error::kUnknownField, "rating"},
        {R"({"id": 3, "entry_round": 1})", error::kMissingField, "pairing_number"},
        {R"({"id": 3, "pairing_number": 4294967296, "entry_round": 1})", error::kInvalidValue, "pairing_number"},
    });
    expect_refused<snapshot::RoundDto>({
        {R"({"number": 1, "provenance": "generated", "encounters": [], "participations": []})", error::kUnknownVariant,
         "provenance"},
    });
    // The closing brace is left off on purpose, so that each use below can add `external_facts` or
    // close the object at once.
    const std::string section = R"({"schema_version": 1, "tournament_id": 0, "ruleset": "x", "layout": [],
                                    "configuration": {}, "participants": [], "rounds": [])";
    // The key may be missing, and the list is then empty, the same as when it is written as [].
    auto without_facts = read_value<snapshot::SnapshotDto>(section + "}");
    ASSERT_TRUE(without_facts.ok());
    EXPECT_TRUE(without_facts.value().external_facts.empty());
    EXPECT_TRUE(read_value<snapshot::SnapshotDto>(section + R"(, "external_facts": []})").ok());
    // Only an empty list can be read in these rows. A text or an object with one key is taken for
    // the name of a variant and refused at its index, while a number is a syntax error without a
    // path.
    expect_refused<snapshot::SnapshotDto>({
        {section + R"(, "external_facts": ["x"]})", error::kUnknownVariant, "external_facts[0]"},
        {section + R"(, "external_facts": [{"x": null}]})", error::kUnknownVariant, "external_facts[0]"},
        {section + R"(, "external_facts": [1]})", error::kSyntax, ""},
    });
}

TEST(SnapshotRecords, AreWrittenInTheirKeyOrder) {
    snapshot::SnapshotDto section;
    section.schema_version = 1;
    section.tournament_id = 9;
    section.ruleset = "fide:dutch:2026-02-01";
    section.layout = {"WHITE", "BLACK"};
    section.participants = {{1, 1, 1, std::nullopt}, {2, 2, 1, 3}};
    // The document form is indented by two spaces and ends without a line break. Empty lists are
    // written, among them `external_facts`, but a withdrawal round appears only for the
    // participant who has one. The comparison is exact, so a new key or a moved one shows here.
    EXPECT_EQ(codec::write_document(section).value(), R"({
  "schema_version": 1,
  "tournament_id": 9,
  "ruleset": "fide:dutch:2026-02-01",
  "layout": [
    "WHITE",
    "BLACK"
  ],
  "configuration": {
    "values": [],
    "random_events": []
  },
  "participants": [
    {
      "id": 1,
      "pairing_number": 1,
      "entry_round": 1
    },
    {
      "id": 2,
      "pairing_number": 2,
      "entry_round": 1,
      "withdrawal_round": 3
    }
  ],
  "rounds": [],
  "external_facts": []
})");
}

using config::ScopeKeyDto;

TEST(ConfigurationRecords, ReadScopesAndValues) {
    // Both lists may be left out, and an empty object equals one with two empty lists.
    expect_read<config::ConfigurationDto>({
        {"{}", {}},
        {R"({"values": [], "random_events": []})", {}},
    });
    // The tournament scope has no content, so the `round` beside it is ignored. Round 0 and group
    // 0 are accepted, as the record does not judge the numbers.
    expect_read<ScopeKeyDto>({
        {R"({"kind": "TOURNAMENT", "round": 3})", {ScopeKeyDto::Tournament{}}},
        {R"({"round": 0, "kind": "ROUND"})", {ScopeKeyDto::Round{0}}},
        {R"({"kind": "GROUP", "group": 0})", {ScopeKeyDto::Group{0}}},
    });
    // A round scope refuses a further `group`, though the tournament scope ignores a `round`.
    // Giving `kind` twice is refused even when both say the same. A missing key or a bad `kind` is
    // named in the path, while a bad value inside the scope, such as the text "1" or 2^32, is
    // reported without one.
    expect_refused<ScopeKeyDto>({
        {R"({"kind": "ROUND"})", error::kMissingField, "round"},
        {R"({"kind": "ROUND", "round": 1, "group": 2})", error::kUnknownField, ""},
        {R"({"round": 1})", error::kMissingField, "kind"},
        {R"({"kind": "round", "round": 1})", error::kUnknownVariant, "kind"},
        {R"({"kind": 2})", error::kInvalidType, "kind"},
        {R"({"kind": "ROUND", "kind": "ROUND", "round": 1})", error::kInvalidValue, ""},
        {R"({"kind": "ROUND", "round": "1"})", error::kInvalidType, ""},
        {R"({"kind": "PARTICIPANT", "participant": -1})", error::kInvalidValue, ""},
        {R"({"kind": "ROUND", "round": 4294967296})", error::kInvalidValue, ""},
        {R"(["ROUND"])", error::kInvalidValue, ""},
    });
    // 1.5 is the wrong type for an integer, whereas 9223372036854775808 has the right type but is
    // 2^63, one past the largest signed 64-bit number. The missing denominator is named without
    // the `value` that holds it.
    expect_refused<config::ParameterValueDto>({
        {R"({"kind": "INTEGER", "value": 1.5})", error::kInvalidType, ""},
        {R"({"kind": "CHOICE", "value": 1})", error::kInvalidType, ""},
        {R"({"kind": "INTEGER", "value": 9223372036854775808})", error::kInvalidValue, ""},
        {R"({"kind": "POINTS", "value": {"numerator": 1}})", error::kMissingField, "denominator"},
    });
    expect_refused<config::ConfiguredValueDto>({
        {R"({"parameter": "a.b", "at": {"kind": "TOURNAMENT"}, "value": {"kind": "BOOLEAN", "value": true},
             "source": "randomly_determined"})",
         error::kUnknownVariant, "source"},
    });
}

TEST(DecisionPolicyRecord, ReadsItsWordsExactly) {
    const diagnostics::DecisionPolicyDto policy{diagnostics::MissingParametersDto::Reject, diagnostics::DetailDto::Off};
    // The document text is used both ways, compared with the exact expected form and then read
    // back into an equal policy.
    const std::string text = codec::write_document(policy).value();
    EXPECT_EQ(text, "{\n  \"missing_parameters\": \"REJECT\",\n  \"diagnostics\": \"OFF\"\n}");
    EXPECT_EQ(codec::read_plain_document<diagnostics::DecisionPolicyDto>(text).value(), policy);
    // The keys may come in either order on reading, although they are written in one fixed order.
    expect_read<diagnostics::DecisionPolicyDto>({
        {R"({"diagnostics": "FULL", "missing_parameters": "IMPLEMENTATION_SELECT"})",
         {diagnostics::MissingParametersDto::ImplementationSelect, diagnostics::DetailDto::Full}},
    });
    // Neither key has a default, so leaving out `diagnostics` is an error and does not mean OFF.
    // This is a plain record, so its unknown key is named in the path, unlike one in a tagged
    // value.
    expect_refused<diagnostics::DecisionPolicyDto>({
        {R"({"missing_parameters": "REJECT", "diagnostics": "off"})", error::kUnknownVariant, "diagnostics"},
        {R"({"missing_parameters": "REJECT"})", error::kMissingField, "diagnostics"},
        {R"({"missing_parameters": "REJECT", "diagnostics": "OFF", "level": 1})", error::kUnknownField, "level"},
    });
}

}  // namespace json_records_test
