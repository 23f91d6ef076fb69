/*
 * Pins down which codes, values and result characters the record types accept. The tables list
 * accepted input beside near misses, and the value readers of records 142, 152 and 162 are tested
 * in three steps: which problem is reported at which column, which value comes out, and what blank
 * text means. Records are built from a code and a text, without going through the parser.
 */
#include "quorvane_trf/record.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_trf/record_support.hpp"

namespace quorvane_trf::record {
namespace {

using Kind = ValueProblem::Kind;

using testing_support::points;
using testing_support::tournament;

// The list also fixes the order of all(), since both are compared index by index. The size is
// asserted first, so that the loop cannot run past the end of the shorter one.
TEST(TournamentTag, AcceptsExactlyTheTwentyFourCodes) {
    const std::vector<std::string_view> codes = {"012", "022", "032", "042", "052", "062", "072", "082",
                                                 "092", "102", "112", "122", "132", "142", "152", "162",
                                                 "172", "182", "192", "202", "212", "222", "352", "362"};
    ASSERT_EQ(TournamentTag::all().size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(TournamentTag::all()[i].code(), codes[i]);
        const std::optional<TournamentTag> tag = TournamentTag::from_code(codes[i]);
        ASSERT_TRUE(tag) << codes[i];
        EXPECT_EQ(tag->code(), codes[i]);
    }
    // Near misses: 013 is a code of the other records, and a missing digit, an extra digit or a
    // trailing blank is not forgiven.
    for (std::string_view other : {"001", "240", "013", "252", "12", "0120", "012 ", "XXR", ""})
        EXPECT_FALSE(TournamentTag::from_code(other)) << other;
}

// One text for the reader of its code. Columns are those of the whole line, where the text starts
// at column 5 after the code and a blank. In "W 1.0 W 0.5" the second W is therefore at 11, and
// for a lone W the missing value is reported at 6, just behind it.
struct ValueCase {
    const char* name;
    const char* code;
    const char* text;
    std::optional<ValueProblem> problem;  // empty: read
};
// Makes GoogleTest show the case's name instead of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

// The problems of records 142, 152 and 162; a case without one is read (its value is checked in
// the tests below).
const ValueCase kValueCases[] = {
    {"RoundsNine", "142", "9", std::nullopt},
    {"RoundsWithPlus", "142", "+9", std::nullopt},
    {"RoundsFirstTokenOnly", "142", "9 10", std::nullopt},
    {"RoundsLargest", "142", "4294967295", std::nullopt},
    {"RoundsZero", "142", "0", ValueProblem{5, Kind::NumberOutOfRange}},
    {"RoundsWord", "142", " x", ValueProblem{6, Kind::NotANumber}},
    {"RoundsLonePlus", "142", "+", ValueProblem{5, Kind::NotANumber}},
    {"RoundsNegative", "142", "-3", ValueProblem{5, Kind::NotANumber}},
    {"RoundsAboveThirtyTwoBits", "142", "4294967296", ValueProblem{5, Kind::NotANumber}},
    {"ColourWhite", "152", "w", std::nullopt},
    {"ColourBlack", "152", "B", std::nullopt},
    {"ColourWord", "152", "white", ValueProblem{5, Kind::NotAnAllowedCode}},
    {"ScoringThreePairs", "162", "W1 D0.5 L0", std::nullopt},
    {"ScoringRepeatedLetter", "162", "W 1.0 W 0.5", ValueProblem{11, Kind::NotAnAllowedCode}},
    {"ScoringLowerCaseLetter", "162", "w1", ValueProblem{5, Kind::NotAnAllowedCode}},
    {"ScoringLetterAlone", "162", "W", ValueProblem{6, Kind::Missing}},
    {"ScoringLetterThenWord", "162", "W x", ValueProblem{7, Kind::Missing}},
    {"ScoringSlashEndsTheValue", "162", "W 1/2", ValueProblem{8, Kind::NotAnAllowedCode}},
    {"ScoringTwoPoints", "162", "W 1..5", ValueProblem{7, Kind::NotAPointsValue}},
    // Columns count characters: the ideographic space before the value is one column.
    {"ScoringColumnsCountCharacters", "162", "W\u3000x", ValueProblem{7, Kind::Missing}},
};
// The plain tests below can use the same suite name, because the parameterised ones are registered
// under the prefix Edges.
class ValueReaders : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueReaders, ReadOrReportTheColumn) {
    const ValueCase& c = GetParam();
    const TournamentRecord record = tournament(c.code, c.text);
    // Generic, as the three readers return different value types. A successful reading must also
    // hold a value: an empty one means that the record is absent, which would otherwise pass for a
    // case that is read.
    const auto problem = [&](const auto& reading) -> std::optional<ValueProblem> {
        if (reading.ok()) {
            EXPECT_TRUE(reading.value());
            return std::nullopt;
        }
        return reading.error();
    };
    const std::string_view code = c.code;
    if (code == "142") EXPECT_EQ(problem(record.number_of_rounds_value()), c.problem);
    else if (code == "152") EXPECT_EQ(problem(record.initial_colour_value()), c.problem);
    else EXPECT_EQ(problem(record.scoring_value()), c.problem);
}
// The names become parts of test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Edges, ValueReaders, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Blanks are optional both after a letter and between pairs: in "A 0.5P1" the P ends the first
// value and starts the next pair.
TEST(ValueReaders, GiveTheValues) {
    EXPECT_EQ(tournament("142", "9").number_of_rounds_value().value(), 9u);
    EXPECT_EQ(tournament("142", "+9").number_of_rounds_value().value(), 9u);
    EXPECT_EQ(tournament("142", "9 10").number_of_rounds_value().value(), 9u);
    EXPECT_EQ(tournament("152", "w").initial_colour_value().value(), ChessColour::White);
    EXPECT_EQ(tournament("152", "B").initial_colour_value().value(), ChessColour::Black);
    EXPECT_EQ(tournament("162", "W1 D0.5 L0").scoring_value().value(),
              (std::vector<ScoringPair>{{ScoringLetter::W, points(1, 1)},
                                        {ScoringLetter::D, points(1, 2)},
                                        {ScoringLetter::L, points(0, 1)}}));
    EXPECT_EQ(tournament("162", "X-1").scoring_value().value(),
              (std::vector<ScoringPair>{{ScoringLetter::X, points(-1, 1)}}));
    EXPECT_EQ(tournament("162", "A 0.5P1").scoring_value().value(),
              (std::vector<ScoringPair>{{ScoringLetter::A, points(1, 2)}, {ScoringLetter::P, points(1, 1)}}));
}

// Absence is a successful reading without a value, not a problem, and a tab counts as blank here.
TEST(ValueReaders, EmptyTextIsAbsent) {
    for (const char* text : {"", "  ", "\t"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tournament("142", text).number_of_rounds_value().value(), std::nullopt);
        EXPECT_EQ(tournament("152", text).initial_colour_value().value(), std::nullopt);
        EXPECT_EQ(tournament("162", text).scoring_value().value(), std::nullopt);
    }
}

TEST(OtherRecord, TeamRecordsAreTheSevenTeamCodes) {
    for (std::string_view code : {"013", "300", "310", "320", "330", "801", "802"})
        EXPECT_TRUE((OtherRecord{std::string(code), ""}.is_team_record())) << code;
    for (std::string_view code : {"250", "260", "299", "XXR", "BBW"})
        EXPECT_FALSE((OtherRecord{std::string(code), ""}.is_team_record())) << code;
}

// The text with the umlaut has three characters, all capitals, and is still refused: only A to Z
// count.
TEST(OtherRecord, AllowedCodesAreTheTenNumbersAndThreeCapitals) {
    for (std::string_view code : {"013", "250", "260", "299", "300", "310", "320", "330", "801", "802", "XXR", "ZZZ"})
        EXPECT_TRUE(OtherRecord::is_allowed_code(code)) << code;
    for (std::string_view code : {"999", "001", "240", "012", "XXr", "XX", "XXRR", "\u00c4BC", "###", ""})
        EXPECT_FALSE(OtherRecord::is_allowed_code(code)) << code;
}

// The string lists the characters in the numeric order of EntryResult, so the index is cast
// straight to the result. Reordering the enumerators breaks the test. Signs and digits have no
// lower case and are simply read twice.
TEST(EntryResult, EachCharacterReadsBackInEitherCase) {
    const std::string characters = "-+WDL1=0HFUZ";
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto result = static_cast<EntryResult>(i);
        EXPECT_EQ(character(result), characters[i]);
        EXPECT_EQ(entry_result(static_cast<unsigned char>(characters[i])), result);
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(characters[i])));
        EXPECT_EQ(entry_result(static_cast<unsigned char>(lower)), result);
    }
    EXPECT_EQ(character(EntryResult::None), ' ');
    EXPECT_EQ(entry_result(U' '), EntryResult::None);
    for (char32_t other : {U'2', U'x', U'*', U'\t', U'\u00d7'}) EXPECT_EQ(entry_result(other), std::nullopt);
}

}  // namespace
}  // namespace quorvane_trf::record
