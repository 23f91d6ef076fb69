/*
 * Checks how the parser turns tournament report text into records, and how it reports text it
 * refuses. Three tables of texts drive parameterised tests: one pairs a text with its expected
 * error, one with its expected records, and one with its record count and blank line numbers.
 * Single tests then cover the player columns, the two number helpers, the size limits, the escaped
 * bytes in messages and the line numbers of records. Each test checks ok() before it reads the
 * error or the value of a result. Positions are pairs of line and column, both counted from 1, and
 * columns count characters, so moving a character in a text usually means changing the expected
 * column too.
 */
#include "quorvane_trf/parse.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/line_support.hpp"
#include "quorvane_trf/record_support.hpp"

namespace quorvane_trf::parse {
namespace {

using namespace error;
using namespace record;
using testing_support::expect_error;
using testing_support::line_with;
using testing_support::player;
using testing_support::points;
using testing_support::tournament;

// A player line with the starting rank 1 in its columns and the given round blocks from
// column 92 on.
std::string player_with_rounds(std::string_view rounds) { return line_with({{1, "001"}, {8, "1"}, {92, rounds}}); }

// One refused text with the exact error it must give. The text is a std::string because several
// cases contain zero bytes: those are built with an explicit length, since converting a plain
// literal would stop at the first zero. A wrong length silently changes the case, so recount it
// when editing such a text.
struct RefusalCase {
    const char* name;
    std::string text;
    TrfError error;
};
// GoogleTest finds this overload through the namespace of the type and uses it to show the
// parameter of a test. Without it the case would be printed as a dump of its raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Expected columns in round blocks follow from the layout: blocks start at column 92 and take ten
// columns, with the opponent at offsets 0 to 3, the colour at 5 and the result at 7. The second
// block of "0002 w 1  0003 b *" thus starts at 102, and its bad result stands at 109. Where a text
// has two faults, the expected error fixes which check comes first: "0002 x 2 x" reports the
// character at column 101, not the colour at 97. The encoding errors here carry at most eight
// bytes, starting at the first bad one.
const RefusalCase kRefusals[] = {
    // Bytes that are not UTF-8 text, shown in the error as they are.
    {"Utf16File", std::string("\xFF\xFE" "0\0" "1\0" "2\0" " \0", 10),
     InvalidEncoding{{1, 1}, std::string("\xFF\xFE" "0\0" "1\0" "2\0", 8)}},
    {"Utf16WithoutMark", std::string("0\0" "1\0" "2\0", 6), InvalidEncoding{{1, 2}, std::string("\0" "1\0" "2\0", 5)}},
    {"StrayBytesInName", line_with({{1, "001"}, {8, "1"}, {15, "\xff\xfe"}, {92, "0002 x 1"}}),
     InvalidEncoding{{1, 15}, "\xff\xfe      "}},
    {"CutSequenceAfterWideCharacter", "012 \u00d6\xc3(\xff", InvalidEncoding{{1, 6}, "\xc3(\xff"}},
    {"EncodedSurrogate", "012 A\n022 \xed\xa0\x80", InvalidEncoding{{2, 5}, "\xed\xa0\x80"}},
    {"Utf16BigEndianWithoutMark", std::string("\0" "0\0" "1\0" "2", 6),
     InvalidEncoding{{1, 1}, std::string("\0" "0\0" "1\0" "2", 6)}},
    // A zero byte on its own is UTF-8 text: the control character NUL, named in its field.
    {"ZeroByteOnLaterLine", std::string("012 A\n022 B\0C", 13), ControlCharacter{{2, 6}, label::kTournamentRecord}},
    {"ZeroByteInIdentifier", std::string("0\0" "2 A", 5), ControlCharacter{{1, 2}, label::kRecord}},
    {"ZeroByteInComment", std::string("### a\0", 6), ControlCharacter{{1, 6}, label::kComment}},
    {"ZeroByteInOtherRecord", std::string("XXR 9\0", 6), ControlCharacter{{1, 6}, label::kRecord}},
    {"ZeroByteInByeRecord", std::string("240 H 2 \0" "3", 10), ControlCharacter{{1, 9}, label::kByeRecord}},
    {"ZeroByteInName", line_with({{1, "001"}, {8, "1"}, {15, std::string_view("Pro\0be", 6)}}),
     ControlCharacter{{1, 18}, label::kName}},
    {"ZeroByteInBlankColumn", line_with({{1, "001"}, {8, "1"}, {9, std::string_view("\0", 1)}}),
     ControlCharacter{{1, 9}, label::kRecord}},
    {"ZeroByteInSecondBlockResult", player_with_rounds(std::string_view("0002 w 1  0003 b \0", 19)),
     ControlCharacter{{1, 109}, label::kResult}},
    // Lines and record identifiers.
    // Only a mark that opens the text is skipped.
    {"ByteOrderMarkAfterTheFirstLine", "012 A\n\uFEFF022 B\n", UnknownRecord{{2, 1}, "\uFEFF02"}},
    {"ByteOrderMarkTwice", "\uFEFF\uFEFF012 A\n", UnknownRecord{{1, 1}, "\uFEFF01"}},
    {"ByteOrderMarkColumnsCountAfterIt", "\uFEFF012x", MissingSeparator{{1, 4}}},
    {"TwoCharacters", "01", UnknownRecord{{1, 1}, "01"}},
    {"UnknownNumber", "012 A\n999 x", UnknownRecord{{2, 1}, "999"}},
    {"LowerCaseLetters", "xxr 9", UnknownRecord{{1, 1}, "xxr"}},
    {"TagWithoutSeparator", "012x", MissingSeparator{{1, 4}}},
    {"TabAsSeparator", "012\tA", MissingSeparator{{1, 4}}},
    // Values of records 142, 152 and 162.
    {"RoundsAlone", "142", MissingField{{1, 5}, label::kNumberOfRounds}},
    {"RoundsBlank", "142    ", MissingField{{1, 5}, label::kNumberOfRounds}},
    {"RoundsZero", "142 0", NumberOutOfRange{{1, 5}, label::kNumberOfRounds}},
    {"RoundsWord", "142  x", InvalidNumber{{1, 6}, label::kNumberOfRounds}},
    {"ColourWord", "152 white", InvalidCode{{1, 5}, label::kInitialColour}},
    {"ScoringLetterAlone", "162 W", MissingField{{1, 6}, label::kScoringPointSystem}},
    {"ScoringTwoPoints", "162 W 1..5", InvalidPoints{{1, 7}, label::kScoringPointSystem}},
    {"ScoringRepeated", "162 W 1.0 W 0.5", InvalidCode{{1, 11}, label::kScoringPointSystem}},
    // Player records, in the order of checks.
    {"SeparatorBeforeStartingRank", line_with({{1, "001"}, {9, "x"}}), ExpectedBlank{{1, 9}}},
    {"SeparatorAfterBirthDate", line_with({{1, "001"}, {8, "1"}, {80, "x"}}), ExpectedBlank{{1, 80}}},
    {"StartingRankAbsent", "001", MissingField{{1, 5}, label::kStartingRank}},
    {"StartingRankBlank", "001     ", MissingField{{1, 5}, label::kStartingRank}},
    {"StartingRankZero", "001    0", NumberOutOfRange{{1, 8}, label::kStartingRank}},
    {"StartingRankWithLetter", "001   1x", InvalidNumber{{1, 8}, label::kStartingRank}},
    {"StartingRankWithInnerBlank", "001 1 2", InvalidNumber{{1, 6}, label::kStartingRank}},
    {"PointsNotDecimal", line_with({{1, "001"}, {8, "1"}, {82, "1.x"}}), InvalidPoints{{1, 82}, label::kPoints}},
    {"PointsWithComma", line_with({{1, "001"}, {8, "1"}, {81, "10,5"}}), InvalidPoints{{1, 81}, label::kPoints}},
    {"RankWithLetter", line_with({{1, "001"}, {8, "1"}, {88, "x1"}}), InvalidNumber{{1, 88}, label::kRank}},
    {"OpponentWithLetter", player_with_rounds("00x1 w 1"), InvalidNumber{{1, 94}, label::kOpponent}},
    {"BlankBeforeColour", player_with_rounds("0002xw 1"), ExpectedBlank{{1, 96}}},
    {"BlankAfterResult", player_with_rounds("0002 w 1x"), ExpectedBlank{{1, 100}}},
    {"BlanksBeforeColourCheck", player_with_rounds("0002 x 2 x"), ExpectedBlank{{1, 101}}},
    {"ColourX", player_with_rounds("0002 x 1"), InvalidColour{{1, 97}}},
    {"ResultTwo", player_with_rounds("0002 w 2"), InvalidResult{{1, 99}}},
    {"SecondBlockResult", player_with_rounds("0002 w 1  0003 b *"), InvalidResult{{1, 109}}},
    // Columns count characters: the name's letters beyond ASCII take one column each.
    {"ColumnsAfterNonAsciiName",
     line_with({{1, "001"}, {8, "1"}, {15, "\u00d6zt\u00fcrk, \u015e\u00fckr\u00fc"}, {92, "0002 x 1"}}),
     InvalidColour{{1, 97}}},
    // Bye records.
    {"ByeWithoutType", "240", MissingField{{1, 5}, label::kByeType}},
    {"ByeTypeX", "240 X 3", InvalidCode{{1, 5}, label::kByeType}},
    {"ByeTypeTwoLetters", "240 FH 3", InvalidCode{{1, 5}, label::kByeType}},
    {"ByeWithoutRound", "240 F", MissingField{{1, 6}, label::kByeRound}},
    {"ByeWithoutRoundAfterBlanks", "240   h  ", MissingField{{1, 8}, label::kByeRound}},
    {"ByeRoundWord", "240 F x", InvalidNumber{{1, 7}, label::kByeRound}},
    {"ByeRoundZero", "240 F 0", NumberOutOfRange{{1, 7}, label::kByeRound}},
    {"ByeRoundThousand", "240 F 1000", NumberOutOfRange{{1, 7}, label::kByeRound}},
    {"ByeRankZero", "240 F 3 1 0", NumberOutOfRange{{1, 11}, label::kByeRecord}},
    {"ByeRankTenThousand", "240 F 3 10000", NumberOutOfRange{{1, 9}, label::kByeRecord}},
    {"ByeRankTenDigits", "240 F 3 0000000001", InvalidNumber{{1, 9}, label::kByeRecord}},
    {"ByeRankSigned", "240 F 3 +1", InvalidNumber{{1, 9}, label::kByeRecord}},
    // A line that cannot be read in a team tournament's file: the file is refused as the team
    // tournament, naming the first record that shows it, before or after that line.
    {"TeamRecordAfterTheLine", "012 A\n" + player_with_rounds("0002 w 2") + "\n013 Team A    1    2",
     TeamTournament{{3, 1}, "013"}},
    {"TeamTagBeforeTheLine", "352 4\n\n" + player_with_rounds("0002 w 1x") + "\n310 x",
     TeamTournament{{1, 1}, "352"}},
    {"TeamWordAfterBlankLines", player_with_rounds("0002 x 1") + "\n\n\n192 FIDE_TEAM_SWISS",
     TeamTournament{{4, 1}, "192 FIDE_TEAM_SWISS"}},
    {"TeamFileInAnotherEncoding", "001    1      Gr\xFCn\n802", TeamTournament{{2, 1}, "802"}},
    {"TeamRecordAfterOtherUnreadableLines", player_with_rounds("0002 w 2") + "\n0822\n082 4",
     TeamTournament{{3, 1}, "082"}},
    // Without a team record the line's own problem stands: a 082 of no teams is none.
    {"NoTeamsIn082", player_with_rounds("0002 w 2") + "\n082 0", InvalidResult{{1, 99}}},
    {"TeamWordInLowerCase", player_with_rounds("0002 w 2") + "\n192 fide_team", InvalidResult{{1, 99}}},
};
// Empty fixture that only binds the parameter type; each row of the table becomes a test of its
// own, so one failing row doesn't hide the others.
class ParseRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ParseRefusal, NamesCodeLineColumnAndArguments) {
    const RefusalCase& c = GetParam();
    const auto parsed = parse(c.text);
    // Has to be an ASSERT: if the text were accepted, there would be no error for the next line to
    // read.
    ASSERT_FALSE(parsed.ok());
    expect_error(parsed.error(), c.error);
}
// The generator turns each case name into the last part of the test name, as in
// Edges/ParseRefusal.NamesCodeLineColumnAndArguments/RoundsZero. GoogleTest therefore needs the
// names to be unique within the table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edges, ParseRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// One accepted text with the complete list of records it must give, in the order of their lines.
struct ReadCase {
    const char* name;
    std::string text;
    std::vector<Record> records;
};
// Same purpose as the overload for refusals: failures show the case name instead of raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Text fields lose trailing white space but keep what follows the one separator, so "012  Open  "
// gives " Open". For players, an opponent of 0000 or blanks reads as no opponent. Empty round
// blocks are dropped only from the end: "0002 w 1  0000 -    0000" leaves one block, while in
// "0000 -    0004 w +" the empty first block stays, because dropping it would move the second into
// its place.
const ReadCase kReads[] = {
    {"EmptyText", "", {}},
    {"LastLineWithoutBreak", "012 A\n022 B", {tournament("012", "A"),
                                              tournament("022", "B")}},
    {"MixedLineEnds", "XXR 9\r\nXXC white1\rBBW 1\n", {OtherRecord{"XXR", "9"}, OtherRecord{"XXC", "white1"},
                                                        OtherRecord{"BBW", "1"}}},
    {"TextKeepsLeadingBlanks", "012  Open  \t", {tournament("012", " Open")}},
    {"IdentifierAlone", "022", {tournament("022", "")}},
    {"IdentifierAndBlank", "092 ", {tournament("092", "")}},
    {"TeamRecordIsOther", "013 Team A    1    2", {OtherRecord{"013", "Team A    1    2"}}},
    // A team record is kept unchecked, for the import to refuse the team tournament.
    {"TeamRecordUnchecked", "301\xe9quipe \xff  \n802", {OtherRecord{"301", "quipe \xff"}, OtherRecord{"802", ""}}},
    {"CommentKeepsItsHashes", "### " + std::string(300, '#') + " \t",
     {Comment{"### " + std::string(300, '#')}}},
    {"CommentWithoutSeparator", "###x", {Comment{"###x"}}},
    // Control characters other than NUL are their fields' text; the writer refuses them.
    {"ControlCharacterInText", "012 Pro\x01" "be\x7f", {tournament("012", "Pro\x01" "be\x7f")}},
    {"ValuesCheckedButTextKept", "142 +9 rounds\n152 b\n162 W1D0.5", {
        tournament("142", "+9 rounds"),
        tournament("152", "b"),
        tournament("162", "W1D0.5")}},
    {"ByeRecord", "240 F 3 1 2", {ByeRecord{ByeType::F, 3, {1, 2}}}},
    {"ByeRecordLowerCaseAndZeros", "240  h   003 001", {ByeRecord{ByeType::H, 3, {1}}}},
    {"ByeRecordWithoutRanks", "240 z 12", {ByeRecord{ByeType::Z, 12, {}}}},
    {"PlayerEndingAtRank", line_with({{1, "001"}, {8, "7"}, {89, "3"}}),
     {[] { auto p = player(7); p.rank = 3; return p; }()}},
    {"PlayerWithOpponentColumnsOnly", player_with_rounds("0005"), {player(1, {{5, std::nullopt, EntryResult::None}})}},
    {"PlayerWithBlankOpponentColumns", player_with_rounds("0000"), {player(1)}},
    {"PlayerWithTrailingBlanks", player_with_rounds("0002 w 1  0003 b 0          "),
     {player(1, {{2, ChessColour::White, EntryResult::One}, {3, ChessColour::Black, EntryResult::Zero}})}},
    {"LowerCaseResultAndColour", player_with_rounds("0002 W d  0003 B f"),
     {player(1, {{2, ChessColour::White, EntryResult::D}, {3, ChessColour::Black, EntryResult::F}})}},
    {"NoOpponentWithResult", player_with_rounds("0000 - U"),
     {player(1, {{std::nullopt, std::nullopt, EntryResult::U}})}},
    {"BlankOpponentWithResult", player_with_rounds("     - H  0004 w ="),
     {player(1, {{std::nullopt, std::nullopt, EntryResult::H}, {4, ChessColour::White, EntryResult::Equal}})}},
    {"EmptyBlocksInsideKept", player_with_rounds("0000 -    0004 w +"),
     {player(1, {{std::nullopt, std::nullopt, EntryResult::None}, {4, ChessColour::White, EntryResult::Plus}})}},
    {"TrailingEmptyBlocksDropped", player_with_rounds("0002 w 1  0000 -    0000"),
     {player(1, {{2, ChessColour::White, EntryResult::One}})}},
};
class ParseRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ParseRead, GivesTheRecords) {
    const ReadCase& c = GetParam();
    const auto parsed = parse(c.text);
    // The streamed message is evaluated only when the assertion fails, so error() isn't called on
    // a successful result.
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    // Compares whole records, so a field that is filled in by mistake fails the case just as a
    // missing one does.
    EXPECT_EQ(parsed.value().records, c.records);
}
// As with the refusals, the case names become test names and have to stay unique within this
// table.
INSTANTIATE_TEST_SUITE_P(Edges, ParseRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParsePlayer, ReadsEveryFieldFromItsColumns) {
    // Letters beyond ASCII in the name: the fields after it are found by characters, not bytes.
    const std::string line = line_with({{1, "001"},
                                        {5, "  12"},
                                        {10, "w"},
                                        {11, "WGM"},
                                        {15, " \u00d6zt\u00fcrk, \u015e\u00fckr\u00fc"},
                                        {49, "2415"},
                                        {54, "TUR"},
                                        {58, "  34512345"},
                                        {70, "1999/03/07"},
                                        {81, " 2.5"},
                                        {86, "  4"},
                                        {92, "0003 b 1      "}});
    const auto parsed = parse(line);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    // Stops the test here if the count is wrong, since indexing an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(parsed.value().records.size(), 1u);
    // std::get throws if the line was read as another kind of record, which fails the test.
    const auto& p = std::get<PlayerRecord>(parsed.value().records[0]);
    // Numbers lose the blanks that pad their columns: "  12" in columns 5 to 8 gives 12, and "  4"
    // from column 86 gives 4.
    EXPECT_EQ(p.starting_rank, 12u);
    EXPECT_EQ(p.sex, "w");
    EXPECT_EQ(p.title, "WGM");
    // Unlike the numbers, text fields keep their leading blanks; the same holds for the two blanks
    // before the FIDE number below.
    EXPECT_EQ(p.name, " \u00d6zt\u00fcrk, \u015e\u00fckr\u00fc");
    EXPECT_EQ(p.rating, "2415");
    EXPECT_EQ(p.federation, "TUR");
    EXPECT_EQ(p.fide_number, "  34512345");
    EXPECT_EQ(p.birth_date, "1999/03/07");
    EXPECT_EQ(p.points, points(5, 2));
    EXPECT_EQ(p.rank, 4u);
    // The trailing blanks start a second block, which is empty and dropped.
    EXPECT_EQ(p.rounds, (std::vector<RoundBlock>{{3, ChessColour::Black, EntryResult::One}}));
}

// A player line may end anywhere after its starting rank. This one stops at column 17, inside the
// name: later text fields come out empty, and later numeric ones hold no value instead of zero or
// an error.
TEST(ParsePlayer, ShortLineHasShortFields) {
    const auto parsed = parse(line_with({{1, "001"}, {8, "1"}, {15, "Alp"}}));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    const auto& p = std::get<PlayerRecord>(parsed.value().records[0]);
    EXPECT_EQ(p.name, "Alp");
    EXPECT_EQ(p.rating, "");
    EXPECT_EQ(p.points, std::nullopt);
    EXPECT_EQ(p.rank, std::nullopt);
}

// The arguments are the field's text, the column of its first character, its label and the line
// number. Blanks around the digits are accepted, and an empty or blank field is a success without
// a value. Whether that is allowed is up to the caller: a player line without a rank is read, but
// one without a starting rank is refused.
TEST(ParseNumberField, ReportsTheFirstOffendingCharacter) {
    EXPECT_EQ(parse_number_field("  12", 5, label::kRank, 1).value(), 12u);
    EXPECT_EQ(parse_number_field("    ", 5, label::kRank, 1).value(), std::nullopt);
    EXPECT_EQ(parse_number_field("", 5, label::kRank, 1).value(), std::nullopt);
    EXPECT_EQ(parse_number_field(" 1 ", 5, label::kRank, 1).value(), 1u);
    const auto refused = parse_number_field(" 12-", 86, label::kRank, 3);
    ASSERT_FALSE(refused.ok());
    // The field starts at column 86 and the minus sign is its fourth character, so the error
    // points to 86 + 3 = 89.
    EXPECT_TRUE(refused.error() == TrfError(InvalidNumber{{3, 89}, label::kRank}));
}

// Nine digits give at most 999,999,999, which fits in 32 bits without an overflow check. The limit
// counts digits, not value, so leading zeros use it up: that is why the bye rank 0000000001 in the
// refusals is an invalid number rather than 1.
TEST(ParseUnsigned, TakesOneToNineDigits) {
    EXPECT_EQ(parse_unsigned("0"), 0u);
    EXPECT_EQ(parse_unsigned("007"), 7u);
    EXPECT_EQ(parse_unsigned("999999999"), 999999999u);
    // Signs, blanks and decimal points aren't skipped here, so callers have to trim first. The
    // last text is a digit outside ASCII, which is refused as well.
    for (std::string_view text : {"", "1234567890", "+1", "-1", " 1", "1 ", "1.0", "\u0661"})
        EXPECT_EQ(parse_unsigned(text), std::nullopt) << text;
}

// The limits refuse a text before it is cut into records. Each text is built in one piece, as
// a file would arrive.
TEST(ParseLimits, LongestLineIsReadAndALongerOneRefused) {
    const std::uint64_t limit = layout::kMaxLineCharacters;
    // Four characters of prefix and limit - 4 letters make a line of exactly the limit.
    const std::string longest = "### " + std::string(limit - 4, 'a');
    // The short line in front shows that the limit applies to each line and not to the whole text.
    EXPECT_TRUE(parse("012 A\n" + longest).ok());
    // Two bytes a character: the limit counts characters, not bytes.
    std::string wide = "###";
    // Counting starts at 3 for the three hashes already there. The line ends up with 50,004
    // characters in 100,005 bytes, so a limit counted in bytes would refuse it.
    for (std::uint64_t i = 3; i < limit; ++i) wide += "\u00e4";
    EXPECT_TRUE(parse(wide).ok());
    // One more letter passes the limit. The error names column 1, the start of the overlong line,
    // and not the character that goes too far.
    const auto refused = parse("012 A\n" + longest + "a\n012 B");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "line 2, column 1: record: longer than 50004 characters");
    EXPECT_TRUE(refused.error() == TrfError(FieldTooLong{{2, 1}, label::kRecord, limit}));
}

TEST(ParseLimits, TextBeyondSixtyFourMebibytesIsRefusedAtTheLineItReaches) {
    const std::size_t limit = layout::kMaxTextBytes;
    // Six bytes a line: the byte past the limit is the fifth character of line 11,184,811.
    std::string text;
    // The loop appends only while the size is at most the limit, so the text never grows beyond
    // limit + 6 bytes and needs no reallocation.
    text.reserve(limit + 6);
    while (text.size() <= limit) text += "XXR 9\n";
    const auto refused = parse(text);
    ASSERT_FALSE(refused.ok());
    // The first 11,184,810 lines take 67,108,860 bytes, four short of the limit, so byte
    // 67,108,865 is the fifth on the next line.
    EXPECT_TRUE(refused.error() == TrfError(TextTooLarge{{11184811, 5}, limit})) << refused.error().message();

    // A text of exactly the limit is not refused for its size (its one line is too long).
    const auto at_limit = parse(std::string(limit, 'X'));
    ASSERT_FALSE(at_limit.ok());
    // This code shows that the text got past the size check and was stopped by the line limit.
    EXPECT_EQ(at_limit.error().code(), "TRF_FIELD_TOO_LONG");

    // A carriage return and a line feed astride the limit: the line feed is the byte past it.
    const auto astride = parse(std::string(limit - 1, 'X') + "\r\nXXR 9");
    ASSERT_FALSE(astride.ok());
    EXPECT_TRUE(astride.error() == TrfError(TextTooLarge{{1, limit + 1}, limit})) << astride.error().message();
}

// The byte E9 announces a sequence of three bytes, but a plain "z" follows, so the text breaks off
// being UTF-8 at column 6. The message shows that byte and the ones after it as printable escapes,
// here six because the text ends there.
TEST(ParseBytes, EncodingErrorShowsTheBytesEscaped) {
    const auto refused = parse("012 A\n022 B\xe9ziers");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "line 2, column 6: not UTF-8 text (the bytes \\xE9\\x7A\\x69\\x65\\x72\\x73)");
    // The last argument has to carry the same escaped form as the message, not the raw bytes.
    EXPECT_EQ(refused.error().arguments().back(),
              quorvane_core::arguments::Argument::text("bytes", "\\xE9\\x7A\\x69\\x65\\x72\\x73"));
}

struct BlankLinesCase {
    const char* name;
    std::string text;
    std::size_t records;
    std::vector<std::uint64_t> blank_lines;
};
void PrintTo(const BlankLinesCase& c, std::ostream* out) { *out << c.name; }

// Lines of nothing but white space are skipped; the records keep the lines they stand on.
const BlankLinesCase kBlankLines[] = {
    {"SingleLineFeed", "\n", 0, {1}},
    {"TwoBreaksAtTheEnd", "012 A\n\n", 1, {2}},
    {"BlanksAndTabs", "012 A\n \t \t\n022 B", 2, {2}},
    {"CarriageReturnsSeparateLines", "012 A\r022 B\r\r", 2, {3}},
    {"CarriageReturnLineFeedIsOneBreak", "012 A\r\n\r\n", 1, {2}},
    {"UnicodeWhiteSpace", "\u00a0\u3000\n012 A\n\u2028", 1, {1, 3}},
    {"BetweenEveryRecord", "\n012 A\n\n\n022 B\n \n", 2, {1, 3, 4, 6}},
};
// The plain tests further down share this name without clashing with the fixture, because the
// parameterised ones are registered under Edges/ParseBlankLines.
class ParseBlankLines : public ::testing::TestWithParam<BlankLinesCase> {};

TEST_P(ParseBlankLines, AreSkippedAndCounted) {
    const BlankLinesCase& c = GetParam();
    const auto parsed = parse(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    EXPECT_EQ(parsed.value().records.size(), c.records);
    // Skipped lines are recorded, not forgotten; together with the order of the records they are
    // enough to work out the line of each record.
    EXPECT_EQ(parsed.value().blank_lines, c.blank_lines);
}
INSTANTIATE_TEST_SUITE_P(Edges, ParseBlankLines, ::testing::ValuesIn(kBlankLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseBlankLines, LaterErrorsNameTheLineInTheText) {
    const auto refused = parse("012 A\n\n   \n999 x");
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error() == TrfError(UnknownRecord{{4, 1}, "999"}));
}

TEST(ParseBlankLines, RecordLinesCountTheBlankLines) {
    const auto parsed = parse("\n012 A\n\n\n022 B\n \n092 C");
    ASSERT_TRUE(parsed.ok());
    const TrfFile& file = parsed.value();
    LineCounter counter(file);
    for (std::size_t index = 0; index < file.records.size(); ++index) {
        // Each call moves on by one record, so it has to be made exactly once per pass to stay in
        // step with the index.
        const std::uint64_t line = counter.next();
        EXPECT_EQ(line, file.line_of(index));
        // The list has three entries, so the text above must keep giving three records; a fourth
        // would read past its end.
        EXPECT_EQ(line, (std::vector<std::uint64_t>{2, 5, 7}[index]));
    }
}

}  // namespace
}  // namespace quorvane_trf::parse
