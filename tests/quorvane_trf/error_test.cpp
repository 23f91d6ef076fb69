/*
 * Fixes what each TRF error shows to the outside: its code, its English message and its typed
 * arguments. A table holds one row for each error case and goes through expect_error_table(); the
 * helpers at() and field() build the expected arguments in the order the errors give them. The
 * tests after it cover the shared pieces, namely the position, the keyword that names a field, and
 * the quoting of text taken from the input.
 */
#include "quorvane_trf/error.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/error_table_support.hpp"

namespace quorvane_trf::error {
namespace {

using quorvane_core::arguments::KeywordArgument;
using quorvane_core::testing_support::ErrorRow;
using quorvane_core::testing_support::expect_error_table;

// The arguments of every case begin with line and column, in that order; what belongs to one case
// alone follows them.
std::vector<Argument> at(std::int64_t line, std::int64_t column, std::vector<Argument> more = {}) {
    std::vector<Argument> all{Argument::integer("line", line), Argument::integer("column", column)};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// The message shows a field's label, but the argument carries its keyword together with the full
// set of allowed words.
Argument field(std::string_view word) { return Argument::keyword("field", word, field_keywords()); }

TEST(TrfError, EveryCaseHasItsCodeMessageAndArguments) {
    // The first braces of each error are its line and column. An identifier is quoted in the
    // message but bare in the arguments. The bytes of bad encoding are written in hexadecimal even
    // where they are printable, so FF, 00 and the letter a become \xFF\x00\x61; the explicit
    // length 3 keeps the zero byte from ending the string. A label's record number, as in "number
    // of rounds (142)", appears in the message but not in the keyword.
    const ErrorRow<TrfError> rows[] = {
        {BlankLine{{1, 1}}, "TRF_BLANK_LINE", "line 1, column 1: blank line", at(1, 1)},
        {UnknownRecord{{2, 1}, "999"}, "TRF_UNKNOWN_RECORD", "line 2, column 1: unknown record identifier \"999\"",
         at(2, 1, {Argument::text("identifier", "999")})},
        {MissingSeparator{{4, 4}}, "TRF_MISSING_SEPARATOR",
         "line 4, column 4: expected a blank after the record identifier", at(4, 4)},
        {ExpectedBlank{{5, 9}}, "TRF_EXPECTED_BLANK", "line 5, column 9: expected a blank", at(5, 9)},
        {InvalidNumber{{3, 81}, label::kPoints}, "TRF_INVALID_NUMBER", "line 3, column 81: points: not a number",
         at(3, 81, {field("points")})},
        {NumberOutOfRange{{6, 8}, label::kStartingRank}, "TRF_NUMBER_OUT_OF_RANGE",
         "line 6, column 8: starting rank: number out of range", at(6, 8, {field("starting_rank")})},
        {InvalidPoints{{7, 82}, label::kPoints}, "TRF_INVALID_POINTS", "line 7, column 82: points: not a points value",
         at(7, 82, {field("points")})},
        {InvalidColour{{8, 97}}, "TRF_INVALID_COLOUR", "line 8, column 97: colour must be w, b or -", at(8, 97)},
        {InvalidResult{{9, 99}}, "TRF_INVALID_RESULT", "line 9, column 99: not a result code", at(9, 99)},
        {InvalidCode{{10, 5}, label::kByeType}, "TRF_INVALID_CODE", "line 10, column 5: bye type: not an allowed code",
         at(10, 5, {field("bye_type")})},
        {MissingField{{11, 5}, label::kNumberOfRounds}, "TRF_MISSING_FIELD",
         "line 11, column 5: number of rounds (142): missing", at(11, 5, {field("number_of_rounds")})},
        {FieldTooLong{{12, 15}, label::kName, 33}, "TRF_FIELD_TOO_LONG",
         "line 12, column 15: name: longer than 33 characters",
         at(12, 15, {field("name"), Argument::integer("width", 33)})},
        {PointsNotRepresentable{{13, 81}, label::kPoints}, "TRF_POINTS_NOT_REPRESENTABLE",
         "line 13, column 81: points: points cannot be written in four characters", at(13, 81, {field("points")})},
        {ControlCharacter{{14, 11}, label::kTitle}, "TRF_CONTROL_CHARACTER",
         "line 14, column 11: title: contains a control character", at(14, 11, {field("title")})},
        {TextTooLarge{{15, 3}, 67108864}, "TRF_TEXT_TOO_LARGE",
         "line 15, column 3: the text is larger than 67108864 bytes",
         at(15, 3, {Argument::integer("limit", 67108864)})},
        {InvalidEncoding{{16, 2}, std::string("\xff\0a", 3)}, "TRF_INVALID_ENCODING",
         "line 16, column 2: not UTF-8 text (the bytes \\xFF\\x00\\x61)",
         at(16, 2, {Argument::text("bytes", "\\xFF\\x00\\x61")})},
        {TeamTournament{{17, 1}, "192 FIDE_TEAM_SWISS"}, "TRF_TEAM_TOURNAMENT_UNSUPPORTED",
         "line 17, column 1: team tournaments are not supported (192 FIDE_TEAM_SWISS)",
         at(17, 1, {Argument::text("evidence", "192 FIDE_TEAM_SWISS")})},
    };
    expect_error_table(rows);
}

// The position can be read from the general error type without knowing which case it holds.
TEST(TrfError, NamesItsLineAndColumn) {
    const TrfError error = FieldTooLong{{12, 15}, label::kName, 33};
    EXPECT_EQ(error.line(), 12u);
    EXPECT_EQ(error.column(), 15u);
}

// Positions are unsigned but integer arguments are signed 64-bit; a plain cast of UINT64_MAX would
// give -1, so the value stops at INT64_MAX instead.
TEST(TrfError, PositionsBeyondTheSignedRangeSaturate) {
    const auto arguments = BlankLine{{UINT64_MAX, 1}}.arguments();
    EXPECT_EQ(arguments[0], Argument::integer("line", INT64_MAX));
}

TEST(TrfError, FieldKeywordCarriesTheWholeAllowedList) {
    const auto arguments = InvalidNumber{{1, 5}, label::kFideNumber}.arguments();
    // Index 2 is the first place after line and column. The reference points into arguments, which
    // must therefore stay alive through the checks.
    const auto& keyword = std::get<KeywordArgument>(arguments[2].value.value);
    EXPECT_EQ(keyword.word, "fide_number");
    // Compared as a vector, so the order of the words counts as well as their presence.
    EXPECT_EQ(std::vector<std::string_view>(keyword.set.begin(), keyword.set.end()),
              (std::vector<std::string_view>{"comment", "tournament_record", "record", "bye_record", "bye_type",
                                             "bye_round", "starting_rank", "sex", "title", "name", "rating",
                                             "federation", "fide_number", "birth_date", "points", "rank",
                                             "opponent", "colour", "result", "number_of_rounds", "initial_colour",
                                             "scoring_point_system", "other"}));
}

// A label added without a word of its own would come out as "other", so a new label needs a row
// here and a place in the list of allowed words.
TEST(FieldWord, NamesEveryLabelAndNothingElse) {
    const struct {
        std::string_view label;
        std::string_view word;
    } cases[] = {
        {"starting rank", "starting_rank"},
        {"sex", "sex"},
        {"title", "title"},
        {"name", "name"},
        {"rating", "rating"},
        {"federation", "federation"},
        {"FIDE number", "fide_number"},
        {"birth date", "birth_date"},
        {"points", "points"},
        {"rank", "rank"},
        {"opponent", "opponent"},
        {"colour", "colour"},
        {"result", "result"},
        {"bye type", "bye_type"},
        {"bye round", "bye_round"},
        {"bye record (240)", "bye_record"},
        {"tournament record", "tournament_record"},
        {"record", "record"},
        {"comment", "comment"},
        {"number of rounds (142)", "number_of_rounds"},
        {"initial colour (152)", "initial_colour"},
        {"scoring point system (162)", "scoring_point_system"},
        // The comparison is exact: case and the record number matter.
        {"Points", "other"},
        {"fide number", "other"},
        {"number of rounds", "other"},
        {"", "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(field_word(c.label), c.word);
    }
}

TEST(Quoted, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(error::quoted("999"), "\"999\"");
    EXPECT_EQ(error::quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(error::quoted("\t\r\n"), "\"\\t\\r\\n\"");
    // The length 3 is needed because the text starts with a zero byte. The error:: in front keeps
    // argument-dependent lookup from bringing in std::quoted for a std::string.
    EXPECT_EQ(error::quoted(std::string("\0\x1b\x7f", 3)), "\"\\0\\u{1b}\\u{7f}\"");
    EXPECT_EQ(error::quoted("\u0085"), "\"\\u{85}\"");
    // A byte-order mark is no control character; it is shown as it is.
    EXPECT_EQ(error::quoted("\uFEFF01"), "\"\uFEFF01\"");
    // A stray byte is shown as the replacement character, so the message stays UTF-8.
    EXPECT_EQ(error::quoted("\xff" "01"), "\"\uFFFD01\"");
}

}  // namespace
}  // namespace quorvane_trf::error
