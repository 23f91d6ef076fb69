/*
 * Checks the written report byte by byte, from single records up to whole files in both editions.
 * Most tests fill a ReportContent by hand, write it and compare the lines, or the error with its
 * line and column; the last one starts from a tournament, has the application clear its report for
 * a file and writes that content twice. The two count records 062 and 072 are present even for
 * empty content, which is why player lines start at the third line when nothing else is set.
 * Expected lines are put together from columns and texts, so each number in them is a position in
 * the format.
 */
#include "quorvane_trf/report.hpp"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/rating_report/writing.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

#include "quorvane_trf/line_support.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/record_support.hpp"

namespace quorvane_trf::error {
// Stands in the namespace of TrfError, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const TrfError& error, std::ostream* out) { *out << error.code() << ": " << error.message(); }
}  // namespace quorvane_trf::error

namespace quorvane_trf::report {
namespace {

using testing_support::points;

// For content that must be accepted. A refusal throws with the writer's message, which ends the
// test at once; tests that expect a refusal call write_report themselves.
std::string written(const ReportContent& content, ReportEdition edition = ReportEdition::Trf26) {
    auto text = write_report(content, edition);
    if (!text.ok()) throw quorvane_core::Defect("the test's report was refused: " + text.error().message());
    return text.value();
}

/// The lines of a written file, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each turn cuts one line and moves start past the two characters of its end. For "a\r\nb\r\n"
    // start goes from 0 to 3 to 6, the size of the text.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Anything left behind the last line end is not returned as a line, so this check is what
    // reveals it.
    EXPECT_EQ(start, text.size()) << "every line ends with a carriage return and a line feed";
    return lines;
}

// The result is optional because that is what round_dates holds, an empty entry being a round
// without a date.
std::optional<CalendarDate> date(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    return CalendarDate::make(year, month, day);
}

// The members are filled by position, so this list has to follow the order of the fields in
// ReportPlayer. One number serves as identifier, pairing number and rank.
ReportPlayer player(std::uint32_t tpn) {
    // Identifier, pairing number, rank and name; no other detail, no points, no round.
    return {quorvane_application::types::PlayerId::make(tpn).value(), tpn, tpn, "Berg, Anna", {}, {}, {}, {}, {}, {},
            Points::zero(), {}};
}

// The comparison is exact: neither capitals nor a trailing blank are accepted.
TEST(ReportEdition, ExactCodesOnly) {
    EXPECT_EQ(edition_of("trf26"), ReportEdition::Trf26);
    EXPECT_EQ(edition_of("trf16"), ReportEdition::Trf16);
    for (std::string_view code : {"TRF26", "trf2026", "", "trf26 "}) EXPECT_EQ(edition_of(code), std::nullopt) << code;
}

// Without content the two counts are still written, as zeros. The newer edition adds record 182
// even when it has no text, and then without a blank after the code; the other absent records
// leave no line.
TEST(WriteReport, EmptyContent) {
    EXPECT_EQ(written({}), "062 0\r\n072 0\r\n182\r\n");
    EXPECT_EQ(written({}, ReportEdition::Trf16), "062 0\r\n072 0\r\n");
}

TEST(WriteReport, RecordsInTheirOrderAndTheOlderEditionsShare) {
    ReportContent content;
    content.name = "Spring Open";
    content.city = "Bergen";
    content.federation = "NOR";
    content.start_date = "2026/02/01";
    content.end_date = "2026/02/09";
    content.number_of_players = 2;
    // The writer takes both counts as given and does not derive them from the players: neither
    // player below has a rating, and the line still says 1.
    content.number_of_rated_players = 1;
    content.chief_arbiter = "Chief";
    content.deputy_chief_arbiters = {"First", "Second"};
    content.time_control = "90'+30\"";
    // One date for nine rounds is accepted: the number of rounds is not compared with the dates.
    content.round_dates = {date(2026, 2, 1)};
    content.number_of_rounds = 9;
    content.initial_colour = ChessColour::Black;
    // The values are those of win, draw, loss and bye in this order, written as W, D, L and P.
    content.scoring = ScoringRecord{points(3, 1), points(1, 1), points(0, 1), points(1, 1)};
    content.pairing_controller = "Brenmoor 1.0";
    content.type_code = "FIDE_DUTCH_2026";
    content.tie_breaks = TieBreakRecord{"202", {"BH/C1", "SB"}};
    content.time_control_code = "5400+30";
    content.players = {player(1), player(2)};
    // The code and 88 blanks fill 91 columns, so the date of round 1 starts at column 92.
    const std::string dates = "132" + std::string(88, ' ') + "26/02/01";
    // The player lines: the starting rank in columns 5 to 8, the name from 15, the points in 81 to
    // 84 and the rank in 86 to 89.
    auto player_line = [](std::string_view rank) {
        // line_with puts each text at the column where it starts. A right-aligned field therefore
        // begins later for a shorter text: 0.0 starts at 82 in the field from 81 to 84, and a rank
        // of one digit stands in the last column of its field, 8 or 89. This lambda suits
        // one-digit ranks only.
        return testing_support::line_with({{1, "001"}, {8, rank}, {15, "Berg, Anna"}, {82, "0.0"}, {89, rank}});
    };
    const std::string first = player_line("1");
    EXPECT_EQ(lines_of(written(content)),
              (std::vector<std::string>{"012 Spring Open", "022 Bergen", "032 NOR", "042 2026/02/01", "052 2026/02/09",
                                        "062 2", "072 1", "102 Chief", "112 First", "112 Second", "122 90'+30\"", dates,
                                        "142 9", "152 B", "162  W 3.0    D 1.0    L 0.0    P 1.0", "182 Brenmoor 1.0",
                                        "192 FIDE_DUTCH_2026", "202 BH/C1,SB", "222 5400+30", first,
                                        player_line("2")}));
    // The same content loses the records 142, 152, 162, 182, 192, 202 and 222 in the older
    // edition, and the remaining lines do not change.
    EXPECT_EQ(lines_of(written(content, ReportEdition::Trf16)),
              (std::vector<std::string>{"012 Spring Open", "022 Bergen", "032 NOR", "042 2026/02/01", "052 2026/02/09",
                                        "062 2", "072 1", "102 Chief", "112 First", "112 Second", "122 90'+30\"", dates,
                                        first, player_line("2")}));
}

// Each round takes ten columns, eight for the date and two blanks before the next. An undated
// round in between keeps its place, so the gap from round 1 to round 3 is 2 + 8 + 2 = 12 blanks.
TEST(WriteReport, RoundDatesInTheColumnsOfTheirRounds) {
    EXPECT_EQ(round_dates_record({date(2026, 2, 1), std::nullopt, date(2026, 2, 3)}),
              "132" + std::string(88, ' ') + "26/02/01" + std::string(12, ' ') + "26/02/03");
    // The year is written with two digits, so 1999 and 2000 become 99 and 00. Index 2 is the line
    // after the two counts.
    ReportContent content;
    content.round_dates = {date(1999, 12, 31), date(2000, 1, 1)};
    EXPECT_EQ(lines_of(written(content))[2], "132" + std::string(88, ' ') + "99/12/31  00/01/01");
    // A round without a date leaves no blanks at the end of the line.
    content.round_dates.push_back(std::nullopt);
    EXPECT_EQ(lines_of(written(content))[2], "132" + std::string(88, ' ') + "99/12/31  00/01/01");
    // When no round has a date the whole record is left out, not written as a bare code.
    content.round_dates = {std::nullopt};
    EXPECT_EQ(lines_of(written(content)), (std::vector<std::string>{"062 0", "072 0", "182"}));
}

// A letter stands at column 6 and then every ninth, each followed by a value field of four
// columns: W at 6 with its value in 7 to 10, D at 15 with 16 to 19, P at 33 with 34 to 37. Errors
// name the first column of the value field, hence 16 for the draw and 34 for the bye. The first
// argument is the line number to report, and an absent bye value leaves out its pair.
TEST(WriteReport, ScoringAndTieBreakRecords) {
    EXPECT_EQ(scoring_record(1, {points(1, 1), points(1, 2), points(0, 1), std::nullopt}).value(),
              "162  W 1.0    D 0.5    L 0.0");
    EXPECT_EQ(scoring_record(4, {points(1, 1), points(1, 2), points(0, 1), points(1, 3)}).error(),
              TrfError(error::PointsNotRepresentable{{4, 34}, error::label::kScoringPointSystem}));
    EXPECT_EQ(scoring_record(4, {points(1, 1), points(1, 4), points(0, 1), std::nullopt}).error(),
              TrfError(error::PointsNotRepresentable{{4, 16}, error::label::kScoringPointSystem}));
    EXPECT_EQ(tie_break_record(1, {"212", {"BH", "SB"}}).value(), "212 BH,SB");
    // The column is the start of the record's text, not the place of the tab, which would be
    // column 9.
    EXPECT_EQ(tie_break_record(3, {"202", {"BH", "S\tB"}}).error(),
              TrfError(error::ControlCharacter{{3, 5}, error::label::kTournamentRecord}));
}

TEST(WriteReport, PlayerColumns) {
    // Pairing number 12 and rank 3 differ on purpose in the expected line, so that a mix-up of the
    // two fields would show. Points of 21/2 give 10.5, which fills all four columns.
    ReportPlayer full = player(12);
    full.sex = "w";
    full.title = Title::Value::WGM;
    full.rating = 2105;
    full.federation = "NOR";
    full.fide_id = "1503014";
    full.birth_date = "1990/04/01";
    full.points = points(21, 2);
    full.rank = 3;
    // The blocks start at columns 92, 102 and 112, with four columns for the opponent, then colour
    // and result. A bye has no opponent and is written with 0000 and a dash for the colour.
    full.rounds = {{7, RoundCode::Win, ChessColour::White},
                   {0, RoundCode::PairingAllocatedBye, std::nullopt},
                   {1234, RoundCode::ForfeitLoss, ChessColour::Black}};
    ReportPlayer gm = player(5);
    gm.title = Title::Value::GM;
    ReportContent content;
    content.players = {full, gm};
    const std::vector<std::string> lines = lines_of(written(content, ReportEdition::Trf16));
    EXPECT_EQ(lines[2], testing_support::line_with({{1, "001"},
                                                    {7, "12"},
                                                    {10, "wWGM"},
                                                    {15, "Berg, Anna"},
                                                    {49, "2105"},
                                                    {54, "NOR"},
                                                    {62, "1503014"},  // right-aligned in 58 to 68
                                                    {70, "1990/04/01"},
                                                    {81, "10.5"},
                                                    {89, "3"},
                                                    {95, "7 w 1"},  // the opponent padded with blanks
                                                    {102, "0000 - U"},
                                                    {112, "1234 b -"}}));
    // A title of two letters stands right-aligned.
    EXPECT_EQ(lines[3], testing_support::line_with({{1, "001"}, {8, "5"}, {12, "GM"}, {15, "Berg, Anna"}, {82, "0.0"},
                                                    {89, "5"}}));
}

TEST(WriteReport, RefusedFields) {
    // Each case starts from a valid player and spoils it through change.
    struct Case {
        std::string_view name;
        std::function<void(ReportPlayer&)> change;
        std::optional<TrfError> expected;  // none: written
    };
    const Case cases[] = {
        {"RatingTooLargeBeforeTheName",
         [](ReportPlayer& p) {
             p.rating = 10000;
             p.name = std::string(34, 'x');
         },
         error::NumberOutOfRange{{3, 49}, error::label::kRating}},
        {"PointsOfAQuarter", [](ReportPlayer& p) { p.points = points(1, 4); },
         error::PointsNotRepresentable{{3, 81}, error::label::kPoints}},
        {"NegativePoints", [](ReportPlayer& p) { p.points = points(-1, 1); },
         error::PointsNotRepresentable{{3, 81}, error::label::kPoints}},
        {"PointsOfFiveCharacters", [](ReportPlayer& p) { p.points = points(100, 1); },
         error::PointsNotRepresentable{{3, 81}, error::label::kPoints}},
        {"NameTooLong", [](ReportPlayer& p) { p.name = std::string(34, 'x'); },
         error::FieldTooLong{{3, 15}, error::label::kName, 33}},
        // Widths count characters, not bytes.
        {"NameOfThirtyThreeLetters", [](ReportPlayer& p) { p.name = std::string(32, 'x') + "\u00e9"; }, std::nullopt},
        {"StartingRankTooLarge", [](ReportPlayer& p) { p.tpn = 10000; },
         error::NumberOutOfRange{{3, 5}, error::label::kStartingRank}},
        {"RankTooLarge", [](ReportPlayer& p) { p.rank = 12345; }, error::NumberOutOfRange{{3, 86}, error::label::kRank}},
        {"OpponentTooLarge",
         [](ReportPlayer& p) {
             // The first opponent is valid, so the expected column 102 proves that the error
             // points at the block of round 2 and not at the start of the rounds.
             p.rounds = {{2, RoundCode::Draw, ChessColour::White}, {10000, RoundCode::Draw, ChessColour::Black}};
         },
         error::NumberOutOfRange{{3, 102}, error::label::kOpponent}},
        {"ControlCharacterInTheFederation", [](ReportPlayer& p) { p.federation = "N\nO"; },
         error::ControlCharacter{{3, 54}, error::label::kFederation}},
        {"FideNumberTooLong", [](ReportPlayer& p) { p.fide_id = "123456789012"; },
         error::FieldTooLong{{3, 58}, error::label::kFideNumber, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportContent content;
        content.players = {player(1)};
        c.change(content.players[0]);
        auto text = write_report(content, ReportEdition::Trf16);
        // Asserted, because the error may be read only after a refusal.
        ASSERT_EQ(text.ok(), !c.expected);
        if (c.expected) {
            EXPECT_EQ(text.error(), *c.expected);
        }
    }
}

TEST(WriteReport, TournamentRecordsNameTheirLine) {
    ReportContent content;
    content.name = "Open";
    content.city = "Ber\tgen";
    EXPECT_EQ(write_report(content, ReportEdition::Trf16).error(),
              TrfError(error::ControlCharacter{{2, 5}, error::label::kTournamentRecord}));
    content.city.reset();
    content.deputy_chief_arbiters = {"A", "B\x01"};
    EXPECT_EQ(write_report(content, ReportEdition::Trf16).error(),
              TrfError(error::ControlCharacter{{5, 5}, error::label::kTournamentRecord}));
    content.deputy_chief_arbiters.clear();
    content.pairing_controller = "x\ry";
    EXPECT_TRUE(write_report(content, ReportEdition::Trf16).ok());  // no record 182 in this edition
    EXPECT_EQ(write_report(content, ReportEdition::Trf26).error(),
              TrfError(error::ControlCharacter{{4, 5}, error::label::kTournamentRecord}));
}

// ---------------------------------------------------------------------------------------------
// From a tournament to its file: the application's report cleared for a file, then written.

/// Five players whose pairing numbers are not their identifiers (identifier 1 has number 2,
/// identifier 2 number 1, identifiers 4 and 5 the numbers 5 and 4), two rounds of two games, with
/// everything the report requires. Round 1: 1-2 1-0, 3-4 draw, 5 the pairing-allocated bye;
/// round 2, paired by hand: 5-1 won by forfeit, 2-4 0-1, 3 a half-point bye.
testing_support::Tournament reported_tournament() {
    using namespace testing_support;
    using quorvane_application::types::PlayerDetails;
    using quorvane_core::chess::result::ChessScoring;
    using quorvane_core::chess::result::PlayedResult;
    using quorvane_core::domain::participation::ParticipationKind;
    using quorvane_core::rules::config::parameter::ParameterValue;
    using quorvane_core::rules::config::parameter::ScopeKey;
    using quorvane_core::rules::config::parameter::ValueSource;
    namespace parameters = quorvane_core::systems::swiss::common::parameters;
    namespace inputs = quorvane_application::rating_report::inputs;
    const ChessScoring standard{points(1), points(1, 2), points(0), points(0)};

    std::vector<Enrolment> enrolments = enrolled(5);
    // Entry i belongs to identifier i + 1. Since most numbers differ from the identifiers, a
    // report that confused the two would give other lines and opponents.
    const std::uint32_t numbers[] = {2, 1, 3, 5, 4};
    for (std::size_t index = 0; index < enrolments.size(); ++index)
        enrolments[index].pairing_number = pairing_number(numbers[index]);
    auto details = [](std::string surname, std::string fide_id, std::string sex, std::optional<std::uint32_t> rating) {
        PlayerDetails made = PlayerDetails{}
                                 .with_surname(std::move(surname))
                                 .with_given_name("Kim")
                                 .with_fide_id(std::move(fide_id))
                                 .with_sex(std::move(sex))
                                 .with_federation("NED")
                                 .with_birth_date("1990/04/01");
        // May be empty: Claes and De Vries have no rating, which makes the expected count of rated
        // players 3 of 5.
        made.international_rating = rating;
        return made;
    };
    auto configuration = configured({{parameters::kNumberOfRounds, ParameterValue::integer(2)}});
    // The initial colour is drawn by lots or given from outside, never set by the tournament.
    configuration
        .insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                ValueSource::ExternallySupplied)
        .value();
    PlayerDetails titled = details("Aalders", "1503014", "w", 2105);
    titled.title = quorvane_application::types::Title::Value::WGM;
    // A game is given by its number, then the identifiers of White and Black, and the numbers run
    // on across the rounds. The points come to 1 for identifier 1, 0 for 2, 1 for 3, 1.5 for 4 and
    // 2 for 5. The manual provenance of round 2 is what adds the remark about rounds paired by
    // hand to record 182.
    Tournament made = from_facts(
        std::move(enrolments),
        {RoundRecord::make(round_number(1), Provenance::Generated)
             .encounter(game(1, 1, 2).played(PlayedResult::WhiteWins, standard).value())
             .encounter(game(2, 3, 4).played(PlayedResult::Draw, standard).value())
             .participation({participant(5), ParticipationKind::pairing_allocated_bye(), points(1)}),
         RoundRecord::make(round_number(2), Provenance::Manual)
             .encounter(game(3, 5, 1).forfeit(ChessColour::White, standard).value())
             .encounter(game(4, 2, 4).played(PlayedResult::BlackWins, standard).value())
             .participation({participant(3), ParticipationKind::requested_bye(), points(1, 2)})},
        std::move(configuration),
        {{participant(1), titled},
         {participant(2), details("Bakker", "1503022", "m", 1850)},
         {participant(3), details("Claes", "1503030", "m", std::nullopt)},
         {participant(4), details("De Vries", "1503049", "w", std::nullopt)},
         {participant(5), details("Evers", "1503057", "m", 1990)}});
    made.set_info(quorvane_application::types::TournamentInfo{}
                      .with_name("Spring Open")
                      .with_place("Utrecht")
                      .with_federation("NED")
                      .with_start_date("2026/03/01")
                      .with_end_date("2026/03/02")
                      .with_chief_arbiter("A. Arbiter")
                      .with_deputy_chief_arbiters({"B. Deputy"})
                      .with_time_control("90 minutes + 30 seconds"));
    for (std::uint8_t day = 1; day <= 2; ++day)
        made.set_round_date(round_number(day), inputs::CalendarDate::make(2026, 3, day)).value();
    // The code is separate from the description of the time control above: the description goes to
    // record 122, the code to record 222 of the newer edition.
    made.set_time_control_code(inputs::TimeControlCode::parse("5400+30").value());
    // The choice of rating list leaves no line of its own in either expected file.
    made.set_rating_list(inputs::RatingList::Standard);
    made.correct_tie_breaks(quorvane_application::standings::descriptor::TieBreakSequence::parse("BH").value(),
                            quorvane_application::standings::settings::RemainingTies::Shared)
        .value();
    return made;
}

TEST(WriteReport, ATournamentsReportInBothEditions) {
    const testing_support::Tournament made = reported_tournament();
    auto cleared = quorvane_application::rating_report::writing::rating_report_for_file(made, "Brenmoor 1.0", {});
    // Stops the test with the refusal's message before the content is taken out below.
    ASSERT_TRUE(cleared.ok()) << cleared.error().message();

    // The player lines in pairing-number order, opponents by their pairing numbers, ranks of
    // the standings with BH: identifiers 1 and 3 have a point each, and 3 ranks first, its one
    // opponent having 1.5 points where 1's has none.
    auto player_line = [](std::vector<std::pair<std::size_t, std::string_view>> fields) {
        // Every player line starts with the same code, so the callers list just the fields that
        // follow it.
        fields.insert(fields.begin(), {1, "001"});
        return testing_support::line_with(std::move(fields));
    };
    // Bakker comes first with pairing number 1, though the identifier is 2. Opponents are
    // translated in the same way: Bakker's second game was against identifier 4, De Vries, and
    // shows as 5. Claes and De Vries have no entry at column 49, so their rating field stays
    // blank.
    const std::vector<std::string> players = {
        player_line({{8, "1"}, {10, "m"}, {15, "Bakker, Kim"}, {49, "1850"}, {54, "NED"}, {62, "1503022"},
                     {70, "1990/04/01"}, {82, "0.0"}, {89, "5"}, {95, "2 b 0"}, {105, "5 w 0"}}),
        player_line({{8, "2"}, {10, "wWGM"}, {15, "Aalders, Kim"}, {49, "2105"}, {54, "NED"}, {62, "1503014"},
                     {70, "1990/04/01"}, {82, "1.0"}, {89, "4"}, {95, "1 w 1"}, {105, "4 b -"}}),
        player_line({{8, "3"}, {10, "m"}, {15, "Claes, Kim"}, {54, "NED"}, {62, "1503030"}, {70, "1990/04/01"},
                     {82, "1.0"}, {89, "3"}, {95, "5 w ="}, {102, "0000 - H"}}),
        player_line({{8, "4"}, {10, "m"}, {15, "Evers, Kim"}, {49, "1990"}, {54, "NED"}, {62, "1503057"},
                     {70, "1990/04/01"}, {82, "2.0"}, {89, "1"}, {92, "0000 - U"}, {105, "2 w +"}}),
        player_line({{8, "5"}, {10, "w"}, {15, "De Vries, Kim"}, {54, "NED"}, {62, "1503049"}, {70, "1990/04/01"},
                     {82, "1.5"}, {89, "2"}, {95, "3 b ="}, {105, "1 b 1"}}),
    };
    const std::string dates = "132" + std::string(88, ' ') + "26/03/01  26/03/02";
    std::vector<std::string> trf16 = {"012 Spring Open", "022 Utrecht", "032 NED", "042 2026/03/01", "052 2026/03/02",
                                      "062 5", "072 3", "102 A. Arbiter", "112 B. Deputy",
                                      "122 90 minutes + 30 seconds", dates};
    trf16.insert(trf16.end(), players.begin(), players.end());
    // The first 11 lines, from the name to the round dates, are common to both editions. The
    // number has to follow when a line is added to or removed from that head.
    std::vector<std::string> trf26(trf16.begin(), trf16.begin() + 11);
    // These records stand between the head and the players. Record 162 is not among them: this
    // tournament's report is expected without a scoring line.
    for (std::string line : {"142 2", "152 W", "182 Brenmoor 1.0; rounds paired by hand: 2", "192 FIDE_DUTCH_2026",
                             "202 BH", "222 5400+30"})
        trf26.push_back(line);
    trf26.insert(trf26.end(), players.begin(), players.end());
    // Both files come from the same cleared content, so the edition is chosen at writing and does
    // not need a second clearance.
    EXPECT_EQ(lines_of(written(cleared.value().content)), trf26);
    EXPECT_EQ(lines_of(written(cleared.value().content, ReportEdition::Trf16)), trf16);
}

}  // namespace
}  // namespace quorvane_trf::report
