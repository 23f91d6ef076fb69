#include "quorvane_trf/map.hpp"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/line_support.hpp"
#include "quorvane_trf/map_support.hpp"

namespace quorvane_trf::error {
void PrintTo(const MapError& error, std::ostream* out) { *out << error.code() << ": " << error.message(); }
}  // namespace quorvane_trf::error

namespace quorvane_trf::map {
void PrintTo(const ImportNotice& notice, std::ostream* out) { *out << notice.code() << ": " << notice.message(); }
}  // namespace quorvane_trf::map

namespace quorvane_trf::map {
namespace {

using namespace testing_support;
using namespace error::map_case;
using error::NationalRatingProblem;
using record::EntryResult;
using error::ReportRecordProblem;
using error::TieBreaksProblem;
using quorvane_application::tournament::Game;
using quorvane_application::tournament::GameState;
using quorvane_application::types::Nominal;
using quorvane_application::types::Outcome;
using quorvane_core::domain::points::Points;
using quorvane_application::types::Realization;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
namespace parameters = quorvane_core::systems::swiss::common::parameters;
namespace reason = error::reason;
using Lines = std::vector<std::string>;

const ImportContext kContext = ImportContext::for_ruleset(1);

Points points(std::int64_t numerator, std::uint64_t denominator = 1) {
    return Points::make(numerator, denominator).value();
}

// Two players who played one game in round 1, White winning.
const std::string kWhiteWins = player_line(1, {"0002 w 1"});
const std::string kBlackLoses = player_line(2, {"0001 b 0"});

/// A National Rating Support record: the starting rank at columns 5 to 8, the rating at 49 to 52.
std::string support_line(std::string_view federation, std::string_view rank, std::string_view rating) {
    return line_with({{1, federation}, {5, rank}, {49, rating}});
}

/// A record 132 with the given texts in the date slots of rounds 1, 2, ...
std::string dates_line(std::vector<std::string_view> slots) {
    std::vector<std::pair<std::size_t, std::string_view>> fields{{1, "132"}};
    for (std::size_t k = 0; k < slots.size(); ++k) fields.emplace_back(92 + 10 * k, slots[k]);
    return line_with(std::move(fields));
}

TrfImport imported(const Lines& lines) {
    auto made = import(file_of(lines), kContext);
    if (!made.ok()) throw quorvane_core::Defect("the test's file was refused: " + made.error().message());
    return std::move(made).value();
}

Tournament tournament(const Lines& lines) {
    auto made = import_tournament(file_of(lines), kContext, quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) throw quorvane_core::Defect("the test's file was refused: " + made.error().message());
    return std::move(made).value().tournament;
}

// ---------------------------------------------------------------------------------------------
// Refusals: each file is refused with exactly this error.

struct Refusal {
    std::string_view name;
    Lines lines;
    MapError expected;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ImportRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ImportRefusal, RefusesWithTheFirstProblem) {
    const Refusal& refusal = GetParam();
    auto made = import(file_of(refusal.lines), kContext);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().message(), refusal.expected.message());
    EXPECT_EQ(made.error(), refusal.expected);
    // The tournament import refuses the same file the same way.
    auto whole =
        import_tournament(file_of(refusal.lines), kContext, quorvane_application::tournament::default_decision_policy());
    ASSERT_FALSE(whole.ok());
    EXPECT_EQ(whole.error(), refusal.expected);
}

const quorvane_core::domain::error::DomainError kPositiveAbsentAward =
    quorvane_core::domain::error::AbsentSidePositiveAward{};

std::string thousand_rounds() {
    std::vector<std::string_view> blocks(1000, "0000 - Z");
    return player_line(1, blocks);
}

const Refusal kRefusals[] = {
    // Records the system cannot represent, in file order.
    {"Record082WithTwoZeros", {"082 00", kWhiteWins, kBlackLoses}, TeamTournamentUnsupported{"082"}},
    {"Record082WithTeams", {"082 2", kWhiteWins, kBlackLoses}, TeamTournamentUnsupported{"082"}},
    {"Record352", {"352 1 2", kWhiteWins, kBlackLoses}, TeamTournamentUnsupported{"352"}},
    {"Record362", {"362 1", kWhiteWins, kBlackLoses}, TeamTournamentUnsupported{"362"}},
    {"TeamInsideTheFirstWordOf192", {"192 FIDE_TEAM_X", kWhiteWins}, TeamTournamentUnsupported{"192 FIDE_TEAM_X"}},
    {"BakuInTheFirstWordOf192", {"192 FIDE_BAKU_2026 x", kWhiteWins}, UnsupportedRecord{"192 FIDE_BAKU_2026 (acceleration)"}},
    {"Repeated192", {"192 FIDE_DUTCH_2026", "192 FIDE_DUTCH_2026"}, DuplicateRecord{"192"}},
    {"TieBreaks202And212", {"012 Open", "202 BH", "212 PTS BH"},
     InvalidTieBreaks{"PTS BH", "212", TieBreaksProblem::Both, std::nullopt, 3}},
    {"TieBreaks212Twice", {"212 BH", "212 BH:C1"},
     InvalidTieBreaks{"BH:C1", "212", TieBreaksProblem::Repeated, std::nullopt, 2}},
    {"Repeated132", {dates_line({"26/02/01"}), dates_line({"26/02/01"})}, DuplicateRecord{"132"}},
    {"Repeated222", {"222 90+30", "222 90+30"}, DuplicateRecord{"222"}},
    {"Repeated142", {"142 9", "142 9"}, DuplicateRecord{"142"}},
    {"Repeated162", {"162 W 1", "162 W 3"}, DuplicateRecord{"162"}},
    {"RepeatedStartingRank", {kWhiteWins, kBlackLoses, player_line(1, {})}, DuplicateStartingRank{1}},
    // A team tournament's player lines give ranks twice: the file is refused as the team
    // tournament it is, whatever its player lines hold, the first record that says so named.
    {"RepeatedStartingRankOfATeamFile",
     {"012 League", kWhiteWins, kBlackLoses, player_line(1, {}), "013 Knights    1    2", "192 FIDE_TEAM_X"},
     TeamTournamentUnsupported{"013"}},
    {"RecordBeforeTheTeamFilesRepeatedRank",
     {"250 x", kWhiteWins, player_line(1, {}), "013 Knights    1    2"}, UnsupportedRecord{"250"}},
    {"TeamRecord", {kWhiteWins, "310 x"}, TeamTournamentUnsupported{"310"}},
    {"Record250", {"250 x"}, UnsupportedRecord{"250"}},
    {"Record299", {"299 x"}, UnsupportedRecord{"299"}},
    {"FederationRecordWithout172", {kWhiteWins, support_line("GER", "   1", "2100")}, UnrecognizedRecord{"GER", 2}},
    {"LowerCase172NamesNone", {"172 ger", support_line("GER", "   1", "2100")}, UnrecognizedRecord{"GER", 2}},
    {"Blank172NamesNone", {"172  GER", support_line("GER", "   1", "2100")}, UnrecognizedRecord{"GER", 2}},
    {"OtherProgramsRecord", {"XXR 9", "BBW 1"}, UnrecognizedRecord{"BBW", 2}},
    {"OtherProgramsAcceleration", {"XXR 9", "XXA    1  1.0"}, UnsupportedRecord{"XXA (acceleration)"}},
    {"OtherProgramsScoring", {"XXS WW=1"}, UnsupportedRecord{"XXS (scoring)"}},
    {"FirstRecordInFileOrder", {"250 x", "082 2"}, UnsupportedRecord{"250"}},
    {"ClassificationBeforeDates", {record_line("132", 50, "26/02/01"), "250 x"}, UnsupportedRecord{"250"}},
    // Round dates and the time control.
    {"TextBeforeTheFirstDate", {record_line("132", 50, "26/02/01")},
     InvalidReportRecord{"26/02/01", std::nullopt, "132", ReportRecordProblem::BeforeFirstDate, 1}},
    {"DateThatDoesNotExist", {"042 2026/02/01", dates_line({"26/02/01", "26/02/30"})},
     InvalidReportRecord{"26/02/30", 2, "132", ReportRecordProblem::Date, 2}},
    {"DateWithDashes", {dates_line({"26-02-01"})},
     InvalidReportRecord{"26-02-01", 1, "132", ReportRecordProblem::Date, 1}},
    {"DateCutShort", {dates_line({"26/02/01", "26/02"})},
     InvalidReportRecord{"26/02", 2, "132", ReportRecordProblem::Date, 1}},
    {"TimeControlNotCoded", {"222 90 min + 30 s"},
     InvalidReportRecord{"90 min + 30 s", std::nullopt, "222", ReportRecordProblem::TimeControl, 1}},
    {"DatesAndTimeControlInFileOrder", {"222 x", dates_line({"x"})},
     InvalidReportRecord{"x", std::nullopt, "222", ReportRecordProblem::TimeControl, 1}},
    // Round blocks, player by player in ascending starting rank.
    {"ColourWithoutOpponent", {player_line(1, {"0000 w 1"})},
     InvalidRoundEntry{1, 1, reason::kColourWithoutOpponent}},
    {"GameResultWithoutOpponent", {player_line(1, {"0000 - 1"})},
     InvalidRoundEntry{1, 1, reason::kGameResultWithoutOpponent}},
    {"OpponentWithoutColour", {player_line(1, {"0002 - 1"}), kBlackLoses},
     InvalidRoundEntry{1, 1, reason::kScheduledOpponentNeedsColour}},
    {"ByeCodeAgainstAnOpponent", {player_line(1, {"0002 w H"}), kBlackLoses},
     InvalidRoundEntry{1, 1, reason::kByeCodeWithOpponent}},
    {"WhiteResultAgainstAByeCode", {kWhiteWins, player_line(2, {"0001 b H"})},
     InvalidRoundEntry{1, 1, reason::kResultWithoutGame}},
    {"ByeCodeMetFirst", {player_line(1, {"0002 b H"}), player_line(2, {"0001 w 1"})},
     InvalidRoundEntry{1, 1, reason::kByeCodeWithOpponent}},
    {"SelfPairing", {player_line(1, {"0001 w 1"})}, SelfPairing{1, 1}},
    {"UnknownOpponent", {player_line(1, {"0009 w 1"})}, UnknownOpponent{1, 1, 9}},
    {"OpponentNamesAnother",
     {player_line(3, {"0004 w 1"}), player_line(4, {"0005 b 0"}), player_line(5, {"0004 w 1"})},
     UnreciprocatedPairing{3, 1, 4}},
    {"BothClaimWhite", {player_line(3, {"0004 w 1"}), player_line(4, {"0003 w 0"})}, UnreciprocatedPairing{3, 1, 4}},
    {"OpponentWithoutTheRound", {player_line(1, {"0002 w 1", "0002 b 1"}), kBlackLoses}, UnreciprocatedPairing{1, 2, 2}},
    {"OnlyOneSideHasAResult", {player_line(1, {"0002 b 1"}), player_line(2, {"0001 w"})}, PartialResult{1, 1}},
    {"ForfeitLossWithPositivePoints", {"162 W 1 D 0.5 L 0 A 0.5", player_line(1, {"0002 b -"}), player_line(2, {"0001 w +"})},
     DomainRejected{2, 1, kPositiveAbsentAward}},
    {"RoundBlocksInRoundOrder", {player_line(1, {"0002 w 1", "0001 w 1"}), player_line(2, {"0001 b 0", "0000 w"})},
     SelfPairing{1, 2}},
    {"MoreRoundsThanATournamentCanHave", {thousand_rounds(), "240 H 1 7"},
     InvalidRoundEntry{1, 1000, "more rounds than a tournament can have"}},
    // Bye records, in file order, after the round blocks.
    {"ByeRecordNamesNoPlayer", {kWhiteWins, kBlackLoses, "240 H 1 40"}, UnknownByePlayer{40, 1}},
    {"ByeRecordNamesNoPlayerInALaterRound", {kWhiteWins, kBlackLoses, "240 F 9 2 40"}, UnknownByePlayer{40, 9}},
    {"ByeRecordAgainstAGame", {kWhiteWins, kBlackLoses, "240 Z 1 2"}, ByeRecordMismatch{2, 1}},
    {"ByeRecordOfAnotherType", {kWhiteWins, kBlackLoses, player_line(3, {"0000 - H"}), "240 F 1 3"},
     ByeRecordMismatch{3, 1}},
    {"ByeAnnouncedTwiceDifferently", {kWhiteWins, kBlackLoses, "240 H 2 1", "240 Z 2 1"}, ByeRecordMismatch{1, 2}},
    // National Rating Support records of the support federation.
    {"NationalRatingNotANumber", {"172 GER", kWhiteWins, kBlackLoses, support_line("GER", "   1", "21O0")},
     InvalidNationalRating{"21O0", NationalRatingProblem::Rating, 4}},
    {"NationalRatingOfNoPlayer", {"172 GER", kWhiteWins, kBlackLoses, support_line("GER", "   9", "2100")},
     InvalidNationalRating{"   9", NationalRatingProblem::Rank, 4}},
    {"NationalRankNotANumber", {"172 GER", kWhiteWins, kBlackLoses, support_line("GER", "  -1", "2100")},
     InvalidNationalRating{"  -1", NationalRatingProblem::Rank, 4}},
    {"NationalRatingTwice",
     {"172 GER", kWhiteWins, kBlackLoses, support_line("GER", "   1", "2100"), support_line("GER", "   1", "2000")},
     InvalidNationalRating{"   1", NationalRatingProblem::Repeated, 5}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Records that are accepted.

TEST(ImportClassification, AcceptsWhatOnlyLooksLikeATeamOrAnAcceleration) {
    for (std::string_view header : {"082", "082 0", "082  0 ", "192 FIDE_team", "192 FIDE_DUTCH_2026 TEAM BAKU"}) {
        SCOPED_TRACE(header);
        auto made = import(file_of({std::string(header), kWhiteWins, kBlackLoses}), kContext);
        ASSERT_TRUE(made.ok()) << made.error().message();
        // An ignored 082 is not kept; the others are.
        EXPECT_EQ(made.value().header_records.size(), header.starts_with("082") ? 0u : 1u);
    }
}

TEST(ImportClassification, KeepsTheHeaderRecordsButTheSettings) {
    const TrfImport read = imported({"012 Open", "142 9", "152 B", "162 W 1", "202 BH", "222 90+30", "062 2", "012 Again"});
    std::vector<std::string> kept;
    for (const HeaderRecord& header : read.header_records) kept.push_back(fmt::format("{} {}", header.tag.code(), header.text));
    EXPECT_EQ(kept, (std::vector<std::string>{"012 Open", "202 BH", "222 90+30", "062 2", "012 Again"}));
}

TEST(ImportClassification, FederationRecordsOfEveryNamedFederationAreAccepted) {
    const TrfImport read =
        imported({"172 GER national ratings", "172 AUT", kWhiteWins, kBlackLoses, support_line("AUT", "   1", "1900"),
                  support_line("GER", "   2", "+950"), support_line("GER", "   9", "")});
    ASSERT_EQ(read.support_records.size(), 3u);
    EXPECT_EQ(read.support_records[0].line, 5u);
    EXPECT_EQ(read.support_federation, "GER");
    // Only the first federation's ratings are read; a blank rating is skipped, whoever it names.
    EXPECT_EQ(read.national_ratings, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 950}}));
}

TEST(ImportClassification, SupportFederationIsTheFirst172ThatNamesOne) {
    const Lines lines = {"172 ger", "172 AUT", "172 GER", kWhiteWins, kBlackLoses, support_line("GER", "   1", "2100")};
    EXPECT_EQ(first_nrs_federation(file_of(lines).records), "AUT");
    EXPECT_TRUE(imported(lines).national_ratings.empty());
    EXPECT_EQ(first_nrs_federation(file_of({"172 GE", "012 GER"}).records), std::nullopt);
}

TEST(ImportTieBreaks, SequenceOfTheRecord) {
    struct Case {
        std::string_view record;
        std::string_view sequence;  // canonical
    };
    const Case cases[] = {
        // Record 212 names the points first; record 202 lists what follows them.
        {"212  PTS, BH/C1 ,SB  ", "BH/C1,SB"},
        {"202 PTS,BH/C1,SB", "PTS,BH/C1,SB"},
        {"212 BH,PTS", "BH,PTS"},
        {"212 PTS", ""},
        {"212 PTS:MP,BH", "PTS:MP,BH"},  // a team code named PTS is not the points
        {"202 bh/c1,", "BH/C1"},
        {"202", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const TrfImport read = imported({"012 Open", std::string(c.record)});
        ASSERT_TRUE(read.tie_breaks);
        EXPECT_EQ(read.tie_breaks->display(), c.sequence);
    }
    EXPECT_FALSE(imported({"012 Open"}).tie_breaks);
}

TEST(ImportTieBreaks, ListThatDoesNotRead) {
    struct Case {
        std::string_view record;
        std::string_view text;
        std::string_view cause;
    };
    const Case cases[] = {
        {"202 BH:C1 BH SB", "BH:C1 BH SB", "APP_TIEBREAK_MALFORMED"},
        {"212 PTS,BX", "PTS,BX", "APP_TIEBREAK_UNKNOWN_NAME"},
        {"202 BH,,SB", "BH,,SB", "APP_TIEBREAK_EMPTY_ITEM"},
        {"212 PTS,BH,PTS", "PTS,BH,PTS", "APP_TIEBREAK_REPEATED_PTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto refused = import(file_of({"012 Open", std::string(c.record)}), kContext);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), MapError(InvalidTieBreaks{std::string(c.text), c.record.substr(0, 3),
                                                             TieBreaksProblem::Malformed, std::string(c.cause), 2}));
    }
}

TEST(ImportTieBreaks, BecomeTheStandingsSequenceSuppliedFromOutside) {
    using quorvane_application::standings::settings::SequenceSource;
    const Tournament made = tournament({"212 PTS,BH,SB", kWhiteWins, kBlackLoses});
    ASSERT_TRUE(made.standings_settings().sequence);
    EXPECT_EQ(made.standings_settings().sequence->sequence.display(), "BH,SB");
    EXPECT_EQ(made.standings_settings().sequence->source, SequenceSource::ExternallySupplied);
    EXPECT_FALSE(tournament({kWhiteWins, kBlackLoses}).standings_settings().sequence);
}

// ---------------------------------------------------------------------------------------------
// Round dates, century and time control.

std::optional<CalendarDate> date(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    return CalendarDate::make(year, month, day);
}

TEST(ImportRoundDates, SlotsAboveTheRoundBlocks) {
    EXPECT_EQ(imported({dates_line({"", "26/02/08", "", "26/02/22"})}).round_dates,
              (std::vector<std::optional<CalendarDate>>{std::nullopt, date(2026, 2, 8), std::nullopt, date(2026, 2, 22)}));
    EXPECT_TRUE(imported({"132"}).round_dates.empty());
    // The century is that of the last 042 written YYYY/MM/DD.
    EXPECT_EQ(imported({"042 1999/08/15", dates_line({"99/08/20", "00/08/21"})}).round_dates,
              (std::vector<std::optional<CalendarDate>>{date(1999, 8, 20), date(1900, 8, 21)}));
    EXPECT_EQ(imported({"042 1899/08/15", "042 2101/01/02", dates_line({"99/08/20"})}).round_dates,
              (std::vector<std::optional<CalendarDate>>{date(2199, 8, 20)}));
    for (std::string_view start : {"042 1999-08-15", "042 1999/02/29", "042 99/08/15", "012 no start"}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(imported({std::string(start), dates_line({"26/02/01"})}).round_dates,
                  (std::vector<std::optional<CalendarDate>>{date(2026, 2, 1)}));
    }
}

TEST(ImportTimeControl, CodedOrAbsent) {
    EXPECT_EQ(imported({"222  W90+30-B60+30 "}).time_control->text(), "W90+30-B60+30");
    EXPECT_FALSE(imported({"222"}).time_control);
    EXPECT_FALSE(imported({"012 Open"}).time_control);
}

// ---------------------------------------------------------------------------------------------
// Settings.

TEST(TrfSettings, ReadRecords142To162) {
    auto settings = TrfSettings::from_file(file_of({"142 9", "152 b", "162 W 3 D 1 L 0 X 2"}));
    ASSERT_TRUE(settings.ok());
    EXPECT_EQ(settings.value().number_of_rounds, 9u);
    EXPECT_EQ(settings.value().initial_colour, ChessColour::Black);
    const TrfScoring& scoring = settings.value().scoring;
    EXPECT_EQ(scoring.w, points(3));
    EXPECT_EQ(scoring.x, points(2));
    EXPECT_FALSE(scoring.a);
    EXPECT_EQ(scoring.pairing_allocated_bye(), points(3));
    EXPECT_EQ(TrfSettings::from_file(file_of({"012 Open"})).value(), TrfSettings{});
}

TEST(TrfSettings, UnreadableValuesOfAFileMadeWithoutTheParser) {
    const struct {
        std::string_view code;
        std::string_view text;
        MapError expected;
    } cases[] = {
        {"142", "0", ConfigurationUnreadable{"142", reason::kNotAPositiveNumber}},
        {"142", "", ConfigurationUnreadable{"142", reason::kNotAPositiveNumber}},
        {"152", "white", ConfigurationUnreadable{"152", reason::kNotWOrB}},
        {"162", "W one", ConfigurationUnreadable{"162", reason::kNotAScoringPointSystem}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        record::TrfFile file;
        file.records.push_back(record::TournamentRecord{*record::TournamentTag::from_code(c.code), std::string(c.text)});
        auto read = TrfSettings::from_file(file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Round blocks into games, byes and absences.

Game only_game(const Tournament& tournament, std::uint32_t round) {
    std::vector<Game> games = tournament.games(quorvane_core::domain::round::RoundNumber::make(round).value());
    if (games.size() != 1) throw quorvane_core::Defect("the round has not exactly one game");
    return games.front();
}

Outcome outcome(Nominal nominal, Points awarded, Realization realization) {
    return Outcome{std::move(nominal), awarded, std::move(realization)};
}

struct GameCase {
    std::string_view name;
    Lines lines;  // players 1 (White) and 2 (Black) in round 1, and any header
    GameState state;
};

void PrintTo(const GameCase& c, std::ostream* out) { *out << c.name; }

class ImportGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(ImportGame, ResultCodesBecomeOutcomes) {
    const Tournament made = tournament(GetParam().lines);
    const Game game = only_game(made, 1);
    EXPECT_EQ(game.game.value(), 1u);
    EXPECT_EQ(game.white.value(), 1u);
    EXPECT_EQ(game.black.value(), 2u);
    EXPECT_EQ(game.state, GetParam().state);
}

const Realization kShortGame{Realization::Other{"trf:short_game", true}};

const GameCase kGames[] = {
    {"Played", {kWhiteWins, kBlackLoses},
     {GameState::Completed{outcome({Nominal::Win{}}, points(1), {Realization::Played{}}),
                           outcome({Nominal::Loss{}}, points(0), {Realization::Played{}})}}},
    {"PlayedUnderRecord162", {"162 W 3 D 1 L 0.5", kWhiteWins, kBlackLoses},
     {GameState::Completed{outcome({Nominal::Win{}}, points(3), {Realization::Played{}}),
                           outcome({Nominal::Loss{}}, points(1, 2), {Realization::Played{}})}}},
    {"Drawn", {player_line(1, {"0002 w ="}), player_line(2, {"0001 b ="})},
     {GameState::Completed{outcome({Nominal::Draw{}}, points(1, 2), {Realization::Played{}}),
                           outcome({Nominal::Draw{}}, points(1, 2), {Realization::Played{}})}}},
    {"Forfeit", {player_line(1, {"0002 w +"}), player_line(2, {"0001 b -"})},
     {GameState::Completed{outcome({Nominal::Win{}}, points(1), {Realization::ForfeitWin{}}),
                           outcome({Nominal::Loss{}}, points(0), {Realization::ForfeitLoss{}})}}},
    {"ForfeitLossGetsTheAbsencePoints",
     {"162 W 2 D 1 L 0.5 A 0", player_line(1, {"0002 w -"}), player_line(2, {"0001 b +"})},
     {GameState::Completed{outcome({Nominal::Loss{}}, points(0), {Realization::ForfeitLoss{}}),
                           outcome({Nominal::Win{}}, points(2), {Realization::ForfeitWin{}})}}},
    {"ShortGame", {player_line(1, {"0002 w W"}), player_line(2, {"0001 b L"})},
     {GameState::Completed{outcome({Nominal::Win{}}, points(1), kShortGame),
                           outcome({Nominal::Loss{}}, points(0), kShortGame)}}},
    {"ShortDraw", {player_line(1, {"0002 w D"}), player_line(2, {"0001 b D"})},
     {GameState::Completed{outcome({Nominal::Draw{}}, points(1, 2), kShortGame),
                           outcome({Nominal::Draw{}}, points(1, 2), kShortGame)}}},
    {"NoResultYet", {player_line(1, {"0002 w"}), player_line(2, {"0001 b"})}, {GameState::NoResultYet{}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImportGame, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

struct ByeCase {
    std::string_view name;
    std::string_view header;  // record 162, or nothing
    std::string_view block;   // player 3's block of round 1
    ParticipationKind kind;
    Points awarded;
};

void PrintTo(const ByeCase& c, std::ostream* out) { *out << c.name; }

class ImportBye : public ::testing::TestWithParam<ByeCase> {};

TEST_P(ImportBye, BlocksWithoutOpponentBecomeParticipations) {
    const ByeCase& c = GetParam();
    Lines lines{kWhiteWins, kBlackLoses, player_line(3, {c.block})};
    if (!c.header.empty()) lines.insert(lines.begin(), std::string(c.header));
    const TrfImport read = imported(lines);
    ASSERT_EQ(read.builder.rounds().size(), 1u);
    const auto& participations = read.builder.rounds()[0].participations();
    ASSERT_EQ(participations.size(), 1u);
    EXPECT_EQ(participations[0].participant.value(), 3u);
    EXPECT_EQ(participations[0].kind, c.kind);
    EXPECT_EQ(participations[0].points, c.awarded);
}

const ByeCase kByes[] = {
    {"PairingAllocatedBye", "", "0000 - U", ParticipationKind::pairing_allocated_bye(), points(1)},
    {"PairingAllocatedByeGetsP", "162 W 3 D 1 L 0 P 2", "0000 - U", ParticipationKind::pairing_allocated_bye(), points(2)},
    {"PairingAllocatedByeGetsWWithoutP", "162 W 3 D 1 L 0", "0000 - U", ParticipationKind::pairing_allocated_bye(),
     points(3)},
    {"HalfPointBye", "", "0000 - H", ParticipationKind::requested_bye(), points(1, 2)},
    {"HalfPointByeGetsD", "162 W 3 D 1", "0000 - H", ParticipationKind::requested_bye(), points(1)},
    {"FullPointBye", "162 W 3 D 1", "0000 - F", ParticipationKind::requested_bye(), points(3)},
    {"ZeroPointBye", "", "0000 - Z", ParticipationKind::absence(), points(0)},
    {"ZeroPointByeGetsA", "162 W 1 A 0.25", "0000 - Z", ParticipationKind::absence(), points(1, 4)},
    {"EmptyBlockIsAbsent", "", "0000 -", ParticipationKind::absence(), points(0)},
    {"MissingBlockIsAbsent", "", "", ParticipationKind::absence(), points(0)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImportBye, ::testing::ValuesIn(kByes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImportRounds, PlayersWhoseBlocksStopEarlyAreAbsentLater) {
    const TrfImport read = imported({player_line(1, {"0002 w 1", "0002 b =", "0004 w 1", "0002 w 0", "0004 b 1"}),
                                     player_line(2, {"0001 b 0", "0001 w =", "0003 b 1", "0001 b 1", "0000 - Z"}),
                                     player_line(3, {"0004 w =", "0004 b 0", "0002 w 0"}),
                                     player_line(4, {"0003 b =", "0003 w 1", "0001 b 0", "0000 - Z", "0001 w 0"})});
    const auto& rounds = read.builder.rounds();
    ASSERT_EQ(rounds.size(), 5u);
    for (std::size_t r : {3u, 4u}) {
        SCOPED_TRACE(r + 1);
        const auto& participations = rounds[r].participations();
        auto third = std::ranges::find_if(participations, [](const auto& p) { return p.participant.value() == 3; });
        ASSERT_NE(third, participations.end());
        EXPECT_EQ(third->kind, ParticipationKind::absence());
        EXPECT_EQ(third->points, points(0));
    }
}

TEST(ImportRounds, GamesAreNumberedByRoundThenWhitesStartingRank) {
    auto ids = [](const TrfImport& read) {
        std::vector<std::string> list;
        for (const auto& round : read.builder.rounds())
            for (const auto& encounter : round.encounters())
                list.push_back(fmt::format("{}:{}-{}", encounter.id().value(), encounter.seats()[0].participant.value(),
                                           encounter.seats()[1].participant.value()));
        return list;
    };
    EXPECT_EQ(ids(imported({player_line(1, {"0004 w 1", "0003 w 1"}), player_line(2, {"0003 w 1", "0004 w 1"}),
                            player_line(3, {"0002 b 0", "0001 b 0"}), player_line(4, {"0001 b 0", "0002 b 0"})})),
              (std::vector<std::string>{"1:1-4", "2:2-3", "3:1-3", "4:2-4"}));
    EXPECT_EQ(ids(imported({player_line(1, {"0004 b 1"}), player_line(2, {"0003 b 1"}), player_line(3, {"0002 w 0"}),
                            player_line(4, {"0001 w 0"})})),
              (std::vector<std::string>{"1:3-2", "2:4-1"}));
}

TEST(ImportRounds, ByeRecordsConfirmRecordedRoundsAndAnnounceLaterOnes) {
    Lines lines;
    for (std::uint32_t rank = 1; rank <= 6; ++rank) {
        const std::string opponent = fmt::format("{:04}", rank % 2 == 1 ? rank + 1 : rank - 1);
        const std::string block = opponent + (rank % 2 == 1 ? " w 1" : " b 0");
        lines.push_back(player_line(rank, {block, block, block, block, block}));
    }
    lines.push_back(player_line(7, {"0000 - Z", "0000 - H", "", "0000 - Z", "0000 - F"}));
    lines.push_back("142 9");
    lines.insert(lines.end(), {"240 H 2 7", "240 Z 3 7", "240 Z 1 7", "240 F 5 7", "240 H 6 7", "240 Z 6 5",
                               "240 H 6 7", "240 F 7 1"});
    const TrfImport read = imported(lines);
    EXPECT_EQ(read.builder.rounds().size(), 5u);
    EXPECT_EQ(read.future_byes, (std::vector<FutureBye>{{5, 6, ByeType::Z}, {7, 6, ByeType::H}, {1, 7, ByeType::F}}));
    EXPECT_TRUE(read.notices.empty());

    lines.push_back("240 Z 6 7");
    auto refused = import(file_of(lines), kContext);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), MapError(ByeRecordMismatch{7, 6}));
}

// Other programs write a bye requested for the coming round as a block of that round.
TEST(ImportRounds, TrailingRoundsWithoutAGameAreAnnouncements) {
    const TrfImport read = imported({"142 9", player_line(1, {"0002 w 1", "0000 - H", "0000 - Z"}), kBlackLoses,
                                     player_line(3, {"0000 - U", "0000 - F", "", "0000 - H"}),
                                     player_line(4, {"0000 - Z", "0000 -"}), "240 Z 3 2", "240 Z 3 1"});
    ASSERT_EQ(read.builder.rounds().size(), 1u);
    EXPECT_EQ(read.future_byes,
              (std::vector<FutureBye>{{1, 2, ByeType::H}, {3, 2, ByeType::F}, {1, 3, ByeType::Z}, {2, 3, ByeType::Z},
                                      {3, 4, ByeType::H}}));
    EXPECT_EQ(read.notices, (std::vector<ImportNotice>{notice::RoundReadAsAnnouncements{2},
                                                       notice::RoundReadAsAnnouncements{3},
                                                       notice::RoundReadAsAnnouncements{4}}));
    EXPECT_EQ(read.notices[0].message(),
              "round 2 has no game: its byes and absences are read as announced for that round, which is not "
              "recorded");

    // The block's announcement and a 240 record must agree like two 240 records.
    auto refused = import(file_of({kWhiteWins, kBlackLoses, player_line(3, {"0000 - U", "0000 - F"}), "240 H 2 3"}),
                          kContext);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), MapError(ByeRecordMismatch{3, 2}));

    // A round with a pairing-allocated bye was paired, even without a game.
    EXPECT_EQ(imported({kWhiteWins, kBlackLoses, player_line(3, {"0000 - U", "0000 - U"})}).builder.rounds().size(), 2u);
    // A file of announcements only has no recorded round.
    const TrfImport before_round_one = imported({player_line(1, {"0000 - H"}), player_line(2, {})});
    EXPECT_TRUE(before_round_one.builder.rounds().empty());
    EXPECT_EQ(before_round_one.future_byes, (std::vector<FutureBye>{{1, 1, ByeType::H}}));
}

TEST(OutcomeOf, CodesWithoutAGameResultHaveNone) {
    for (EntryResult code : {EntryResult::H, EntryResult::F, EntryResult::U, EntryResult::Z, EntryResult::None})
        EXPECT_FALSE(outcome_of(code, TrfScoring{}));
    TrfScoring scoring;
    scoring.a = points(1, 2);
    auto loss = outcome_of(EntryResult::Minus, scoring);
    ASSERT_TRUE(loss);
    ASSERT_FALSE(loss->ok());
    EXPECT_EQ(loss->error(), kPositiveAbsentAward);
}

// ---------------------------------------------------------------------------------------------
// The tournament.

TEST(ImportTournament, PlayersDetails) {
    const Tournament made = tournament(
        {"172 GER", player_line(1, {"0002 w 1"}, "Smith,John", "+950"),
         player_line(2, {"0001 b 0"}, "Smith, John, Jr", "0"), player_line(3, {}, "  Ng  ", ""),
         line_with({{1, "001"}, {5, "   4"}, {10, "w"}, {11, "WGM"}, {15, "Berg , Anna"}, {54, "NOR"},
                    {58, "1503014"}, {70, "1990/04/01"}}),
         line_with({{1, "001"}, {5, "   5"}, {11, "AGM"}}), support_line("GER", "   3", "1850")});
    const auto& details = made.player_details();
    ASSERT_EQ(details.size(), 5u);
    auto of = [&](std::uint64_t id) { return details.at(quorvane_core::domain::ids::ParticipantId::make(id).value()); };
    EXPECT_EQ(of(1).surname, "Smith");
    EXPECT_EQ(of(1).given_name, "John");
    EXPECT_EQ(of(1).international_rating, 950u);
    EXPECT_EQ(of(2).given_name, "John, Jr");
    EXPECT_EQ(of(2).international_rating, 0u);
    EXPECT_EQ(of(3).surname, "Ng");
    EXPECT_EQ(of(3).given_name, "");
    EXPECT_EQ(of(3).international_rating, std::nullopt);
    EXPECT_EQ(of(3).national_rating, 1850u);
    EXPECT_EQ(of(4).surname, "Berg");
    EXPECT_EQ(of(4).given_name, "Anna");
    EXPECT_EQ(of(4).title, quorvane_application::types::Title::Value::WGM);
    EXPECT_EQ(of(4).sex, "w");
    EXPECT_EQ(of(4).federation, "NOR");
    EXPECT_EQ(of(4).fide_id, "1503014");
    EXPECT_EQ(of(4).birth_date, "1990/04/01");
    EXPECT_EQ(of(5).title, std::nullopt);
    EXPECT_EQ(of(5).title_text, "AGM");
    for (const auto& player : made.players()) EXPECT_EQ(player.tpn.value(), player.player.value());
}

TEST(ImportTournament, RatingsOfAFileMadeWithoutTheParser) {
    // The parser keeps ratings to four columns; the import reads whatever text it is given.
    TrfImport read = imported({kWhiteWins, kBlackLoses});
    read.players[0].rating = " +2100 ";
    read.players[1].rating = "4294967296";
    auto refused = tournament_of(read, quorvane_application::tournament::default_decision_policy());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), MapError(InvalidRating{"4294967296", 2}));
    read.players[1].rating = "4294967295";
    auto made = tournament_of(std::move(read), quorvane_application::tournament::default_decision_policy());
    ASSERT_TRUE(made.ok()) << made.error().message();
    EXPECT_EQ(made.value().player_details().begin()->second.international_rating, 2100u);
    EXPECT_EQ(made.value().player_details().rbegin()->second.international_rating, 4294967295u);
}

TEST(ImportTournament, RatingThatIsNotAWholeNumber) {
    auto refused = import_tournament(file_of({player_line(1, {}, "A", "2I00"), player_line(2, {}, "B", "21O0")}),
                                     kContext, quorvane_application::tournament::default_decision_policy());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), MapError(InvalidRating{"2I00", 1}));
}

TEST(ImportTournament, InformationRoundDatesAndTimeControl) {
    const Tournament made = tournament({"012 Spring Open", "022  Bergen ", "032 NOR", "042 2026/02/01",
                                        "052 2026/02/09", "102 Chief", "112 First", "112", "112 Second", "122 90'+30\"",
                                        "012 Spring Open 2026", "142 9", "172 NOR", "222 5400+30",
                                        dates_line({"26/02/01", "", "26/02/03"}), kWhiteWins, kBlackLoses});
    const TournamentInfo& info = made.info();
    EXPECT_EQ(info.name, "Spring Open 2026");
    EXPECT_EQ(info.place, "Bergen");
    EXPECT_EQ(info.federation, "NOR");
    EXPECT_EQ(info.start_date, "2026/02/01");
    EXPECT_EQ(info.end_date, "2026/02/09");
    EXPECT_EQ(info.chief_arbiter, "Chief");
    EXPECT_EQ(info.deputy_chief_arbiters, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(info.time_control, "90'+30\"");
    EXPECT_EQ(info.national_rating_federation, "NOR");
    const auto& inputs = made.report_inputs();
    EXPECT_EQ(inputs.round_dates().size(), 2u);
    EXPECT_EQ(inputs.round_date(1), date(2026, 2, 1));
    EXPECT_EQ(inputs.round_date(3), date(2026, 2, 3));
    EXPECT_EQ(inputs.time_control_code()->text(), "5400+30");
    EXPECT_EQ(made.snapshot().tournament().value(), 1u);
    EXPECT_EQ(made.snapshot().rounds()[0].provenance(), Provenance::Manual);
}

// Whatever a file gives the tournament is within the bounds its own editor takes, the bounds of
// every road in: a longer text of the information, time control code or tie-break, or more
// deputy chief arbiters or tie-breaks, refuses the file naming the first such record's line.
TEST(ImportTournament, KeepsOnlyWhatItsEditorTakesBack) {
    const auto times = [](std::string_view text, std::size_t count, std::string_view between = "") {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += std::string(i > 0 ? between : "") + std::string(text);
        return out;
    };
    const auto deputies = [](std::size_t count) {
        Lines lines;
        for (std::size_t i = 0; i < count; ++i) lines.push_back(fmt::format("112 Deputy {}", i + 1));
        return lines;
    };
    const auto with = [](Lines lines) {
        lines.push_back(kWhiteWins);
        lines.push_back(kBlackLoses);
        return lines;
    };
    struct BoundCase {
        std::string_view name;
        Lines lines;
        std::optional<MapError> refused;
    };
    Lines at_bounds = {"012 " + times("\u00e9", 200), "032 " + times("N", 32), "102 " + times("C", 100),
                       "222 " + times("60", 21, ":") + ":6", "202 " + times("BH", 100, ", ")};
    for (Lines more = deputies(100); std::string& line : more) at_bounds.push_back(std::move(line));
    at_bounds.push_back("112   ");  // an empty deputy is none
    Lines one_deputy_too_many = deputies(101);
    const BoundCase cases[] = {
        {"EveryTextAtItsBound", with(at_bounds), std::nullopt},
        {"TheNameOfTheIssue", with({"142 9", "012 " + times("x", 40'000)}), TextTooLong{"012", 2, std::nullopt, 40'000, 200}},
        {"APlacePastItsBound", with({"022 " + times("p", 201)}), TextTooLong{"022", 1, std::nullopt, 201, 200}},
        {"TheFirstInFileOrder", with({"032 " + times("N", 33), "012 " + times("x", 201)}),
         TextTooLong{"032", 1, std::nullopt, 33, 32}},
        {"AChiefArbiterPastItsBound", with({"102 " + times("\u00e9", 101)}), TextTooLong{"102", 1, std::nullopt, 101, 100}},
        {"ADeputyPastItsBound", with({"112 A", "112 " + times("D", 101)}), TextTooLong{"112", 2, std::nullopt, 101, 100}},
        {"OneDeputyTooMany", with(one_deputy_too_many), TooManyItems{"112", 101, 100}},
        {"ATimeControlCodePastItsBound", with({"222 " + times("60", 22, ":") + ":60"}),
         TextTooLong{"222", 1, std::nullopt, 68, 64}},
        {"ATieBreakPastItsBound", with({"202 BH, OTHER_" + times("X", 59)}), TextTooLong{"202", 1, 2, 65, 64}},
        {"OneTieBreakTooMany", with({"202 " + times("BH", 101, ", ")}), TooManyItems{"202", 1, 100}},
        // Record 212's leading points are no tie-break the tournament keeps.
        {"PointsAndAHundredTieBreaks", with({"212 PTS, " + times("BH", 100, ", ")}), std::nullopt},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = import_tournament(file_of(c.lines), kContext, quorvane_application::tournament::default_decision_policy());
        if (!c.refused) {
            ASSERT_TRUE(made.ok()) << made.error().message();
            continue;
        }
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error(), *c.refused);
        EXPECT_EQ(made.error().message(), c.refused->message());
    }
    // The two other ways of naming what is too long or too many.
    const MapError tie_break = TextTooLong{"202", 7, 2, 65, 64};
    EXPECT_EQ(tie_break.message(), "line 7: record 202, tie-break 2: 65 characters, more than the 64 the tournament keeps");
    EXPECT_EQ(tie_break.arguments().at(3), quorvane_core::arguments::Argument::count("item", 2));
    const MapError deputy = TooManyItems{"112", 101, 100};
    EXPECT_EQ(deputy.message(), "line 101: record 112 names a deputy chief arbiter beyond the 100 the tournament keeps");

    // At the bounds, the tournament keeps every text whole.
    const Tournament made = tournament(with(at_bounds));
    EXPECT_EQ(made.info().deputy_chief_arbiters.size(), 100u);
    EXPECT_EQ(quorvane_application::text::characters(*made.info().name), 200u);
}

TEST(ImportTournament, ConfigurationOfTheSettings) {
    auto stored = [](const Tournament& made, quorvane_core::rules::config::parameter::ParameterId id) {
        return made.snapshot().configuration().value(id, ScopeKey::tournament());
    };
    const Tournament made = tournament({"142 7", "152 B", "162 W 3 D 1 L 0 A 0 X 5", kWhiteWins, kBlackLoses});
    EXPECT_EQ(made.number_of_rounds(), 7u);
    EXPECT_EQ(stored(made, parameters::kNumberOfRounds)->source, ValueSource::TournamentDefined);
    EXPECT_EQ(stored(made, parameters::kInitialColour)->value, ParameterValue::choice("black"));
    EXPECT_EQ(stored(made, parameters::kInitialColour)->source, ValueSource::ExternallySupplied);
    EXPECT_EQ(stored(made, parameters::kWinPoints)->value, ParameterValue::points(points(3)));
    EXPECT_EQ(stored(made, parameters::kDrawPoints)->value, ParameterValue::points(points(1)));
    EXPECT_EQ(stored(made, parameters::kLossPoints)->value, ParameterValue::points(points(0)));
    // A is what a round without a game is worth in every round, coming ones included: an absence
    // and a round a late entrant misses.
    EXPECT_EQ(stored(made, parameters::kAbsencePoints)->value, ParameterValue::points(points(0)));
    EXPECT_EQ(stored(made, parameters::kLateEntryMissedRoundPoints)->value, ParameterValue::points(points(0)));
    // Letters the file does not give stay unset: the pairing-allocated bye follows the win.
    EXPECT_FALSE(stored(made, parameters::kPabPoints));
    EXPECT_EQ(made.snapshot().configuration().values().size(), 7u);
    EXPECT_TRUE(tournament({kWhiteWins, kBlackLoses}).snapshot().configuration().values().empty());
}

TEST(ImportTournament, ApplicationRefusalsAreCarried) {
    auto refused = import_tournament(file_of({"162 W 0 D 0 L 0", kWhiteWins, kBlackLoses}), kContext,
                                     quorvane_application::tournament::default_decision_policy());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(),
              "APP_SCORING_NOT_ORDERED: the points of a win, a draw and a loss must satisfy win > draw > loss >= 0, "
              "and scoring.points.win 0 is not more than scoring.points.draw 0");
}

TEST(ImportTournament, AnnouncementsOfTheComingRounds) {
    namespace attendance = quorvane_application::commands::attendance::announcement;
    const Tournament made = tournament({"142 5", kWhiteWins, kBlackLoses, player_line(3, {"0000 - U", "0000 - H"}),
                                        "240 F 3 1", "240 Z 3 2", "240 Z 2 1"});
    std::vector<std::string> announced;
    for (const auto& [key, announcement] : made.announcements()) {
        const auto& record = announcement.record;
        announced.push_back(fmt::format("{}:{} {} {}", key.first.value(), key.second.value(),
                                        announcement.kind.bye ? attendance::word(*announcement.kind.bye) : "ABSENCE",
                                        record.points.display()));
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"2:1 ABSENCE 0", "2:3 HALF 1/2", "3:1 FULL 1", "3:2 ABSENCE 0"}));
}

// A tournament holds round dates and announcements only for rounds of its schedule. A file
// without record 142 (common in files of older programs) imports with its games, and a file
// that dates or announces rounds after its last one imports too: what the tournament cannot
// hold is left out and named in the notices.
TEST(ImportTournament, DatesAndAnnouncementsAfterTheScheduleAreLeftOut) {
    using quorvane_core::arguments::Argument;
    const Lines lines = {dates_line({"26/02/01", "", "26/02/03"}), kWhiteWins, kBlackLoses,
                         player_line(3, {"0000 - U", "0000 - H"}), "240 Z 3 1"};
    const TrfImport read = imported(lines);
    // Each names the record that gives what is left out: record 132, and the first record that
    // announces the bye, the block of a round without a game (player 3's 001) or a 240 record.
    EXPECT_EQ(read.notices,
              (std::vector<ImportNotice>{notice::RoundReadAsAnnouncements{2}, notice::RoundDateNotImported{1, 1, {}},
                                         notice::RoundDateNotImported{1, 3, {}},
                                         notice::AnnouncementNotImported{4, "001", {3, 2, ByeType::H}, {}},
                                         notice::AnnouncementNotImported{5, "240", {1, 3, ByeType::Z}, {}}}));
    EXPECT_EQ(read.notices[1].code(), "TRF_ROUND_DATE_NOT_IMPORTED");
    EXPECT_EQ(read.notices[1].message(),
              "line 1: the date record 132 gives round 1 is not kept: the file has no record 142, and a tournament "
              "without a number of rounds has no round to date");
    EXPECT_EQ(read.notices[3].code(), "TRF_ANNOUNCEMENT_NOT_IMPORTED");
    EXPECT_EQ(read.notices[3].message(),
              "line 4: the half-point bye of player 3 in round 2 that record 001 announces is not kept: the file has "
              "no record 142, and a tournament without a number of rounds takes no announcement");
    EXPECT_EQ(read.notices[3].arguments(),
              (std::vector<Argument>{Argument::count("line", 4), Argument::text("identifier", std::string("001")),
                                     Argument::participant("player", 3), Argument::count("round", 2),
                                     Argument::text("type", std::string("H"))}));
    const Tournament made = tournament(lines);
    EXPECT_EQ(made.snapshot().rounds().size(), 1u);
    EXPECT_TRUE(made.report_inputs().round_dates().empty());
    EXPECT_TRUE(made.announcements().empty());

    // With record 142 only the rounds after the last are left out.
    Lines two_rounds = lines;
    two_rounds.insert(two_rounds.begin(), "142 2");
    const TrfImport scheduled = imported(two_rounds);
    EXPECT_EQ(scheduled.notices,
              (std::vector<ImportNotice>{notice::RoundReadAsAnnouncements{2}, notice::RoundDateNotImported{2, 3, 2},
                                         notice::AnnouncementNotImported{6, "240", {1, 3, ByeType::Z}, 2}}));
    EXPECT_EQ(scheduled.notices[1].message(),
              "line 2: the date record 132 gives round 3 is not kept: it is after the last round 2");
    EXPECT_EQ(scheduled.notices[2].arguments(),
              (std::vector<Argument>{Argument::count("line", 6), Argument::text("identifier", std::string("240")),
                                     Argument::participant("player", 1), Argument::count("round", 3),
                                     Argument::text("type", std::string("Z")), Argument::count("rounds", 2)}));
    const Tournament kept = tournament(two_rounds);
    EXPECT_EQ(kept.report_inputs().round_dates().size(), 1u);
    EXPECT_EQ(kept.report_inputs().round_date(1), date(2026, 2, 1));
    ASSERT_EQ(kept.announcements().size(), 1u);
    EXPECT_EQ(kept.announcements().begin()->second.player.value(), 3u);

    // A bye that two records announce is named by the one that comes first.
    const TrfImport twice = imported({"240 H 2 3", kWhiteWins, kBlackLoses, player_line(3, {"0000 - U", "0000 - H"})});
    ASSERT_EQ(twice.notices.size(), 2u);
    EXPECT_EQ(twice.notices[1], ImportNotice(notice::AnnouncementNotImported{1, "240", {3, 2, ByeType::H}, {}}));

    // Within the schedule nothing is left out.
    two_rounds.front() = "142 5";
    EXPECT_EQ(imported(two_rounds).notices, (std::vector<ImportNotice>{notice::RoundReadAsAnnouncements{2}}));
    EXPECT_EQ(tournament(two_rounds).report_inputs().round_dates().size(), 2u);
    EXPECT_EQ(tournament(two_rounds).announcements().size(), 2u);
}

/// A player line with its points column (columns 81 to 84).
std::string with_points(std::string line, std::string_view column) {
    line.resize(std::max<std::size_t>(line.size(), 84), ' ');
    return line.replace(80, 4, fmt::format("{:>4}", column));
}

// What the file says and the tournament does not keep, or counts otherwise, is named, each kind of
// record once by its first line, in the order of the lines, then the points columns by starting
// rank; the import goes on.
TEST(ImportNotices, RecordsNotKeptAndPointsColumnsThatDiffer) {
    const struct {
        const char* what;
        Lines lines;
        std::vector<ImportNotice> notices;
    } cases[] = {
        {"columns that agree, or none", {with_points(kWhiteWins, "1.0"), kBlackLoses}, {}},
        {"a forfeit by the points of record 162",
         {"162 W 3 D 1 L 0", with_points(player_line(1, {"0002 w +"}), "1.0"),
          with_points(player_line(2, {"0001 b -"}), "0.0"), with_points(player_line(3, {"0000 - F"}), "3.0")},
         {notice::PointsColumnDiffers{2, 1, points(1), points(3)}}},
        {"an absence worth A", {"162 A 0.5", with_points(kWhiteWins, "1.0"), with_points(player_line(3, {"0000 - Z"}), "0.0"), kBlackLoses},
         {notice::PointsColumnDiffers{3, 3, points(0), points(1, 2)}}},
        {"repeated and unkept records",
         {"022 Brno", "182 x", "022 Praha", "022 Olomouc", "182 y", "072 2", "162 X 0.5", kWhiteWins, kBlackLoses},
         {notice::RecordNotKept{1, "022", 2, 4}, notice::RecordNotKept{2, "182", 2, std::nullopt},
          notice::RecordNotKept{6, "072", 1, std::nullopt}, notice::ScoringLetterNotKept{7, points(1, 2)}}},
        {"a second federation's ratings",
         {"172 CZE", "172 SVK", kWhiteWins, kBlackLoses, support_line("SVK", "1", "1500"),
          support_line("CZE", "1", "1600")},
         {notice::RecordNotKept{2, "172", 1, std::nullopt}, notice::SupportRecordsNotRead{5, "SVK", 1, "CZE"}}},
        {"records 172 that name no federation or another one, and the text after the federation",
         {"172 ger", "172 GER list of 2026-01", "172 POL", "172 ", "172  AUT", "172 GER", kWhiteWins, kBlackLoses},
         {notice::RecordNotKept{1, "172", 5, std::nullopt},
          notice::FederationTextNotKept{2, "GER", "list of 2026-01"}}},
        {"comments", {"### made by hand", "072 2", kWhiteWins, "###", kBlackLoses},
         {notice::CommentNotKept{1, 2}, notice::RecordNotKept{2, "072", 1, std::nullopt}}},
        {"record 172 as the export writes it", {"172 GER OTHER", kWhiteWins, kBlackLoses}, {}},
        {"national rating records holding more than a starting rank and a rating",
         {"172 GER", kWhiteWins, kBlackLoses, support_line("GER", "   1", "2100"),
          line_with({{1, "GER"}, {5, "   2"}, {15, "Zweier, B"}}), support_line("GER", "   1", ""),
          line_with({{1, "GER"}, {5, "   2"}, {49, "1900"}, {64, "67890"}})},
         {notice::SupportColumnsNotKept{5, "GER", 2}}},
        {"a federation of more than three letters", {"172 GERMANY", kWhiteWins, kBlackLoses},
         {notice::FederationTextNotKept{1, "GER", "MANY"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(imported(c.lines).notices, c.notices);
    }
    EXPECT_EQ(ImportNotice(notice::RecordNotKept{2, "182", 2, std::nullopt}).message(),
              "line 2: record 182 and 1 more are not kept: the tournament has no place for what they say");
    EXPECT_EQ(ImportNotice(notice::SupportRecordsNotRead{5, "SVK", 1, "CZE"}).message(),
              "line 5: the national ratings of federation SVK (1 record) are not read: the tournament keeps those "
              "of CZE, which the first record 172 names");
    EXPECT_EQ(ImportNotice(notice::FederationTextNotKept{2, "GER", "list of 2026-01"}).message(),
              "line 2: the text \"list of 2026-01\" after the federation GER of record 172 is not kept: the tournament "
              "keeps only the federation");
    EXPECT_EQ(ImportNotice(notice::CommentNotKept{1, 1}).message(),
              "line 1: the comment is not kept: a tournament keeps no comments");
    EXPECT_EQ(ImportNotice(notice::CommentNotKept{1, 2}).message(),
              "line 1: the comment and 1 more are not kept: a tournament keeps no comments");
    EXPECT_EQ(ImportNotice(notice::SupportColumnsNotKept{5, "GER", 1}).message(),
              "line 5: what the national rating records of federation GER hold besides the starting rank and the "
              "rating (1 record) is not kept: the tournament keeps only the national ratings");
    EXPECT_EQ(ImportNotice(notice::FederationTextNotKept{2, "GER", "list"}).arguments(),
              (std::vector<Argument>{Argument::count("line", 2), Argument::text("federation", std::string("GER")),
                                     Argument::text("text", std::string("list"))}));
}

}  // namespace
}  // namespace quorvane_trf::map
