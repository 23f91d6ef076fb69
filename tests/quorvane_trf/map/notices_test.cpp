/*
 * Checks which notices an export gives for facts a TRF file cannot hold, in what order, and with
 * what message and arguments. Most tests build a tournament from facts, pass it through
 * notices_of, which runs the whole export and keeps its notices, and compare the list of codes
 * before looking at single notices. The order is part of what is checked: player notices come by
 * pairing number, the standings settings stand before the rating list, and the pairing records
 * come after both. Several tests then change the same tournament and export it again, so their
 * steps depend on the ones before.
 */
#include "quorvane_trf/map/notices.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/missing_results/facts.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::map::notices {
namespace {

using namespace testing_support;
using quorvane_application::missing_results::facts::MissingResultsFacts;
using quorvane_application::missing_results::facts::ReadAsAdjourned;
using quorvane_application::missing_results::facts::ReadState;
using quorvane_application::rating_report::inputs::RatingList;
using quorvane_application::standings::descriptor::TieBreakSequence;
using quorvane_application::standings::settings::RemainingTies;
using quorvane_application::standings::settings::SequenceSource;
using quorvane_application::types::PlayerDetails;
using quorvane_application::types::TournamentInfo;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::domain::points::Points;

// The scoring of the drawn games in two_players. A draw gives both players the same points, so
// they stay level after any number of completed rounds, which the rank test needs.
const ChessScoring kStandard{points(1), points(1, 2), points(0), points(0)};

// The words the "written" argument of an absence notice can take. The tests below expect "bye" for
// an absence worth 1/2 and "absence" for one worth 1/5.
constexpr std::string_view kAbsenceWrittenWords[] = {"bye", "absence"};

/// The notices of the tournament's export.
std::vector<ExportNotice> notices_of(const Tournament& tournament) { return exported(tournament).notices; }

// Keeps the order and the repeats of the notices, so one comparison checks which notices came, how
// many and in what sequence. Tests assert on it before they index into the list, since a shorter
// list would make the index invalid.
std::vector<std::string> codes(const std::vector<ExportNotice>& notices) {
    std::vector<std::string> list;
    for (const ExportNotice& notice : notices) list.emplace_back(notice.code());
    return list;
}

/// Two players who played `rounds` rounds, the last one `last` (completed or scheduled).
Tournament two_players(std::uint32_t rounds, bool last_completed = true) {
    // The records are built in round order from 1, and each round holds a single game whose id is
    // the round number. Tests can therefore name the game of round 2 as game 2.
    std::vector<RoundRecord> records;
    for (std::uint32_t round = 1; round <= rounds; ++round) {
        // The two players swap places each round: round 1 is game(1, 1, 2), round 2 is game(2, 2,
        // 1) and round 3 is game(3, 1, 2).
        auto pairing = game(round, round % 2 == 1 ? 1 : 2, round % 2 == 1 ? 2 : 1);
        // Only the last round can stay without a result. With two_players(2, false), round 1 is a
        // draw because 1 < 2, and round 2 is scheduled; with the default argument both are draws.
        auto encounter = round < rounds || last_completed ? pairing.played(PlayedResult::Draw, kStandard).value()
                                                          : pairing.scheduled().value();
        records.push_back(RoundRecord::make(round_number(round), Provenance::Manual).encounter(std::move(encounter)));
    }
    // The games name participants 1 and 2, so exactly two players are enrolled.
    return from_facts(enrolled(2), std::move(records));
}

/// The pairing record of a round that read these games of round 1 as adjourned.
MissingResultsFacts adjourned(const std::vector<std::uint64_t>& games) {
    // Each id is stated as a game of round 1, also game 2, which two_players puts in round 2. The
    // expected notices name the games by id alone, so the round given here does not show in them.
    std::vector<ReadAsAdjourned> read;
    for (std::uint64_t game : games)
        read.push_back({round_number(1), quorvane_core::domain::ids::EncounterId::make(game).value(),
                        ReadState::NoResultYet, "C.04.2 Art. 3.1"});
    // The games stay in the order the caller gave. A test can pass {2, 1} to see that the notice
    // sorts them.
    return MissingResultsFacts(std::move(read), {}, false);
}

// Participant 1 gets pairing number 7 and so comes after participant 3. This separates the order
// by pairing number from the order of enrolment, and the number a message prints from the id an
// argument holds: the text says "player 7" where the argument is participant 1.
TEST(ExportNotices, PlayersInPairingNumberOrder) {
    std::vector<Enrolment> enrolments = enrolled(3);
    enrolments[0].pairing_number = pairing_number(7);
    PlayerDetails titled = PlayerDetails{}.with_surname("Berg").with_title_text("AGM");
    titled.national_rating = 1850;
    PlayerDetails rated;
    rated.national_rating = 1700;
    // Participant 2 has no details and gives no notice.
    Tournament made = from_facts(enrolments, {}, {}, {{participant(1), titled}, {participant(3), rated}});
    const std::vector<ExportNotice> notices = notices_of(made);
    // Participant 3 comes first with its rating alone; then participant 1 with the title before
    // the rating.
    ASSERT_EQ(codes(notices), (std::vector<std::string>{"TRF_NATIONAL_RATING_NOT_EXPORTED", "TRF_TITLE_NOT_EXPORTED",
                                                        "TRF_NATIONAL_RATING_NOT_EXPORTED"}));
    EXPECT_EQ(notices[1].message(), "player 7: the title \"AGM\" is none of TRF's codes and is written as no title");
    EXPECT_EQ(notices[1].arguments(),
              (std::vector<Argument>{Argument::participant("player", 1), Argument::text("title", std::string("AGM"))}));
    EXPECT_EQ(notices[2].message(),
              "player 7: the national rating 1850 is not written: the tournament names no federation of national "
              "ratings of three capital letters");
    // Without a federation the notice has two arguments. The federation is added as a third only
    // when the tournament names one that does not qualify, as "nor" does below.
    EXPECT_EQ(notices[0].arguments(),
              (std::vector<Argument>{Argument::participant("player", 3), Argument::integer("rating", 1700)}));

    // A federation that is not three capital letters is named; a valid one gives no notice.
    made.set_info(TournamentInfo{}.with_national_rating_federation("nor"));
    EXPECT_EQ(notices_of(made)[0].arguments(),
              (std::vector<Argument>{Argument::participant("player", 3), Argument::integer("rating", 1700),
                                     Argument::text("federation", std::string("nor"))}));
    // With a valid federation both rating notices go, while the title notice stays, since it does
    // not depend on the federation.
    made.set_info(TournamentInfo{}.with_national_rating_federation("NOR"));
    EXPECT_EQ(codes(notices_of(made)), (std::vector<std::string>{"TRF_TITLE_NOT_EXPORTED"}));
}

// A name the file writes so that it reads back as another surname or given name is named,
// with the text written and what it reads as; every other name is written to read back as it is.
TEST(ExportNotices, NamesThatReadBackAsAnother) {
    // Each row gives a name, the text expected in the file and the two parts it reads back as.
    // "Smith, Jr" with "John" is written "Smith, Jr, John" and split at the first comma, giving
    // "Smith" and "Jr, John". The row of the full column has 20 letters, a comma and 12 letters,
    // which is 33 characters; with a blank it would be 34, yet leaving the blank out loses nothing
    // and gives no notice.
    const struct {
        const char* name;
        std::string surname;
        std::string given_name;
        std::string written;  // empty: no notice
        std::string read_surname;
        std::string read_given_name;
    } cases[] = {
        {"SurnameAndGivenName", "Smith", "John", "", "", ""},
        {"SurnameAlone", "Smith", "", "", "", ""},
        {"GivenNameWithAComma", "", "Jr, John", "", "", ""},
        {"FullColumnWithoutTheBlank", "Abcdefghijklmnopqrst", "Uvwxyzabcdef", "", "", ""},
        {"SurnameWithAComma", "Smith, Jr", "John", "Smith, Jr, John", "Smith", "Jr, John"},
        {"SurnameWithACommaAlone", "Smith, Jr", "", "Smith, Jr", "Smith", "Jr"},
        {"BlanksAtTheEnds", " Smith", "John ", " Smith, John ", "Smith", "John"},
        {"SurnameOfBlanks", "   ", "", "   ", "", ""},
        {"GivenNameAlone", "", "John", "John", "John", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Enrolment> enrolments = enrolled(1);
        // The pairing number differs from the participant's id, so the expected argument,
        // participant 1, shows that the notice holds the id and not the number 4.
        enrolments[0].pairing_number = pairing_number(4);
        const Tournament made = from_facts(
            enrolments, {}, {}, {{participant(1), PlayerDetails{}.with_surname(c.surname).with_given_name(c.given_name)}});
        const std::vector<ExportNotice> notices = notices_of(made);
        if (c.written.empty()) {
            // The message is streamed only when the expectation fails, that is when there is a
            // notice, so front() is not called on an empty list.
            EXPECT_TRUE(notices.empty()) << notices.front().message();
            // The checks below read notices[0], which a row without a notice does not have.
            continue;
        }
        // An assertion and not an expectation: it ends the test before notices[0] is read from an
        // empty list.
        ASSERT_EQ(codes(notices), std::vector<std::string>{"TRF_NAME_NOT_KEPT"});
        EXPECT_EQ(notices[0].arguments(),
                  (std::vector<Argument>{Argument::participant("player", 1), Argument::text("written", c.written),
                                         Argument::text("surname", c.read_surname),
                                         Argument::text("given_name", c.read_given_name)}));
    }
}

// One player with all three causes at once fixes their order: title, name, national rating. No
// federation is set, which is why the rating of 1850 is told too.
TEST(ExportNotices, ANameNoticeBetweenTitleAndNationalRating) {
    PlayerDetails details = PlayerDetails{}.with_surname("Smith, Jr").with_given_name("John").with_title_text("AGM");
    details.national_rating = 1850;
    const std::vector<ExportNotice> notices = notices_of(from_facts(enrolled(1), {}, {}, {{participant(1), details}}));
    ASSERT_EQ(codes(notices), (std::vector<std::string>{"TRF_TITLE_NOT_EXPORTED", "TRF_NAME_NOT_KEPT",
                                                        "TRF_NATIONAL_RATING_NOT_EXPORTED"}));
    EXPECT_EQ(notices[1].message(),
              "player 1: the name is written as \"Smith, Jr, John\", which reads back as the surname \"Smith\" and "
              "the given name \"Jr, John\"");
}

// A file writes a block for every player from round 1 and names no round a player entered or
// withdrew in: each late entry and withdrawal is told, after the player's other notices.
TEST(ExportNotices, LateEntriesAndWithdrawalsWithTheirRounds) {
    // Player 1 plays throughout and gives no notice, player 2 only withdraws, player 3 only enters
    // late, and player 4 does both and has a title as well, so that the order within one player
    // shows.
    std::vector<Enrolment> enrolments = enrolled(4);
    enrolments[1].withdrawal_round = round_number(2);
    enrolments[2].entry_round = round_number(3);
    enrolments[3].entry_round = round_number(2);
    enrolments[3].withdrawal_round = round_number(4);
    const Tournament made = from_facts(enrolments, {}, {},
                                       {{participant(4), PlayerDetails{}.with_surname("Berg").with_title_text("AGM")}});
    const std::vector<ExportNotice> notices = notices_of(made);
    // Index 0 belongs to player 2, index 1 to player 3, and indices 2 to 4 to player 4: the title,
    // then the entry, then the withdrawal.
    ASSERT_EQ(codes(notices),
              (std::vector<std::string>{"TRF_WITHDRAWAL_NOT_EXPORTED", "TRF_LATE_ENTRY_NOT_EXPORTED",
                                        "TRF_TITLE_NOT_EXPORTED", "TRF_LATE_ENTRY_NOT_EXPORTED",
                                        "TRF_WITHDRAWAL_NOT_EXPORTED"}));
    EXPECT_EQ(notices[0].message(),
              "player 2: the withdrawal from round 2 on is not written: TRF-2026 has no record for it, and a program "
              "reading the file takes the player as playing on");
    EXPECT_EQ(notices[0].arguments(),
              (std::vector<Argument>{Argument::participant("player", 2), Argument::integer("round", 2)}));
    // No round is recorded: the 240 records of the rounds before the entry show it.
    EXPECT_EQ(notices[1].message(),
              "player 3: the entry in round 3 is not written: TRF-2026 has no record for it; the file shows the "
              "player without a game in rounds 1 to 2, and a program reading the file takes the player as entered "
              "in round 1 and not playing in those rounds");
    // "last" is the last round missed, the one before the entry: an entry in round 3 gives 2.
    EXPECT_EQ(notices[1].arguments(),
              (std::vector<Argument>{Argument::participant("player", 3), Argument::integer("round", 3),
                                     Argument::integer("last", 2)}));
    // An entry in round 2 misses one round only, so the message says "in round 1" and "that round"
    // where player 3's has a range and the plural.
    EXPECT_EQ(notices[3].message(),
              "player 4: the entry in round 2 is not written: TRF-2026 has no record for it; the file shows the "
              "player without a game in round 1, and a program reading the file takes the player as entered in "
              "round 1 and not playing in that round");
    EXPECT_EQ(notices[4].arguments(),
              (std::vector<Argument>{Argument::participant("player", 4), Argument::integer("round", 4)}));
}

// A file has no absence worth points: an announced absence is written as the bye worth as much,
// or as Z without its points when no bye is, and told with the player's other notices, round by
// round; an absence worth what Z is worth is told nothing.
TEST(ExportNotices, AbsencesWorthPointsByRoundAfterThePlayersOtherNotices) {
    namespace attendance = quorvane_application::commands::attendance;
    namespace parameters = quorvane_core::systems::swiss::common::parameters;
    using quorvane_core::rules::config::parameter::ParameterValue;
    // Builds a new tournament for each worth, so the three exports below differ in the points of
    // an absence alone. Player 2's title gives a notice that the absences must follow.
    const auto with_absence_points = [](Points worth) {
        Tournament made = from_facts(enrolled(3), {},
                                     configured({{parameters::kNumberOfRounds, ParameterValue::integer(5)},
                                                 {parameters::kAbsencePoints, ParameterValue::points(worth)}}),
                                     {{participant(2), PlayerDetails{}.with_surname("Berg").with_title_text("AGM")}});
        // Round 3 is announced before round 1 on purpose: the notices must come in the order of
        // the rounds, not of the calls.
        attendance::announce_absence(made, participant(2), round_number(3)).value();
        attendance::announce_absence(made, participant(2), round_number(1)).value();
        // A half-point bye has its own letter in the file, so player 3 adds no notice to the
        // expected lists.
        attendance::request_bye(made, participant(3), round_number(1), attendance::ByeValue::Half).value();
        return made;
    };
    const std::vector<ExportNotice> halves = notices_of(with_absence_points(points(1, 2)));
    // After the title come the absences of rounds 1 and 3. The setting for the points of an
    // absence is told once for the tournament, after all players.
    ASSERT_EQ(codes(halves), (std::vector<std::string>{"TRF_TITLE_NOT_EXPORTED", "TRF_ABSENCE_POINTS_NOT_EXPORTED",
                                                      "TRF_ABSENCE_POINTS_NOT_EXPORTED",
                                                      "TRF_SCORING_SETTING_NOT_EXPORTED"}));
    EXPECT_EQ(halves[1].message(),
              "player 2: the absence from round 1 worth 1/2 is written as the bye H of the same points, since "
              "TRF-2026 has no absence worth points, and a program reading the file takes it as a requested bye");
    // The points of the absence and the points a reader counts are both 1/2 here: the bye H keeps
    // the worth and changes only the kind.
    EXPECT_EQ(halves[2].arguments(),
              (std::vector<Argument>{Argument::participant("player", 2), Argument::integer("round", 3),
                                     Argument::points("points", 1, 2), Argument::text("letter", "H"),
                                     Argument::keyword("written", "bye", kAbsenceWrittenWords),
                                     Argument::points("read", 1, 2)}));

    const std::vector<ExportNotice> fifths = notices_of(with_absence_points(points(1, 5)));
    // The count is the same as for 1/2, title, two absences and setting; only what the absence
    // notices say changes. It also guards the indices below.
    ASSERT_EQ(fifths.size(), 4u);
    EXPECT_EQ(fifths[1].message(),
              "player 2: the absence from round 1 worth 1/5 is written as Z, since no bye of the file is worth 1/5, "
              "and a program reading the file takes it as an absence worth 0");
    // Arguments 4 and 5 are "written" and "read", after player, round, points and letter. For 1/5
    // the file keeps the kind, an absence, but not the points, which read back as 0.
    EXPECT_EQ(fifths[1].arguments()[4],
              Argument::keyword("written", "absence", kAbsenceWrittenWords));
    EXPECT_EQ(fifths[1].arguments()[5], Argument::points("read", 0, 1));

    // An absence worth 0 is just what Z says, so both absence notices and the setting's notice go
    // and the title alone is left.
    EXPECT_EQ(codes(notices_of(with_absence_points(points(0)))), std::vector<std::string>{"TRF_TITLE_NOT_EXPORTED"});
}

// Where a round a late entrant misses is worth as much as an absence, record 162 gives A those
// points and every absence is written as Z, an absence worth A to a reader: nothing is named. A
// zero-point bye, which Z would then make worth A, keeps the file without A and its notices.
TEST(ExportNotices, AbsencesWorthTheLetterA) {
    namespace attendance = quorvane_application::commands::attendance;
    namespace parameters = quorvane_core::systems::swiss::common::parameters;
    using quorvane_core::rules::config::parameter::ParameterValue;
    // The worths cover one that equals the half-point bye, one no bye is worth, and a full point.
    // All three must give the same result, so the letter A does not depend on a bye of equal
    // worth.
    for (const Points worth : {points(1, 2), points(1, 5), points(1)}) {
        SCOPED_TRACE(worth.display());
        Tournament made = from_facts(enrolled(3), {},
                                     configured({{parameters::kNumberOfRounds, ParameterValue::integer(5)},
                                                 {parameters::kAbsencePoints, ParameterValue::points(worth)},
                                                 {parameters::kLateEntryMissedRoundPoints, ParameterValue::points(worth)}}));
        attendance::announce_absence(made, participant(2), round_number(1)).value();
        attendance::request_bye(made, participant(3), round_number(1), attendance::ByeValue::Half).value();
        EXPECT_TRUE(notices_of(made).empty()) << notices_of(made).front().message();
        const std::string text = written(made);
        // The text that stands for the letter A and its points in the file. It must be present
        // before the zero-point bye is requested and gone after it.
        const std::string letter = "A" + *quorvane_trf::text::format_points(worth.numerator(), worth.denominator());
        EXPECT_NE(text.find(letter), std::string::npos) << text;
        // The 240 records name the letter, the round and the player: Z in round 1 for player 2
        // and, on the next line, H in round 1 for player 3. The requested bye keeps its own letter
        // beside the absence.
        EXPECT_NE(text.find("240 Z   1    2"), std::string::npos) << text;
        EXPECT_NE(text.find("240 H   1    3"), std::string::npos) << text;

        // This must follow the checks above, since it changes the tournament they look at.
        attendance::request_bye(made, participant(1), round_number(2), attendance::ByeValue::Zero).value();
        EXPECT_EQ(written(made).find(letter), std::string::npos);
        // Only the first code is compared. Player 1 has the lowest pairing number, so its bye
        // leads the list, and what follows is covered by the test of absences worth points.
        EXPECT_EQ(codes(notices_of(made))[0], "TRF_ZERO_POINT_BYE_NOT_EXPORTED");
    }
}

// A round the arbiter's override paired is named once it is played; the file shows its games
// alone.
TEST(ExportNotices, RoundsPairedByTheArbitersOverride) {
    using quorvane_application::services::manual::override_record::OverrideRecord;
    // Only round 1 is played, so the override of round 2 must give no notice. The notice for round
    // 1 holds the round and the reason, not the remark or the rules the record also has.
    Tournament made = two_players(1);
    made.add_override(OverrideRecord{round_number(1), "ARBITER_DECISION", "colours by hand", {"C.04.3 Art. 1"}});
    made.add_override(OverrideRecord{round_number(2), "OTHER", "", {}});
    const std::vector<ExportNotice> notices = notices_of(made);
    ASSERT_EQ(codes(notices), std::vector<std::string>{"TRF_OVERRIDE_NOT_EXPORTED"});
    EXPECT_EQ(notices[0].arguments(), (std::vector<Argument>{Argument::integer("round", 1),
                                                             Argument::text("reason", std::string("ARBITER_DECISION"))}));
}

// The settings are made first and exported without a sequence, then the sequence is added: the
// same three settings that gave nothing now give a notice each.
TEST(ExportNotices, StandingsSettingsOnlyWithATieBreakSequence) {
    Tournament made = from_facts(enrolled(2), {});
    made.set_remaining_ties(RemainingTies::Shared).value();
    made.set_unrated_rating(1000);
    made.push_draw({round_number(1), {participant(1), participant(2)}, std::nullopt});
    EXPECT_TRUE(notices_of(made).empty());

    made.set_tie_break_sequence(TieBreakSequence::parse("BH").value(), SequenceSource::TournamentDefined).value();
    // The three codes are equal, so the messages tell the notices apart: the rating for unrated
    // participants, the rule for remaining ties, then the drawing of lots.
    const std::vector<ExportNotice> notices = notices_of(made);
    // No round is recorded: the ranks are not missing yet.
    ASSERT_EQ(codes(notices), (std::vector<std::string>(3, "TRF_STANDINGS_SETTING_NOT_EXPORTED")));
    EXPECT_EQ(notices[0].message(),
              "tiebreak.unrated.rating is not written: TRF-2026 has no record for the rating 1000 for unrated "
              "participants");
    EXPECT_EQ(notices[1].message(),
              "tiebreak.remaining_ties is not written: TRF-2026 has no record for the rule that ties the sequence "
              "leaves are shared");
    EXPECT_EQ(notices[2].message(),
              "tiebreak.lots.order is not written: TRF-2026 has no record for a drawing of lots; the ranks written "
              "follow it");
    EXPECT_EQ(notices[2].arguments(), (std::vector<Argument>{Argument::parameter("setting", "tiebreak.lots.order")}));

    // Drawing of lots as the rule for remaining ties gives no notice of its own, and the rating is
    // cleared. The one notice left is that of the draw pushed above.
    made.set_remaining_ties(RemainingTies::DrawingOfLots).value();
    made.set_unrated_rating(std::nullopt);
    EXPECT_EQ(notices_of(made).size(), 1u);
}

TEST(ExportNotices, RanksByPointsWhenTheStandingsCannotBeComputed) {
    // Two exports of one unfinished tournament show that the missing ranks are told only once a
    // sequence is set; without one the points are all the ranks rest on.
    const TieBreakSequence sequence = TieBreakSequence::parse("BH").value();
    // The last round has a game without a result: no standings after it.
    Tournament unfinished = two_players(2, false);
    EXPECT_FALSE(standings_ranks(unfinished));
    EXPECT_TRUE(notices_of(unfinished).empty());
    unfinished.correct_tie_breaks(sequence, RemainingTies::DrawingOfLots).value();
    const std::vector<ExportNotice> notices = notices_of(unfinished);
    ASSERT_EQ(codes(notices), (std::vector<std::string>{"TRF_RANKS_BY_POINTS_ONLY"}));
    EXPECT_EQ(notices[0].message(),
              "the standings after round 2 cannot be computed yet: the ranks follow the points alone");
    // The round named is the last one recorded, here round 2, whose game is still scheduled.
    EXPECT_EQ(notices[0].arguments(), (std::vector<Argument>{Argument::integer("round", 2)}));

    Tournament finished = two_players(2);
    finished.correct_tie_breaks(sequence, RemainingTies::DrawingOfLots).value();
    // Two draws give each player 1 point, and having met only each other they also tie on the
    // sequence. No lots are drawn, so both keep rank 1.
    EXPECT_EQ(standings_ranks(finished), (Ranks{{1, 1}, {2, 1}}));
    EXPECT_TRUE(notices_of(finished).empty());
    // A tournament without any round or sequence has no standings ranks either, though no result
    // is missing.
    EXPECT_FALSE(standings_ranks(from_facts(enrolled(2), {})));
}

// Each round tests one case: round 1 has a record without adjourned games and gives no notice,
// round 2 has one game, and round 3 has two, passed as {2, 1}.
TEST(ExportNotices, RoundsPairedWithResultsMissing) {
    Tournament made = two_players(3);
    made.set_pairing_record(round_number(1), MissingResultsFacts());
    made.set_pairing_record(round_number(2), adjourned({1}));
    made.set_pairing_record(round_number(3), adjourned({2, 1}));
    // The round still to be paired is not examined.
    made.set_pairing_record(round_number(4), adjourned({3}));
    const std::vector<ExportNotice> notices = notices_of(made);
    ASSERT_EQ(codes(notices), (std::vector<std::string>(2, "TRF_PAIRING_RECORD_NOT_EXPORTED")));
    EXPECT_EQ(notices[0].message(),
              "round 2: TRF-2026 cannot state that it was paired with results missing (game 1 read as adjourned for "
              "its pairing); a pairings checker that reads this file re-pairs it from the final results and may "
              "report it as different");
    // With two games the message uses the plural and lists them in ascending order, although they
    // were recorded as 2, 1.
    EXPECT_EQ(notices[1].message(),
              "round 3: TRF-2026 cannot state that it was paired with results missing (games 1, 2 read as adjourned "
              "for its pairing); a pairings checker that reads this file re-pairs it from the final results and may "
              "report it as different");
    // The expected ids are in ascending order too, so the argument is sorted like the message.
    const std::uint64_t games[] = {1, 2};
    EXPECT_EQ(notices[1].arguments(),
              (std::vector<Argument>{Argument::integer("round", 3), Argument::ints("games", games)}));
}

TEST(ExportNotices, RatingListAfterTheStandingsAndBeforeThePairingRecords) {
    Tournament made = two_players(2);
    // The starting point: two completed rounds without settings give no notice, so each one below
    // comes from the change just before it.
    EXPECT_TRUE(notices_of(made).empty());
    made.set_rating_list(RatingList::Rapid);
    const std::vector<ExportNotice> notices = notices_of(made);
    ASSERT_EQ(codes(notices), (std::vector<std::string>{"TRF_REPORT_INPUT_NOT_EXPORTED"}));
    EXPECT_EQ(notices[0].message(),
              "report.rating_list is not written: TRF-2026 has no record for the rating list the tournament is "
              "reported for");
    EXPECT_EQ(notices[0].arguments(), (std::vector<Argument>{Argument::parameter("input", "report.rating_list")}));

    // Shared remaining ties give the standings notice and the adjourned game the pairing record's.
    // With the rating list already set, all three kinds meet in one export and show their order.
    made.correct_tie_breaks(TieBreakSequence::parse("BH").value(), RemainingTies::Shared).value();
    made.set_pairing_record(round_number(2), adjourned({1}));
    EXPECT_EQ(codes(notices_of(made)),
              (std::vector<std::string>{"TRF_STANDINGS_SETTING_NOT_EXPORTED", "TRF_REPORT_INPUT_NOT_EXPORTED",
                                        "TRF_PAIRING_RECORD_NOT_EXPORTED"}));
    // Clearing the rating list removes its notice alone; the two around it stay in their order.
    made.set_rating_list(std::nullopt);
    EXPECT_EQ(codes(notices_of(made)),
              (std::vector<std::string>{"TRF_STANDINGS_SETTING_NOT_EXPORTED", "TRF_PAIRING_RECORD_NOT_EXPORTED"}));
}

}  // namespace
}  // namespace quorvane_trf::map::notices
