// The exchange records of the participants-file import: the page's read options as the command
// channel hands them over, and the preview reply.

#include "quorvane_json/participants_file/dto.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/participants_file/participants_support.hpp"
#include "quorvane_json/record/convert.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace quorvane_json::participants_file::dto {
namespace {

using participants_support::bytes_of;

/// The options read from the JSON value as the command channel reads them, or the field error
/// as "CODE at path: message".
std::variant<ReadOptionsDto, std::string> options_value(std::string_view text) {
    // Text that does not parse is a defect of the test, so a returned string comes from the record
    // reader and not from the parser. That is why the repeated key among the refusals below has to
    // get past syntax::parse first.
    auto document = syntax::parse(text);
    if (!document.ok()) throw quorvane_core::Defect("the test's options are not JSON");
    auto read = record::read<ReadOptionsDto>(document.value().root());
    if (read.ok()) return std::move(read).value();
    // The record reader's error is turned into a field error here, as that carries the path the
    // tests compare. A refusal of the outermost value has an empty path, which the format writes
    // as "CODE at : message".
    const quorvane_json::error::FieldError refusal = codec::field_error(read.error());
    return fmt::format("{} at {}: {}", refusal.code(), refusal.path(), refusal.message());
}

// Goes one step beyond options_value: the record is converted by options_from_dto, so tests using
// this cover both reading and conversion. A refusal is thrown with its text, which then shows in
// the test's failure.
ReadOptions options_of(std::string_view text) {
    auto read = options_value(text);
    if (auto* refused = std::get_if<std::string>(&read)) throw quorvane_core::Defect("refused: " + *refused);
    return options_from_dto(std::get<ReadOptionsDto>(read));
}

// The reverse of options_of: here a successful read is the defect. The conversion to ReadOptions
// is not reached, so the refusals checked through this are those of the record itself.
std::string refusal_of(std::string_view text) {
    auto read = options_value(text);
    if (!std::holds_alternative<std::string>(read)) throw quorvane_core::Defect("the test's options were read");
    return std::get<std::string>(read);
}

TEST(ReadOptionsRecord, LeftOutMeansNothingNamedAndTheMaximumLimits) {
    // A record may also come as an array of its members in order: encoding, separator, mapping,
    // bounds. "[]" leaves out all four. In the longer array mapping is [] and not null, because
    // null is refused for a mapping, as a case further down checks.
    for (const char* text : {"{}", R"({"bounds": {}})", R"({"bounds": null, "encoding": null, "separator": null})",
                             "[]", "[null, null, [], null]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(options_of(text), ReadOptions{});
    }
}

TEST(ReadOptionsRecord, IsTakenMemberForMember) {
    // The mapping mixes the accepted shapes: an object with both members, one without a field, one
    // with a null field, and the array [2, "tpn"], read as column 2 and field tpn. In the bounds,
    // rows is 0 to show that a given zero is kept and not taken for a limit left out.
    const ReadOptions options = options_of(R"({"encoding": "windows-1250", "separator": "tab",
        "mapping": [{"column": 3, "field": "surname"}, {"column": 4}, {"column": 1, "field": null}, [2, "tpn"]],
        "bounds": {"rows": 0, "columns": 20000}})");
    EXPECT_EQ(options.encoding, Encoding::Windows1250);
    EXPECT_EQ(options.separator, Separator::Tab);
    // A missing field and a null one both become std::nullopt. The entries stay in the order
    // given, 3, 4, 1, 2, and are not sorted by column.
    EXPECT_EQ(options.mapping, (std::vector<ColumnMapping>{{3, Field::Surname}, {4, std::nullopt}, {1, std::nullopt},
                                                           {2, Field::Tpn}}));
    // A limit is passed on as given; the reader lowers one above its maximum.
    EXPECT_EQ(options.bounds, (Bounds{Bounds::kMaxFileSize, 0, 20'000, Bounds::kMaxCellLength}));
    // The options still hold 20,000 columns; it is used() that yields the lowered limit.
    EXPECT_EQ(options.bounds.used().columns, Bounds::kMaxColumns);
    // Each keyword converts to the member of the same position.
    const std::pair<std::string, Encoding> encodings[] = {
        {"utf-8", Encoding::Utf8},           {"utf-16le", Encoding::Utf16Le},       {"utf-16be", Encoding::Utf16Be},
        {"windows-1250", Encoding::Windows1250}, {"windows-1252", Encoding::Windows1252},
        {"iso-8859-1", Encoding::Iso8859_1}, {"iso-8859-2", Encoding::Iso8859_2}};
    // The doubled braces are fmt's escape for literal ones, so the word utf-8 gives {"encoding":
    // "utf-8"}. The word is streamed into the failure to tell which keyword was converted wrongly.
    for (const auto& [word, encoding] : encodings)
        EXPECT_EQ(options_of(fmt::format(R"({{"encoding": "{}"}})", word)).encoding, encoding) << word;
    // The cast relies on the fields being numbered from 0 to kFields - 1 without gaps. A field
    // added within that count is tested here without a change, through the array form, such as
    // [[1, "surname"]].
    for (std::size_t i = 0; i < options::kFields; ++i) {
        const auto field = static_cast<Field>(i);
        EXPECT_EQ(options_of(fmt::format(R"({{"mapping": [[1, "{}"]]}})", options::keyword(field))).mapping[0].field,
                  field);
    }
}

TEST(ReadOptionsRecord, RefusesWhatItDoesNotDeclare) {
    // Each case pairs the options with the code and path its refusal must begin with. Keywords are
    // matched by exact case, so "UTF-8" and "Surname" are unknown. For a limit, -1 is an invalid
    // value, while 1.5 and "10" are of an invalid type. The repeated key is refused with an empty
    // path, hence "at :" with nothing between.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"encoding": "UTF-8"})", "JSN_UNKNOWN_VARIANT at encoding"},
        {R"({"separator": "space"})", "JSN_UNKNOWN_VARIANT at separator"},
        {R"({"mapping": [{"field": "surname"}]})", "JSN_MISSING_FIELD at mapping[0].column"},
        {R"({"mapping": [{"column": 1, "field": "Surname"}]})", "JSN_UNKNOWN_VARIANT at mapping[0].field"},
        {R"({"mapping": [{"column": 1, "width": 2}]})", "JSN_UNKNOWN_FIELD at mapping[0].width"},
        {R"({"mapping": null})", "JSN_INVALID_TYPE at mapping"},
        {R"({"mapping": {}})", "JSN_INVALID_TYPE at mapping"},
        {R"({"bounds": {"rows": -1}})", "JSN_INVALID_VALUE at bounds.rows"},
        {R"({"bounds": {"rows": 1.5}})", "JSN_INVALID_TYPE at bounds.rows"},
        {R"({"bounds": {"rows": "10"}})", "JSN_INVALID_TYPE at bounds.rows"},
        {R"({"bounds": {"lines": 10}})", "JSN_UNKNOWN_FIELD at bounds.lines"},
        {R"({"delimiter": "tab"})", "JSN_UNKNOWN_FIELD at delimiter"},
        {R"({"encoding": "utf-8", "encoding": "utf-8"})", "JSN_INVALID_VALUE at :"},
    };
    for (const auto& [text, refusal] : cases) {
        SCOPED_TRACE(text);
        // Comparing the beginning leaves the wording of the message free to change without
        // touching this table.
        EXPECT_THAT(refusal_of(text), ::testing::StartsWith(refusal));
    }
}

TEST(ReadOptionsRecord, NamesTheRecordsItExpects) {
    // A value of the wrong kind is given at each level: the options themselves, the bounds, and
    // one mapping entry. The record's name is part of the message, so a record renamed there needs
    // its line here changed as well.
    EXPECT_THAT(refusal_of(R"("utf-8")"), ::testing::HasSubstr("struct ReadOptionsDto"));
    EXPECT_THAT(refusal_of(R"({"bounds": true})"), ::testing::HasSubstr("struct BoundsDto"));
    EXPECT_THAT(refusal_of(R"({"mapping": [7]})"), ::testing::HasSubstr("struct ColumnMappingDto"));
}

Tournament one_participant() {
    quorvane_application::tournament::TournamentSetup setup;
    setup.number_of_rounds(5);
    // The next test's file repeats the FIDE ID 12 under another name, so the duplicate it expects
    // can be found by the ID alone.
    setup.players.push_back({quorvane_application::types::PlayerDetails{}
                                 .with_surname("Smith")
                                 .with_given_name("Ann")
                                 .with_fide_id("12"),
                             std::nullopt});
    auto created = setup.create();
    if (!created.ok()) throw quorvane_core::Defect(created.error().message());
    return std::move(created).value();
}

TEST(PreviewReply, IsCompactAndWritesEveryKey) {
    const Tournament tournament = one_participant();
    // The quoted name holds a comma while the cells are split at semicolons, and it is then
    // divided into surname and given name. The row has four cells under five headings, so its TPN
    // is written as null. The title "gm" comes back as "GM".
    auto read = preview(bytes_of("Name;Club;Fide-ID;Tit;TPN\n\"Jones, Bob\";X;12;gm\n"), {}, tournament);
    ASSERT_TRUE(read.ok());
    // The tournament is passed again for the conversion, because the reply writes the participant
    // of a finding with identifier, TPN and name.
    auto text = codec::write_compact(preview_to_dto(read.value(), tournament));
    ASSERT_TRUE(text.ok());
    // Comparing the whole text fixes the order of the keys, the absence of spaces, and null for
    // what is empty. The duplicate row remains addable but is not selected.
    EXPECT_EQ(text.value(),
              R"({"encoding":"utf-8","encoding_source":"valid","separator":"semicolon","separator_source":"detected",)"
              R"("columns":[{"number":1,"label":"Name","field":"name","source":"recognized"},)"
              R"({"number":2,"label":"Club","field":null,"source":null},)"
              R"({"number":3,"label":"Fide-ID","field":"fide_id","source":"recognized"},)"
              R"({"number":4,"label":"Tit","field":"title","source":"recognized"},)"
              R"({"number":5,"label":"TPN","field":"tpn","source":"recognized"}],)"
              R"("findings":[{"code":"PFL_COLUMN_NOT_READ","message":"column 2 (\"Club\") is not read: no field has its name",)"
              R"("arguments":[{"name":"column","kind":"int","value":2},{"name":"label","kind":"text","value":"Club"}]}],)"
              R"("rows":[{"line":2,"surname":"Jones","given_name":"Bob","full_name":"Jones, Bob","title":"GM",)"
              R"("unrecognized_title":null,"international_rating":null,"national_rating":null,"federation":null,)"
              R"("fide_id":"12","birth_date":null,"sex":null,"tpn":null,)"
              R"("findings":[{"code":"PFL_DUPLICATE_PARTICIPANT","message":"line 2 has the FIDE ID of player 1 of the tournament",)"
              R"("arguments":[{"name":"line","kind":"int","value":2},{"name":"by","kind":"keyword","value":"fide_id"},)"
              R"({"name":"player","kind":"participant","value":{"id":1,"tpn":1,"name":"Smith, Ann"}}]}],)"
              R"("addable":true,"selected":false}]})");
}

TEST(PreviewReply, ARepeatedColumnIsWrittenAsNotRead) {
    const Tournament tournament = one_participant();
    // The second heading is recognized as well, but its field is already taken by the first. The
    // reply must then show neither a field nor a source for it, and one finding for the file
    // reports the repeat.
    auto read = preview(bytes_of("Surname;Surname\nA;B\n"), {}, tournament);
    ASSERT_TRUE(read.ok());
    const PreviewDto reply = preview_to_dto(read.value(), tournament);
    ASSERT_EQ(reply.columns.size(), 2u);
    EXPECT_EQ(reply.columns[1].field, std::nullopt);
    EXPECT_EQ(reply.columns[1].source, std::nullopt);
    ASSERT_EQ(reply.findings.size(), 1u);
    EXPECT_EQ(reply.findings[0].code, "PFL_FIELD_REPEATED");
    EXPECT_FALSE(reply.rows.at(0).addable);

    ReadOptions mapped;
    // Mapping entries count columns from 1 and the reply's vector from 0, so the entry for column
    // 2 is checked at columns[1]. Naming the field there gives the repeated heading a source
    // again.
    mapped.mapping = {{2, Field::GivenName}};
    auto remapped = preview(bytes_of("Surname;Surname\nA;B\n"), mapped, tournament);
    ASSERT_TRUE(remapped.ok());
    EXPECT_EQ(preview_to_dto(remapped.value(), tournament).columns[1].source, "mapped");
}

}  // namespace
}  // namespace quorvane_json::participants_file::dto
