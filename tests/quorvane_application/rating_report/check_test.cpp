/*
 * Checks what a rating report finds wrong with the facts of a tournament, and what it writes when
 * nothing stands in the way. Tests start from clean_plan(), which yields no findings, change it,
 * build the facts and run them through the check. Findings are compared as short texts made by
 * summaries(). Some findings block the report and leave it without content, while others only
 * accompany it. A second table tests the code for a single round entry, and the last tests look at
 * the written content, at ranks under ties and at facts for which the check itself fails.
 */
#include "quorvane_application/rating_report/check.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/rating_report/report_support.hpp"
#include "quorvane_application/standings/standings_support.hpp"

namespace quorvane_application::rating_report::check {
namespace {

using content::RoundCode;
using facts::Provenance;
using standings::testing::pts;
using testing::adjourned;
using testing::checked;
using testing::clean_plan;
using testing::completed;
using testing::FactsPlan;
using testing::game;
using testing::participation;
using testing::scheduled;
using testing::summaries;
using Kind = ParticipationKind;

/// A third round, dated 2026-03-03: 2-3 drawn, 4-1 0-1.
void third_round(FactsPlan& plan) {
    // Appends to the rounds, so the plan must still have its two original rounds for this one to
    // become round 3.
    plan.rounds.push_back({{game(2, 3, "="), game(4, 1, "0-1")}, "2026-03-03", Provenance::Generated});
    // Raised together with the rounds; otherwise the plan would report three rounds of a
    // tournament of two.
    plan.number_of_rounds = 3;
}

/// Both rounds drawn on every board: the four players tie on one point, and every Buchholz is 2.
void all_drawn(FactsPlan& plan) {
    // Only the records are replaced, so dates and provenance stay clean. Each player meets two
    // opponents who finish on 1 point, hence the Buchholz of 1 + 1 = 2.
    plan.rounds[0].records = {game(1, 2, "="), game(3, 4, "=")};
    plan.rounds[1].records = {game(1, 3, "="), game(4, 2, "=")};
}

// One row: a change to the clean plan, the complete list of findings it must cause, in order, and
// whether content is still produced. An empty list means that the change must pass unnoticed.
struct CheckCase {
    std::string_view name;
    std::function<void(FactsPlan&)> change;
    std::vector<std::string> findings;
    bool content;
};

// Prints the row's name in failures, as the function inside the row has no readable form.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class Checks : public ::testing::TestWithParam<CheckCase> {};

// Each row gets a fresh plan, so rows cannot influence one another. The lists are compared for
// equality, so a finding too many fails the test just like a missing one.
TEST_P(Checks, FindExactlyWhatTheChangeBroke) {
    const CheckCase& c = GetParam();
    FactsPlan plan = clean_plan();
    c.change(plan);
    const RatingReport report = checked(plan.build());
    EXPECT_EQ(summaries(report.findings), c.findings);
    EXPECT_EQ(report.content.has_value(), c.content);
}

// A finding reads as code, round, participant, field and then details, with a dash where a part
// does not apply. "RPT_GAME_ADJOURNED 2 1 001.r.99 black=#3" concerns round 2, player 1 and field
// 001.r.99. Where a change could upset a second check, the row also adjusts the related facts, so
// that only the intended finding remains.
const CheckCase kChecks[] = {
    {"Clean", [](FactsPlan&) {}, {}, true},
    {"NoRound",
     [](FactsPlan& plan) { plan.rounds.clear(); },
     {"RPT_NO_ROUND - - 001.r.92-95", "RPT_REPORT_BEFORE_LAST_ROUND - - 142 reported=0 rounds=2"},
     false},
    {"RecordMissingAndDoubled",
     [](FactsPlan& plan) {
         // Replaces the game 4-2 with a bye for player 2 alone, which leaves player 4 without a
         // record in round 2.
         plan.rounds[1].records = {game(1, 3, "1-0"), participation(2, Kind::requested_bye(), pts(1, 2))};
         // Must come before the next line, which adds to the round created here.
         third_round(plan);
         // Player 1 already plays 4-1 in round 3, so the absence becomes a second record for the
         // same round.
         plan.rounds[2].records.push_back(participation(1, Kind::absence(), pts(0)));
     },
     {"RPT_ROUND_ENTRY_MISSING 2 4 001.r.92-95 records=0", "RPT_ROUND_ENTRY_MISSING 3 1 001.r.92-95 records=2"},
     false},
    {"TwoPairingAllocatedByes",
     [](FactsPlan& plan) {
         // The byes are entered as 4, then 2, but the finding names the participants in ascending
         // order.
         plan.rounds[1].records = {game(1, 3, "1-0"), participation(4, Kind::pairing_allocated_bye(), pts(1)),
                                   participation(2, Kind::pairing_allocated_bye(), pts(1))};
     },
     {"RPT_PAB_MORE_THAN_ONE 2 - 001.r.99 participants=[#2,#4]"},
     false},
    {"GamesNotFinished",
     [](FactsPlan& plan) {
         // A game is reported once, under White's number, with Black in the details.
         plan.rounds[1].records = {adjourned(1, 3), scheduled(4, 2)};
     },
     {"RPT_GAME_ADJOURNED 2 1 001.r.99 black=#3", "RPT_GAME_WITHOUT_RESULT 2 4 001.r.99 black=#2"},
     false},
    {"ByeOfAThirdAndAQuarter",
     [](FactsPlan& plan) {
         // Players 2 and 4 lost in round 1, so their totals are the bare 1/3 and 1/4. Each causes
         // two findings: the total cannot be written, and no bye code is worth that award.
         plan.rounds[1].records = {game(1, 3, "1-0"), participation(2, Kind::requested_bye(), pts(1, 3)),
                                   participation(4, Kind::requested_bye(), pts(1, 4))};
     },
     {"RPT_POINTS_NOT_REPRESENTABLE - 2 001.81-84", "RPT_POINTS_NOT_REPRESENTABLE - 4 001.81-84",
      "RPT_RESULT_NOT_EXPRESSIBLE 2 2 001.r.99 reason=award_differs",
      "RPT_RESULT_NOT_EXPRESSIBLE 2 4 001.r.99 reason=award_differs"},
     false},
    {"ByeWorthAQuarter",
     [](FactsPlan& plan) { plan.bye = pts(1, 4); },
     {"RPT_POINTS_NOT_REPRESENTABLE - - 162"},
     false},
    {"ControlCharactersInHeaders",
     [](FactsPlan& plan) {
         plan.info.name = "Open\tA";
         // Two of the three names hold a control character, yet field 112 is reported once.
         plan.info.deputy_chief_arbiters = {"One\n", "Two", "Three\r"};
     },
     {"RPT_FIELD_NOT_WRITABLE - - 012 reason=control_character",
      "RPT_FIELD_NOT_WRITABLE - - 112 reason=control_character"},
     false},
    {"PlayerTextsTooLong",
     [](FactsPlan& plan) {
         plan.player(1).details.surname = std::string(26, 'A');  // "AAA..., 1": 29 characters
         // The name field spans columns 15 to 47, which is 33 characters. With ", 2" added, 31
         // letters make 34, one too many, while the 29 of player 1 fit.
         plan.player(2).details.surname = std::string(31, 'B');  // 34 characters
         plan.player(3).details.surname = "Name\tWith";
         // Breaks two rules at once: the text is longer than its single column, and it is no valid
         // sex.
         plan.player(4).details.sex = "mm";
         // Five digits do not fit the four columns 49 to 52. The rating is still compared with the
         // registration limit, so that finding appears as well.
         plan.player(4).details.international_rating = 10000;
     },
     {"RPT_FIELD_NOT_WRITABLE - 2 001.15-47 reason=too_long",
      "RPT_FIELD_NOT_WRITABLE - 3 001.15-47 reason=control_character",
      "RPT_FIELD_NOT_WRITABLE - 4 001.10 reason=too_long",
      "RPT_FIELD_NOT_WRITABLE - 4 001.49-52 reason=too_long",
      "RPT_SEX_INVALID - 4 001.10", "RPT_REGISTRATION_30_DAYS - - - participants=[#4]"},
     false},
    {"NameCountsCharactersNotBytes",
     [](FactsPlan& plan) {
         // Together with ", 1" the name fills the 33 columns exactly. Counted in bytes it would be
         // 63 and refused.
         std::string name;
         for (int i = 0; i < 30; ++i) name += "\u00d6";  // 30 characters, 60 bytes
         plan.player(1).details.surname = name;            // with ", 1": 33 characters
     },
     {}, true},
    {"TournamentDataMissing",
     [](FactsPlan& plan) { plan.info = types::TournamentInfo{}.with_name("  ").with_federation("   "); },
     {"RPT_CHIEF_ARBITER_MISSING - - 102", "RPT_CITY_MISSING - - 022", "RPT_END_DATE_MISSING - - 052",
      "RPT_FEDERATION_MISSING - - 032", "RPT_START_DATE_MISSING - - 042", "RPT_TOURNAMENT_NAME_MISSING - - 012"},
     true},
    {"FederationInLowerCase",
     [](FactsPlan& plan) { plan.info.federation = "ned"; },
     {"RPT_FEDERATION_INVALID - - 032"},
     true},
    {"StartOnTheThirtiethOfFebruary",
     [](FactsPlan& plan) { plan.info.start_date = "2026/02/30"; },
     {"RPT_START_DATE_INVALID - - 042"},
     true},
    {"EndWrittenWithDashes",
     [](FactsPlan& plan) { plan.info.end_date = "2026-03-09"; },
     {"RPT_END_DATE_INVALID - - 052"},
     true},
    {"EndBeforeStart",
     [](FactsPlan& plan) { plan.info.end_date = "2026/02/28"; },
     {"RPT_DATES_REVERSED - - 052"},
     true},
    {"StartBeforeTheRegulations",
     [](FactsPlan& plan) {
         // One day before the first accepted start, which the next row tests. The round dates move
         // along so that they stay inside the tournament and in order.
         plan.info.start_date = "2024/02/29";
         plan.info.end_date = "2024/03/05";
         plan.rounds[0].date = "2024-03-01";
         plan.rounds[1].date = "2024-03-02";
     },
     {"RPT_BEFORE_THE_REGULATIONS - - 042"},
     true},
    {"StartOnTheFirstDayOfTheRegulations",
     [](FactsPlan& plan) {
         plan.info.start_date = "2024/03/01";
         plan.info.end_date = "2024/03/05";
         plan.rounds[0].date = "2024-03-01";
         plan.rounds[1].date = "2024-03-02";
     },
     {},
     true},
    {"ThirtyOneDaysCounted",
     [](FactsPlan& plan) { plan.info.end_date = "2026/03/31"; },
     {"RPT_INTERIM_REPORTS - - - days=31"},
     true},
    {"ThirtyDaysCounted", [](FactsPlan& plan) { plan.info.end_date = "2026/03/30"; }, {}, true},
    {"InterimAcrossALeapDay",
     [](FactsPlan& plan) {
         // Both end days count, and 2028 is a leap year: 29 days of February and 2 of March make
         // 31. Without the leap day it would be 30, which needs no interim report.
         plan.info.start_date = "2028/02/01";
         plan.info.end_date = "2028/03/02";
         plan.rounds[0].date = "2028-02-01";
         plan.rounds[1].date = "2028-02-02";
     },
     {"RPT_INTERIM_REPORTS - - - days=31"},
     true},
    {"RoundDatesMissingBreaksTheChain",
     [](FactsPlan& plan) {
         // Round 1 is dated after round 3, but nothing is said about the order, because dates are
         // compared only between neighbouring rounds and round 2 has none. The third round has to
         // be added first, since its date is changed below.
         third_round(plan);
         plan.rounds[0].date = "2026-03-05";
         plan.rounds[1].date = std::nullopt;
         plan.rounds[2].date = "2026-03-01";
     },
     {"RPT_ROUND_DATE_MISSING 2 - 132"},
     true},
    {"RoundDatesOutOfOrder",
     [](FactsPlan& plan) { plan.rounds[0].date = "2026-03-05"; },
     {"RPT_ROUND_DATES_NOT_IN_ORDER 2 - 132"},
     true},
    {"RoundDateInvalidAndOutside",
     [](FactsPlan& plan) {
         // 30 February is no calendar date, so it is reported as invalid and not compared further.
         // 10 March is valid but lies after the tournament's end.
         plan.rounds[0].date = "2026-02-30";
         plan.rounds[1].date = "2026-03-10";
     },
     {"RPT_ROUND_DATE_INVALID 1 - 132", "RPT_ROUND_DATE_OUTSIDE_TOURNAMENT 2 - 132"},
     true},
    {"RoundDatesNotComparedWithReversedTournament",
     [](FactsPlan& plan) { plan.info.end_date = "2026/02/01"; },
     {"RPT_DATES_REVERSED - - 052"},
     true},
    {"TimeControlCodeMissing",
     [](FactsPlan& plan) { plan.time_control_code = " "; },
     {"RPT_TIME_CONTROL_CODE_MISSING - - 222"},
     true},
    {"TimeControlCodeInvalid",
     [](FactsPlan& plan) { plan.time_control_code = "90 min"; },
     {"RPT_TIME_CONTROL_CODE_INVALID - - 222"},
     true},
    {"TimeControlOfBothColours",
     [](FactsPlan& plan) { plan.time_control_code = "W90+30-B60+30"; },
     {},
     true},
    {"FideIdentifiersInvalid",
     [](FactsPlan& plan) {
         // Three ways to be invalid: nothing but zeros, twelve digits for the eleven columns 58 to
         // 68, and a letter.
         plan.player(2).details.fide_id = "000";
         plan.player(3).details.fide_id = "123456789012";
         plan.player(4).details.fide_id = "12a";
     },
     {"RPT_FIDE_ID_INVALID - 2 001.58-68", "RPT_FIDE_ID_INVALID - 3 001.58-68",
      "RPT_FIDE_ID_INVALID - 4 001.58-68"},
     true},
    {"FideIdentifierTwice",
     [](FactsPlan& plan) {
         plan.player(2).details.fide_id = "55";
         // Compared without the surrounding spaces, so this equals "55". The finding goes to the
         // later player and names the first holder.
         plan.player(4).details.fide_id = " 55 ";
     },
     {"RPT_FIDE_ID_DUPLICATE - 4 001.58-68 first=#2"},
     true},
    {"NewPlayerWithoutData",
     [](FactsPlan& plan) {
         types::PlayerDetails& details = plan.player(2).details;
         // All four are cleared while the rating stays, which is why the player is also reported
         // as rated without an identifier.
         details.fide_id = details.sex = details.birth_date = details.federation = std::nullopt;
     },
     {"RPT_FIDE_ID_MISSING - 2 001.58-68", "RPT_NEW_PLAYER_BIRTH_DATE_MISSING - 2 001.70-79",
      "RPT_NEW_PLAYER_FEDERATION_MISSING - 2 001.54-56", "RPT_NEW_PLAYER_SEX_MISSING - 2 001.10",
      "RPT_RATED_WITHOUT_FIDE_ID - 2 001.58-68"},
     true},
    {"ForeignNewPlayer",
     [](FactsPlan& plan) {
         plan.player(3).details.fide_id = std::nullopt;
         // Without a rating, the finding about rated players without an identifier, seen in the
         // row above, does not appear here.
         plan.player(3).details.international_rating = std::nullopt;
         plan.player(3).details.federation = "GER";
     },
     {"RPT_FIDE_ID_MISSING - 3 001.58-68", "RPT_FOREIGN_PLAYER_WITHOUT_FIDE_ID - 3 001.58-68"},
     true},
    {"PlayerData",
     [](FactsPlan& plan) {
         // Both parts of the name are emptied, since the finding is about a player with no name at
         // all.
         plan.player(1).details.surname = plan.player(1).details.given_name = "";
         plan.player(2).details.sex = "x";
         plan.player(2).details.title_text = "XM";
         plan.player(3).details.federation = "Ne";
         // A month without a day is refused, whereas player 4's "1990/00/00", a year alone, is
         // accepted.
         plan.player(3).details.birth_date = "1990/05/00";
         plan.player(4).details.birth_date = "1990/00/00";
     },
     {"RPT_PLAYER_NAME_MISSING - 1 001.15-47", "RPT_SEX_INVALID - 2 001.10",
      "RPT_TITLE_UNRECOGNIZED - 2 001.11-13", "RPT_BIRTH_DATE_INVALID - 3 001.70-79",
      "RPT_PLAYER_FEDERATION_INVALID - 3 001.54-56"},
     true},
    {"AnotherRuleset",
     [](FactsPlan& plan) { plan.ruleset = "fide:dubov:2026-02-01"; },
     {"RPT_TYPE_CODE_MISSING - - 192"},
     true},
    {"NoTieBreakSequence",
     [](FactsPlan& plan) { plan.sequence = std::nullopt; },
     {"RPT_TIEBREAK_SEQUENCE_MISSING - - 212", "RPT_RANK_LOTS_PENDING - - 001.86-89 group=[#2,#3]"},
     true},
    {"PairedByHand",
     [](FactsPlan& plan) {
         // A pairing overridden by hand counts the same as one made by hand, so both rounds are
         // listed.
         plan.rounds[0].provenance = Provenance::ManualOverride;
         plan.rounds[1].provenance = Provenance::Manual;
     },
     {"RPT_PAIRINGS_NOT_ALL_BY_PROGRAM - - 182 rounds=[1,2]"},
     true},
    {"BeforeTheLastRound",
     [](FactsPlan& plan) { plan.number_of_rounds = 5; },
     {"RPT_REPORT_BEFORE_LAST_ROUND - - 142 reported=2 rounds=5"},
     true},
    {"NoRatingListSkipsRegistration",
     [](FactsPlan& plan) {
         plan.rating_list = std::nullopt;
         // A rating this high is reported for registration when a standard list is set, so its
         // absence from the findings shows that the check was skipped.
         plan.player(4).details.international_rating = 2800;
     },
     {"RPT_RATING_LIST_MISSING - - -"},
     true},
    {"RapidListSkipsRegistration",
     [](FactsPlan& plan) {
         plan.rating_list = facts::RatingList::Rapid;
         plan.player(4).details.international_rating = 2800;
     },
     {},
     true},
    {"RegistrationThirtyDaysBefore",
     [](FactsPlan& plan) {
         // The limit must be exceeded: player 4 is listed at 2701, player 2 is not at 2700. For a
         // player marked "w" the limit is lower, so player 3 is listed at 2501.
         plan.player(4).details.international_rating = 2701;
         plan.player(3).details.sex = "w";
         plan.player(3).details.international_rating = 2501;
         plan.player(2).details.international_rating = 2700;
     },
     {"RPT_REGISTRATION_30_DAYS - - - participants=[#3,#4]"},
     true},
    {"TiedGroupWaitsForLots",
     [](FactsPlan& plan) { plan.sequence = facts::TieBreakSequence::parse("BH").value(); },
     {"RPT_RANK_LOTS_PENDING - - 001.86-89 group=[#2,#3]"},
     true},
    // Without a sequence the report ranks with the empty one.
    {"DrawnFieldWithoutSequenceWaitsForLots",
     [](FactsPlan& plan) {
         all_drawn(plan);
         plan.sequence = std::nullopt;
     },
     {"RPT_TIEBREAK_SEQUENCE_MISSING - - 212", "RPT_RANK_LOTS_PENDING - - 001.86-89 group=[#1,#2,#3,#4]"},
     true},
    {"DrawnFieldWithEmptySequenceWaitsForLots",
     [](FactsPlan& plan) {
         all_drawn(plan);
         plan.sequence = facts::TieBreakSequence::parse("").value();
     },
     {"RPT_RANK_LOTS_PENDING - - 001.86-89 group=[#1,#2,#3,#4]"},
     true},
    {"DrawnFieldSeparatedBySequence", all_drawn, {}, true},
    {"DrawnFieldSharingWithoutSequence",
     [](FactsPlan& plan) {
         all_drawn(plan);
         plan.sequence = std::nullopt;
         // When remaining ties may be shared, the four equal players need no drawing of lots, so
         // only the missing sequence is reported.
         plan.remaining_ties = facts::RemainingTies::Shared;
     },
     {"RPT_TIEBREAK_SEQUENCE_MISSING - - 212"},
     true},
    {"NoTieWithoutSequence",
     [](FactsPlan& plan) {
         // Scores 2, 0, 1/2 and 1 1/2.
         plan.rounds[0].records = {game(1, 2, "1-0"), game(3, 4, "=")};
         plan.rounds[1].records = {game(1, 3, "1-0"), game(4, 2, "1-0")};
         // No two scores are equal, so even without a sequence there is no group waiting for lots.
         plan.sequence = std::nullopt;
     },
     {"RPT_TIEBREAK_SEQUENCE_MISSING - - 212"},
     true},
    {"BlockingSkipsStandingsButNotReminders",
     [](FactsPlan& plan) {
         // With this sequence players 2 and 3 would wait for lots if the standings were computed,
         // so the missing finding shows that they were skipped.
         plan.sequence = facts::TieBreakSequence::parse("BH").value();
         // Keeps the pairing 4-2 but takes its result away, which blocks the report.
         plan.rounds[1].records[1] = scheduled(4, 2);
         plan.player(1).details.international_rating = 2800;
         // 31 days of March and 30 of April make 61. This reminder and the one for registration do
         // not depend on the standings, so they still appear.
         plan.info.end_date = "2026/04/30";
     },
     {"RPT_GAME_WITHOUT_RESULT 2 4 001.r.99 black=#2", "RPT_INTERIM_REPORTS - - - days=61",
      "RPT_REGISTRATION_30_DAYS - - - participants=[#1]"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Checks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

Outcome outcome(types::Nominal nominal, Points points, types::Realization realization) {
    return {std::move(nominal), points, std::move(realization)};
}

// One row: an entry of a player in a round, and either the code written for it or the reason why
// there is none.
struct CodeCase {
    std::string_view name;
    Entry entry;
    std::variant<RoundCode, NoCode> code;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class EntryCodes : public ::testing::TestWithParam<CodeCase> {};

// The facts are needed because a code fits only if the points equal what the scoring gives for it.
// The clean plan scores 1, 1/2 and 0.
TEST_P(EntryCodes, ComparePointsExactly) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(code_of(c.entry, clean_plan().build()), c.code);
}

using types::Nominal;
using types::Realization;
const types::PlayerId kOpponent = standings::testing::id(2);

// An entry without a game, described only by its kind and the points awarded.
Entry off(Kind kind, Points points) { return {Entry::Participation{points, std::move(kind)}}; }
// Colour and opponent are the same in every game row, so differences between the codes come from
// the nominal result, the points and the realization alone.
Entry side(Nominal nominal, Points points, Realization realization) {
    return {Entry::Game{ChessColour::White, kOpponent, outcome(std::move(nominal), points, std::move(realization))}};
}
Realization other(std::string code, bool played) { return {Realization::Other{std::move(code), played}}; }
Nominal special() { return {Nominal::Special{"x:special"}}; }

// The kind of entry selects the possible codes and the points decide among them: a requested bye
// of 1 is a full-point bye, of 1/2 a half-point bye, and of 1/4 has no code. Short games get the
// unrated codes whether or not they are marked as played. With another code, an unplayed game
// counts as not played even if its result is special, and a played one counts as special even if
// it is a win.
const CodeCase kCodes[] = {
    {"PairingAllocatedBye", off(Kind::pairing_allocated_bye(), pts(1)), RoundCode::PairingAllocatedBye},
    {"PairingAllocatedByeOfADraw", off(Kind::pairing_allocated_bye(), pts(1, 2)), NoCode::AwardDiffers},
    {"FullPointBye", off(Kind::requested_bye(), pts(1)), RoundCode::FullPointBye},
    {"HalfPointBye", off(Kind::requested_bye(), pts(1, 2)), RoundCode::HalfPointBye},
    {"QuarterPointBye", off(Kind::requested_bye(), pts(1, 4)), NoCode::AwardDiffers},
    {"NotYetEnteredHalf", off(Kind::not_yet_entered(), pts(1, 2)), RoundCode::HalfPointBye},
    {"Withdrawn", off(Kind::withdrawn(), pts(0)), RoundCode::ZeroPointBye},
    {"Absence", off(Kind::absence(), pts(0)), RoundCode::ZeroPointBye},
    {"AbsenceWithPoints", off(Kind::absence(), pts(1, 2)), NoCode::AwardDiffers},
    {"OtherParticipation",
     off(Kind::other(quorvane_core::domain::result::ResultCode::make("x:rest").value()), pts(0)),
     NoCode::OtherParticipation},
    {"GameWithoutResult", {Entry::GameWithoutResult{}}, NoCode::NotPlayed},
    {"Win", side({Nominal::Win{}}, pts(1), {Realization::Played{}}), RoundCode::Win},
    {"Draw", side({Nominal::Draw{}}, pts(1, 2), {Realization::Played{}}), RoundCode::Draw},
    {"Loss", side({Nominal::Loss{}}, pts(0), {Realization::Played{}}), RoundCode::Loss},
    {"WinOfADraw", side({Nominal::Win{}}, pts(1, 2), {Realization::Played{}}), NoCode::AwardDiffers},
    {"ForfeitWin", side({Nominal::Win{}}, pts(1), {Realization::ForfeitWin{}}), RoundCode::ForfeitWin},
    {"ForfeitLoss", side({Nominal::Loss{}}, pts(0), {Realization::ForfeitLoss{}}), RoundCode::ForfeitLoss},
    {"Withdrew", side({Nominal::Loss{}}, pts(0), {Realization::Withdrew{}}), RoundCode::ForfeitLoss},
    {"Unplayed", side({Nominal::Draw{}}, pts(1, 2), {Realization::Unplayed{}}), NoCode::NotPlayed},
    {"ShortWin", side({Nominal::Win{}}, pts(1), other("trf:short_game", false)), RoundCode::UnratedWin},
    {"ShortDraw", side({Nominal::Draw{}}, pts(1, 2), other("trf:short_game", true)), RoundCode::UnratedDraw},
    {"ShortLoss", side({Nominal::Loss{}}, pts(0), other("trf:short_game", false)), RoundCode::UnratedLoss},
    {"ShortWinOfNothing", side({Nominal::Win{}}, pts(0), other("trf:short_game", true)), NoCode::AwardDiffers},
    {"OtherNotPlayed", side(special(), pts(0), other("x:rest", false)), NoCode::NotPlayed},
    {"OtherPlayed", side({Nominal::Win{}}, pts(1), other("x:rest", true)), NoCode::Special},
    {"SpecialResult", side(special(), pts(1), {Realization::Played{}}), NoCode::Special},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryCodes, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RatingReportContent, WritesTheCleanReport) {
    FactsPlan plan = clean_plan();
    plan.program = "  Program 1.0 ";
    // The first name must come out trimmed, and the blank one must be dropped altogether.
    plan.info.deputy_chief_arbiters = {" Deputy ", "  "};
    plan.info.time_control = "90 minutes";
    plan.initial_colour = ChessColour::Black;
    // Leaves three of the four players rated, so the two player counts in the content differ.
    plan.player(3).details.international_rating = std::nullopt;
    plan.player(1).details = std::move(plan.player(1).details).with_title(types::Title::Value::IM);
    // Shows up twice: as a finding that does not block the report, and in the text about the
    // pairing controller.
    plan.rounds[0].provenance = Provenance::Manual;
    const RatingReport report = checked(plan.build());
    EXPECT_EQ(summaries(report.findings),
              (std::vector<std::string>{"RPT_PAIRINGS_NOT_ALL_BY_PROGRAM - - 182 rounds=[1]"}));
    ASSERT_TRUE(report.content);
    const ReportContent& content = *report.content;
    EXPECT_EQ(content.number_of_players, 4u);
    EXPECT_EQ(content.number_of_rated_players, 3u);
    EXPECT_EQ(content.number_of_rounds, 2u);
    EXPECT_EQ(content.pairing_controller, "Program 1.0; rounds paired by hand: 1");
    EXPECT_EQ(content.name, "Open");
    EXPECT_EQ(content.start_date, "2026/03/01");
    EXPECT_EQ(content.deputy_chief_arbiters, std::vector<std::string>{"Deputy"});
    EXPECT_EQ(content.time_control, "90 minutes");
    EXPECT_EQ(content.initial_colour, ChessColour::Black);
    EXPECT_EQ(content.type_code, "FIDE_DUTCH_2026");
    EXPECT_EQ(content.time_control_code, "5400+30");
    // The clean plan uses the usual 1, 1/2 and 0, for which no scoring record is written; the
    // three-point test below gets one.
    EXPECT_EQ(content.scoring, std::nullopt);
    EXPECT_EQ(content.tie_breaks, (content::TieBreakRecord{"202", {"BH", "TPN"}}));
    EXPECT_EQ(content.round_dates, (std::vector<std::optional<inputs::CalendarDate>>{
                                       inputs::CalendarDate::make(2026, 3, 1), inputs::CalendarDate::make(2026, 3, 2)}));

    ASSERT_EQ(content.players.size(), 4u);
    const content::ReportPlayer& first = content.players[0];
    EXPECT_EQ(first.name, "Player, 1");
    EXPECT_EQ(first.title, types::Title::Value::IM);
    EXPECT_EQ(first.fide_id, "1000001");
    EXPECT_EQ(first.birth_date, "1990/01/01");
    EXPECT_EQ(first.points, pts(2));
    EXPECT_EQ(content.players[2].rating, std::nullopt);
    std::vector<std::string> lines;
    for (const content::ReportPlayer& player : content.players) {
        // The formatted points are optional, and they are present for totals that can be written,
        // as 2, 1 and 0 can.
        std::string line =
            fmt::format("{} rank {} {}:", player.tpn, player.rank, *content::format_points(player.points));
        for (const content::ReportRoundEntry& entry : player.rounds)
            line += fmt::format(" {}{}{}", entry.opponent, entry.colour == ChessColour::White ? 'w' : 'b',
                                content::character(entry.code));
        lines.push_back(line);
    }
    // "2w1" means White against player 2, won. Players 2 and 3 tie on 1 point and on a Buchholz of
    // 2 + 0 = 2, so the starting number places player 2 first.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 rank 1 2.0: 2w1 3w1", "2 rank 2 1.0: 1b0 4b1",
                                               "3 rank 3 1.0: 4w1 1b0", "4 rank 4 0.0: 3b0 2w0"}));
}

TEST(RatingReportContent, ByeAndAbsenceHaveNoOpponentOrColour) {
    FactsPlan plan = clean_plan();
    plan.rounds[1].records = {game(1, 3, "1-0"), participation(2, Kind::pairing_allocated_bye(), pts(1)),
                              participation(4, Kind::absence(), pts(0))};
    const RatingReport report = checked(plan.build());
    ASSERT_TRUE(report.content) << ::testing::PrintToString(summaries(report.findings));
    // Opponent 0 stands for no opponent, and the colour is absent instead of being given a
    // default.
    EXPECT_EQ(report.content->players[1].rounds[1],
              (content::ReportRoundEntry{0, RoundCode::PairingAllocatedBye, std::nullopt}));
    EXPECT_EQ(report.content->players[3].rounds[1],
              (content::ReportRoundEntry{0, RoundCode::ZeroPointBye, std::nullopt}));
}

TEST(RatingReportContent, ScoringOfThreePointsForAWin) {
    using standings::testing::played_draw;
    using standings::testing::played_loss;
    using standings::testing::played_win;
    // Win, draw and bye are all changed from the usual values, and the bye's 2 differs from both
    // others, so a mix-up in the scoring record would be noticed.
    FactsPlan plan = clean_plan();
    const standings::facts::ScoringPoints scoring{pts(3), pts(1), pts(0)};
    plan.win = pts(3);
    plan.draw = pts(1);
    plan.bye = pts(2);
    // The outcomes are built from the same scoring as the plan, so that points and codes agree.
    plan.rounds[0].records = {completed(1, 2, played_win(scoring), played_loss(scoring)),
                              completed(3, 4, played_draw(scoring), played_draw(scoring))};
    plan.rounds[1].records = {completed(1, 3, played_win(scoring), played_loss(scoring)),
                              participation(2, Kind::pairing_allocated_bye(), pts(2)),
                              participation(4, Kind::requested_bye(), pts(1))};
    const RatingReport report = checked(plan.build());
    ASSERT_TRUE(report.content) << ::testing::PrintToString(summaries(report.findings));
    EXPECT_EQ(report.content->scoring, (content::ScoringRecord{pts(3), pts(1), pts(0), pts(2)}));
    EXPECT_EQ(report.content->players[0].points, pts(6));
    // The requested bye brought 1 point, the worth of a draw here. The code follows the scoring,
    // not the literal value 1/2.
    EXPECT_EQ(report.content->players[3].rounds[1].code, RoundCode::HalfPointBye);
}

TEST(RatingReportStandings, PendingGroupSharesItsRankAndDrawnLotsDecide) {
    // Players 2 and 3 have one point each; BH does not separate them, nor does the empty
    // sequence the report ranks with when none is set.
    using standings::testing::id;
    for (const std::optional<facts::TieBreakSequence>& sequence :
         {std::optional(facts::TieBreakSequence::parse("BH").value()), std::optional<facts::TieBreakSequence>()}) {
        SCOPED_TRACE(sequence ? sequence->display() : "no sequence");
        // A missing sequence is reported before and after the lots are drawn, so it belongs to
        // both expected lists.
        const std::vector<std::string> missing =
            sequence ? std::vector<std::string>{} : std::vector<std::string>{"RPT_TIEBREAK_SEQUENCE_MISSING - - 212"};
        FactsPlan plan = clean_plan();
        plan.sequence = sequence;
        RatingReport report = checked(plan.build());
        ASSERT_TRUE(report.content);
        std::vector<std::uint32_t> ranks;
        for (const content::ReportPlayer& player : report.content->players) ranks.push_back(player.rank);
        // The pending pair shares rank 2, and the next player gets rank 4, not 3.
        EXPECT_EQ(ranks, (std::vector<std::uint32_t>{1, 2, 2, 4}));
        std::vector<std::string> expected = missing;
        expected.emplace_back("RPT_RANK_LOTS_PENDING - - 001.86-89 group=[#2,#3]");
        EXPECT_EQ(summaries(report.findings), expected);

        // The lots put player 3 ahead of player 2, against their numbers, so the ranks below
        // cannot come from the starting order.
        plan.drawings_of_lots = {{types::Round::make(2).value(), {id(3), id(2)}, std::nullopt}};
        report = checked(plan.build());
        ASSERT_TRUE(report.content);
        EXPECT_EQ(summaries(report.findings), missing);
        EXPECT_EQ(report.content->players[1].rank, 3u);
        EXPECT_EQ(report.content->players[2].rank, 2u);
    }
}

TEST(RatingReportCheck, FailsOnlyWhenTheStandingsCannotBeComputed) {
    // A draw worth a win passes every check but that of the standings.
    FactsPlan plan = clean_plan();
    // With a win also worth 1 the scoring is contradictory. This is returned as an error of the
    // whole check, not as a finding in a report.
    plan.draw = pts(1);
    auto refused = RatingReport::check(plan.build());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), ApplicationError(errors::InvalidStandingsFacts{errors::FactsProblem::Scoring,
                                                                              std::nullopt, std::nullopt}));

    // Points that do not add up in 64 bits are the kernel's overflow.
    plan = clean_plan();
    const Points huge = Points::make(std::numeric_limits<std::int64_t>::max(), 1).value();
    // Player 2 gets the largest 64-bit value in both rounds, and adding the two overflows. Player
    // 4 gets it once, on top of 0, which still fits.
    plan.rounds[1].records = {game(1, 3, "1-0"), participation(2, Kind::requested_bye(), huge),
                              participation(4, Kind::requested_bye(), huge)};
    plan.rounds[0].records = {game(1, 3, "1-0"), participation(2, Kind::requested_bye(), huge),
                              participation(4, Kind::requested_bye(), pts(0))};
    auto overflow = RatingReport::check(plan.build());
    ASSERT_FALSE(overflow.ok());
    EXPECT_EQ(overflow.error().code(), "DOM_POINTS_OVERFLOW");
}

}  // namespace
}  // namespace quorvane_application::rating_report::check
