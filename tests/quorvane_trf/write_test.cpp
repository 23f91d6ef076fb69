/*
 * Checks the writer from whole files down to the placing of one field. Sample records must give an
 * exact text, and refused records an exact error with its line, column and arguments. Further
 * tests cover the line ends, the limits on line and text size, and the helpers with_text and
 * place, which are called directly. Lines and columns count from one, and columns count
 * characters, not bytes; the line in an error is the record's position in the file.
 */
#include "quorvane_trf/write.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/record_support.hpp"

namespace quorvane_trf::write {
namespace {

using namespace error;
using namespace record;

using testing_support::expect_error;
using testing_support::points;
using testing_support::tournament;

// Starts from the shared default player, so a case states just the fields it is about.
PlayerRecord player(std::uint32_t rank, std::string name) {
    PlayerRecord record = testing_support::player(rank);
    record.name = std::move(name);
    return record;
}

struct SampleCase {
    const char* name;
    std::vector<Record> records;
    std::string text;  // with line feeds alone
};
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

// The padding is written as column arithmetic. "001    7      Alpha" fills 19 columns and 81 - 20
// = 61 blanks reach column 80, so the points start at column 81. In the same way 8 + 83 = 91
// columns precede the first round block at column 92. Trailing blanks are dropped, as in "0002 w"
// for a round without a result.
const SampleCase kSamples[] = {
    {"EmptyFile", {}, ""},
    {"PlayerWithPointsAndNoRounds", {[] { auto p = player(7, "Alpha"); p.points = points(1, 1); return p; }()},
     "001    7      Alpha" + std::string(81 - 20, ' ') + " 1.0\n"},
    // The round in columns 7 to 9 and each starting rank in four columns of its own, as other
    // programs read the record by its columns.
    {"ByeRecord", {ByeRecord{ByeType::Z, 12, {5, 1234}}}, "240 Z  12    5 1234\n"},
    {"ByeRecordOfTheLastRound", {ByeRecord{ByeType::H, 999, {3, 10, 9999}}}, "240 H 999    3   10 9999\n"},
    {"TextsLoseTrailingWhiteSpace",
     {Comment{"### note \u3000 "}, tournament("012", " Open\u3000 "), tournament("022", "   "),
      OtherRecord{"XXR", "9 "}},
     "### note\n012  Open\n022\nXXR 9\n"},
    {"EveryPlayerField",
     {[] {
         PlayerRecord p = player(12, "\u00d6zt\u00fcrk, \u015e\u00fckr\u00fc");
         p.sex = "w";
         p.title = "WGM";
         p.rating = "2415";
         p.federation = "TUR";
         p.fide_number = "34512345";
         p.birth_date = "1999/03/07";
         p.points = points(21, 2);
         p.rank = 4;
         // An opponent of zero and no opponent are both written as 0000, and a missing colour as a
         // hyphen. The empty third round still takes its full ten columns because a fourth
         // follows; without them the game against 45 would move into the third round's place.
         p.rounds = {{3, ChessColour::Black, EntryResult::One},
                     {0, std::nullopt, EntryResult::U},
                     {std::nullopt, std::nullopt, EntryResult::None},
                     {45, ChessColour::White, EntryResult::D}};
         return p;
     }()},
     // Columns count characters: the name's letters beyond ASCII take one column each.
     "001   12 wWGM \u00d6zt\u00fcrk, \u015e\u00fckr\u00fc                     2415 TUR 34512345    1999/03/07 10.5"
     "    4  0003 b 1  0000 - U  0000 -    0045 w D\n"},
    {"RoundsOnlyPadTheFieldsBefore", {[] {
         PlayerRecord p = player(1, "");
         p.rounds = {{2, ChessColour::White, EntryResult::None}};
         return p;
     }()},
     "001    1" + std::string(91 - 8, ' ') + "0002 w\n"},
};
class WriteSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(WriteSample, WritesTheCanonicalText) {
    const SampleCase& c = GetParam();
    const auto written = write_with(TrfFile{c.records}, true);
    ASSERT_TRUE(written.ok()) << written.error().message();
    EXPECT_EQ(written.value(), c.text);
}
INSTANTIATE_TEST_SUITE_P(Samples, WriteSample, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Write, EndsEveryLineWithCarriageReturnAndLineFeed) {
    const TrfFile file{{tournament("012", "Open"), OtherRecord{"XXR", "9"}}};
    EXPECT_EQ(write(file).value(), "012 Open\r\nXXR 9\r\n");
    EXPECT_EQ(write_with(file, false).value(), "012 Open\r\nXXR 9\r\n");
    EXPECT_EQ(write_with(file, true).value(), "012 Open\nXXR 9\n");
}

struct RefusalCase {
    const char* name;
    std::vector<Record> records;
    TrfError error;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
PlayerRecord player_with(void (*change)(PlayerRecord&)) {
    PlayerRecord p = player(1, "Alpha");
    change(p);
    return p;
}

// An error points at the first column of the field, not at the offending character: the tab in the
// title "G\tM" is reported at column 11, where the title begins. When two fields are bad the
// earlier one is reported, as the starting rank 10000 is ahead of the tab in the name. Line breaks
// have to be refused because "b\nXXR 9" would otherwise be written as two records. An OtherRecord
// may not carry the code of a tournament record such as 012.
const RefusalCase kRefusals[] = {
    {"CommentWithOneHash", {Comment{"# note"}}, InvalidCode{{1, 1}, label::kComment}},
    {"CommentWithTab", {Comment{"###\tnote"}}, ControlCharacter{{1, 1}, label::kComment}},
    {"CommentWithLineBreak", {Comment{"### a\n001"}}, ControlCharacter{{1, 1}, label::kComment}},
    {"TournamentTextWithLineFeed", {tournament("012", "a"), tournament("022", "b\nXXR 9")},
     ControlCharacter{{2, 5}, label::kTournamentRecord}},
    {"OtherCodeNumber", {OtherRecord{"999", "x"}}, UnknownRecord{{1, 1}, "999"}},
    {"OtherCodeLowerCase", {OtherRecord{"xxr", "x"}}, UnknownRecord{{1, 1}, "xxr"}},
    {"OtherCodeTag", {OtherRecord{"012", "x"}}, UnknownRecord{{1, 1}, "012"}},
    {"OtherTextWithControl", {OtherRecord{"XXR", "9\x7f"}}, ControlCharacter{{1, 5}, label::kRecord}},
    {"StartingRankZero", {player(0, "Alpha")}, NumberOutOfRange{{1, 5}, label::kStartingRank}},
    {"StartingRankTenThousand", {player(10000, "\t")}, NumberOutOfRange{{1, 5}, label::kStartingRank}},
    {"NameOfThirtyFourCharacters", {player(1, std::string(34, 'n'))}, FieldTooLong{{1, 15}, label::kName, 33}},
    {"NameOfThirtyFourWideCharacters",
     {player(1,
             [] {
                 std::string name;
                 // Makes 34 characters in 68 bytes; the limit of 33 in the expected error is in
                 // characters.
                 for (int i = 0; i < 34; ++i) name += "\u00e4";
                 return name;
             }())},
     FieldTooLong{{1, 15}, label::kName, 33}},
    {"TitleWithTab", {player_with([](PlayerRecord& p) { p.title = "G\tM"; })},
     ControlCharacter{{1, 11}, label::kTitle}},
    {"SexTooLong", {player_with([](PlayerRecord& p) { p.sex = "mw"; })}, FieldTooLong{{1, 10}, label::kSex, 1}},
    {"BirthDateTooLong", {player_with([](PlayerRecord& p) { p.birth_date = "1999/03/07/"; })},
     FieldTooLong{{1, 70}, label::kBirthDate, 10}},
    {"PointsThird", {player_with([](PlayerRecord& p) { p.points = points(1, 3); })},
     PointsNotRepresentable{{1, 81}, label::kPoints}},
    {"PointsHundred", {player_with([](PlayerRecord& p) { p.points = points(100, 1); })},
     PointsNotRepresentable{{1, 81}, label::kPoints}},
    {"RankTenThousand", {player_with([](PlayerRecord& p) { p.rank = 10000; })},
     NumberOutOfRange{{1, 86}, label::kRank}},
    {"SecondOpponentTenThousand",
     {player_with([](PlayerRecord& p) { p.rounds = {{2, ChessColour::White, EntryResult::One}, {10000, {}, {}}}; })},
     NumberOutOfRange{{1, 102}, label::kOpponent}},
    {"ByeRoundZero", {ByeRecord{ByeType::F, 0, {}}}, NumberOutOfRange{{1, 7}, label::kByeRound}},
    {"ByeRoundThousand", {ByeRecord{ByeType::H, 1000, {1}}}, NumberOutOfRange{{1, 7}, label::kByeRound}},
    {"ByeFirstRankZero", {ByeRecord{ByeType::F, 3, {0}}}, NumberOutOfRange{{1, 11}, label::kByeRecord}},
    // The column is the rank's own: the third rank's four columns begin at column 21.
    {"ByeRankAfterFourDigits", {ByeRecord{ByeType::F, 3, {1234, 5, 10000}}},
     NumberOutOfRange{{1, 21}, label::kByeRecord}},
    {"ErrorNamesTheRecordNumber", {Comment{"### a"}, OtherRecord{"XXR", "9"}, player(1, std::string(34, 'n'))},
     FieldTooLong{{3, 15}, label::kName, 33}},
};
class WriteRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WriteRefusal, NamesCodeLineColumnAndArguments) {
    const RefusalCase& c = GetParam();
    const auto written = write(TrfFile{c.records});
    ASSERT_FALSE(written.ok()) << written.value();
    expect_error(written.error(), c.error);
}
INSTANTIATE_TEST_SUITE_P(Edges, WriteRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteLimits, NeverWritesALineOrTextTheParserRefuses) {
    const std::uint64_t limit = layout::kMaxLineCharacters;
    // The code and its blank take four characters, so this line has exactly the permitted length.
    // The carriage return and line feed do not count towards it.
    const auto longest = write(TrfFile{{tournament("012", std::string(limit - 4, 'a'))}});
    ASSERT_TRUE(longest.ok()) << longest.error().message();
    const auto refused = write(TrfFile{{OtherRecord{"XXR", "9"}, tournament("012", std::string(limit - 3, 'a'))}});
    ASSERT_FALSE(refused.ok());
    // One character too many is charged to the whole line, hence column 1 and the record label,
    // not column 5 where the text begins.
    EXPECT_TRUE(refused.error() == TrfError(FieldTooLong{{2, 1}, label::kRecord, limit}));

    // Lines of 40,000 characters and two bytes of line end: the byte past 64 MiB is in line
    // 1,678, column 25,511.
    const std::vector<Record> lines(1700, tournament("012", std::string(40000 - 4, 'a')));
    const auto too_large = write(TrfFile{lines});
    ASSERT_FALSE(too_large.ok());
    EXPECT_TRUE(too_large.error() == TrfError(TextTooLarge{{1678, 25511}, layout::kMaxTextBytes}))
        << too_large.error().message();
}

TEST(WithText, IsTheIdentifierAloneOrWithTheText) {
    EXPECT_EQ(with_text("012", ""), "012");
    EXPECT_EQ(with_text("012", " \t\u3000"), "012");
    // Leading blanks belong to the text and are kept: one separating blank and the two of the text
    // make three.
    EXPECT_EQ(with_text("012", "  Open \t"), "012   Open");
}

TEST(Place, PadsAlignsAndOverwrites) {
    // Joins the characters back into a string, taking from each one's byte array just the c.size
    // bytes in use.
    const auto text = [](const LineCharacters& line) {
        std::string out;
        for (const Character& c : line) out.append(c.bytes.data(), c.size);
        return out;
    };
    LineCharacters line;
    // The arguments after the line are the record number, first column, width, label, value and
    // whether to align right. Columns 1 and 2 are filled with blanks, then "12" is set at the
    // right of columns 3 to 6.
    ASSERT_TRUE(place(line, 1, 3, 4, label::kRank, "12", true).ok());
    EXPECT_EQ(text(line), "    12");
    // Overwrites columns 2 and 3 in place; the two-byte letter takes one column, so "12" stays in
    // columns 5 and 6.
    ASSERT_TRUE(place(line, 1, 2, 2, label::kSex, "\u00e4b", false).ok());
    EXPECT_EQ(text(line), " \u00e4b 12");
    // An empty value still extends the line to the end of its field, here from six to eight
    // columns.
    ASSERT_TRUE(place(line, 1, 8, 1, label::kSex, "", false).ok());
    EXPECT_EQ(text(line), " \u00e4b 12  ");
    // Three characters do not fit a width of two: the value is refused, not cut, and the error
    // carries the given record number and column.
    const auto long_value = place(line, 4, 2, 2, label::kTitle, "abc", false);
    ASSERT_FALSE(long_value.ok());
    EXPECT_TRUE(long_value.error() == TrfError(FieldTooLong{{4, 2}, label::kTitle, 2}));
}

}  // namespace
}  // namespace quorvane_trf::write
