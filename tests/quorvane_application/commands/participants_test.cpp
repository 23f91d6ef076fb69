/*
 * Covers the ways a player enters a tournament, is edited and leaves it: one at a time, as a late
 * entry, or as a list read from a file. What an entry does depends on how many rounds are paired:
 * the player misses those and can take part from the next one at the earliest. Tests therefore
 * pair some rounds by hand first, then call the command and look at the entry round, the pairing
 * numbers and the participations. A refused command must leave the tournament equal to a copy
 * taken before it, even when it had several steps.
 */
#include "quorvane_application/commands/participants.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_application::commands::participants {
namespace {

using namespace quorvane_application::testing_support;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using tournament::Setting;
using tournament::ChessColour;
using types::PlayerInfo;

/// A field of four with 5 rounds whose late entries score 1/2 per missed round, paired for
/// `rounds` rounds by hand.
Tournament four_paired_for(std::uint32_t rounds) {
    TournamentSetup setup;
    setup.number_of_rounds(5).initial_colour(ChessColour::White);
    // This value ends up in the records that not_yet_entered() builds, so the two must be changed
    // together.
    setup.set("swiss.late_entry.missed_round_points", {Setting::Points{points(1, 2)}}, tournament::Origin::TournamentDefined);
    for (const char* name : {"Ahn", "Berg", "Chen", "Dorn"}) setup.players.push_back(rated(name, 2000));
    Tournament tournament = created(setup);
    // Three rounds are laid out, in which each of the four meets the other three once, so `rounds`
    // may be at most 3.
    const std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> pairings = {
        {{1, 2}, {3, 4}}, {{1, 3}, {2, 4}}, {{1, 4}, {2, 3}}};
    for (std::uint32_t index = 0; index < rounds; ++index) pair_by_hand(tournament, pairings[index]);
    return tournament;
}

/// The participations of the participant in each recorded round.
std::vector<std::vector<ParticipationRecord>> missed_rounds(const Tournament& tournament, PlayerId player) {
    std::vector<std::vector<ParticipationRecord>> rounds;
    for (const auto& record : tournament.snapshot().rounds()) {
        // A list is added for every round, even if the player has no record in it, so the position
        // in the result always tells the round.
        rounds.emplace_back();
        for (const ParticipationRecord& participation : record.participations())
            if (participation.participant == player) rounds.back().push_back(participation);
    }
    return rounds;
}

// The 1/2 point matches tournaments from four_paired_for() only; a test with its own setup has to
// build its own record.
ParticipationRecord not_yet_entered(std::uint64_t id) {
    return {player(id), ParticipationKind::not_yet_entered(), points(1, 2)};
}

TEST(AddPlayer, EntersFromTheNextRoundAndMissesThePairedOnes) {
    Tournament tournament = four_paired_for(3);
    PlayerId added = must(add_player(tournament, rated("Egger", 1800)));
    EXPECT_EQ(added, player(5));
    const PlayerInfo info = *tournament.player(added);
    // Three rounds are paired, so the next one, round 4, is the entry, and each paired round
    // leaves a record worth 1/2.
    EXPECT_EQ(info.entry, round(4));
    EXPECT_EQ(info.tpn.value(), 5u);
    EXPECT_EQ(info.full_name(), "Egger");
    EXPECT_EQ(missed_rounds(tournament, added),
              (std::vector<std::vector<ParticipationRecord>>{{not_yet_entered(5)}, {not_yet_entered(5)}, {not_yet_entered(5)}}));
}

TEST(AddLateEntry, RecordsMissedRoundsOnlyForThePairedOnes) {
    TournamentSetup setup;
    setup.number_of_rounds(9);
    for (const char* name : {"Ahn", "Berg", "Chen", "Dorn"}) setup.players.push_back(rated(name, 2000));
    Tournament tournament = created(setup);
    pair_by_hand(tournament, {{1, 2}, {3, 4}});
    pair_by_hand(tournament, {{1, 3}, {2, 4}});
    // Round 3 is next and the entry is round 6, so rounds 1 and 2 get a record at once while
    // rounds 3 to 5 do not exist yet.
    PlayerId added = must(add_late_entry(tournament, rated("Egger", 1800), round(6)));
    EXPECT_EQ(tournament.player(added)->entry, round(6));
    // The schema's default for a missed round is 0.
    ParticipationRecord missed{added, ParticipationKind::not_yet_entered(), points(0)};
    EXPECT_EQ(missed_rounds(tournament, added), (std::vector<std::vector<ParticipationRecord>>{{missed}, {missed}}));
    // Rounds 3 to 5, accepted later, record it as not yet entered too.
    pair_by_hand(tournament, {{1, 4}, {2, 3}});
    // The last list is that of round 3, which was accepted after the entry and got its record at
    // that moment.
    EXPECT_EQ(missed_rounds(tournament, added).back(), std::vector<ParticipationRecord>{missed});
}

// `entry` is the round asked for, and `code` the error code expected in return.
struct RefusedEntry {
    const char* name;
    std::uint32_t entry;
    std::string_view code;
};
void PrintTo(const RefusedEntry& entry, std::ostream* out) { *out << entry.name; }

// With 2 of 5 rounds paired, entry rounds 3 to 5 are open, and the cases lie outside that range.
class AddLateEntryRefusal : public ::testing::TestWithParam<RefusedEntry> {};

TEST_P(AddLateEntryRefusal, LeavesTheTournamentAsItWas) {
    Tournament tournament = four_paired_for(2);
    const Tournament before = tournament;
    auto refused = add_late_entry(tournament, rated("Egger", 1800), round(GetParam().entry));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), GetParam().code);
    EXPECT_EQ(tournament, before);
}

// 2 is the last paired round and 6 the first after the schedule, so both ends of the open range
// are tested at their edge.
const RefusedEntry kRefusedEntries[] = {
    {"RoundPaired", 2, "APP_ROUND_ALREADY_PAIRED"},
    {"FirstRoundPaired", 1, "APP_ROUND_ALREADY_PAIRED"},
    {"AfterTheLastRound", 6, "APP_ROUND_BEYOND_SCHEDULE"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AddLateEntryRefusal, ::testing::ValuesIn(kRefusedEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddPlayer, IsRefusedOnceEveryScheduledRoundIsPaired) {
    TournamentSetup setup;
    setup.number_of_rounds(1);
    setup.players = {rated("Ahn", 2000), rated("Berg", 1900)};
    Tournament tournament = created(setup);
    pair_by_hand(tournament, {{1, 2}});
    auto refused = add_player(tournament, rated("Chen", 1800));
    ASSERT_FALSE(refused.ok());
    // The error carries the round the player would have entered, 2, and the number of scheduled
    // rounds, 1.
    EXPECT_EQ(refused.error(), ApplicationError(errors::RoundBeyondSchedule{round(2), 1}));
}

TEST(AddPlayer, RefusesANumberInUseAndThePlayersOwnFaults) {
    Tournament tournament = four_paired_for(0);
    const Tournament before = tournament;
    // The second field is the requested pairing number. 3 already belongs to one of the four
    // players, which is reported as an inconsistency of the whole tournament, whereas 0 below has
    // a code of its own.
    auto taken = add_player(tournament, Player{rated("Egger", 1800).details, 3});
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.error().code(), "APP_INCONSISTENT");
    EXPECT_EQ(add_player(tournament, Player{rated("Egger", 1800).details, 0}).error().code(), "APP_ZERO_NUMBER");
    // A title word typed in by hand must be a recognised one. Players read from a file are treated
    // more leniently, as the tests of add_read_players show.
    EXPECT_EQ(add_player(tournament, Player{PlayerDetails{}.with_title_text("Candidate"), std::nullopt}).error().code(),
              "APP_UNRECOGNIZED_TITLE");
    EXPECT_EQ(tournament, before);
}

TEST(AddPlayer, GivenNumberIsKeptAndOthersFollowTheLargest) {
    Tournament tournament = four_paired_for(0);
    EXPECT_EQ(tournament.player(must(add_player(tournament, Player{rated("Egger", 1800).details, 9})))->tpn.value(), 9u);
    // The next number follows the largest in use, so after 9 comes 10 and the gap from 5 to 8
    // stays open.
    EXPECT_EQ(tournament.player(must(add_player(tournament, rated("Falk", 1700))))->tpn.value(), 10u);
}

TEST(AddReadPlayers, AnEmptyListChangesNothingWhateverTheNumbering) {
    Tournament tournament = four_paired_for(1);
    const Tournament before = tournament;
    // One number for no players would fail the count check, so success shows that an empty list is
    // answered before its numbering is looked at.
    EXPECT_TRUE(must(add_read_players(tournament, {}, {AddedNumbering::FromFile{{1}}})).empty());
    EXPECT_EQ(tournament, before);
}

TEST(AddReadPlayers, NumbersFromAFileGoToTheFirstPlayersOnly) {
    Tournament tournament = field(0, 5);
    std::vector<PlayerDetails> read = {rated("Ahn", 2000).details, rated("Berg", 1900).details,
                                       PlayerDetails{}.with_surname("Chen").with_title_text("Candidate")};
    // Identities follow the reading order, 1 to 3, while the pairing numbers come from the file:
    // the first player read gets number 2, the second number 1.
    EXPECT_EQ(must(add_read_players(tournament, read, {AddedNumbering::FromFile{{2, 1, 3}}})),
              (std::vector<PlayerId>{player(1), player(2), player(3)}));
    std::vector<std::uint32_t> numbers;
    for (const PlayerInfo& info : tournament.players()) numbers.push_back(info.tpn.value());
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{2, 1, 3}));
    // A title word read from a file is kept as read.
    EXPECT_EQ(tournament.player(player(3))->details.title_text, "Candidate");

    // 4, 5 and 6 would all be free, so the refusal comes from the players already entered and not
    // from a clash of numbers.
    auto refused = add_read_players(tournament, read, {AddedNumbering::FromFile{{4, 5, 6}}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), ApplicationError(errors::GivenNumbersNotAllowed{3}));
}

TEST(CheckGiven, NamesTheFirstProblem) {
    using errors::GivenNumbersProblem;
    // Valid numbers for three players are 1 to 3, each used once, in any order. The expected
    // refusal holds the problem, the offending value and the number of players; for a wrong count
    // the value is how many numbers were given.
    struct Case {
        std::vector<std::uint32_t> numbers;
        std::optional<errors::GivenNumbersInvalid> refusal;
    };
    // The last case has two faults, a repeated 3 and a 9 out of range. The repetition comes first
    // in the list, so it is the one reported.
    for (const Case& c : {Case{{2, 1, 3}, std::nullopt}, Case{{1, 1, 3}, {{GivenNumbersProblem::Repeated, 1, 3}}},
                          Case{{1, 4, 2}, {{GivenNumbersProblem::OutOfRange, 4, 3}}},
                          Case{{0, 1, 2}, {{GivenNumbersProblem::OutOfRange, 0, 3}}},
                          Case{{1, 2}, {{GivenNumbersProblem::Count, 2, 3}}},
                          Case{{3, 3, 9}, {{GivenNumbersProblem::Repeated, 3, 3}}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        auto checked = check_given(c.numbers, 3);
        if (!c.refusal) {
            EXPECT_TRUE(checked.ok());
            // An accepted list has no error to read, so the checks below must be skipped.
            continue;
        }
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error(), ApplicationError(*c.refusal));
    }
}

TEST(AddReadPlayers, AllOrNone) {
    // Every scheduled round is paired: nobody can enter.
    TournamentSetup setup;
    setup.number_of_rounds(1);
    setup.players = {rated("Ahn", 2000), rated("Berg", 1900)};
    Tournament finished = created(setup);
    pair_by_hand(finished, {{1, 2}});
    const Tournament finished_before = finished;
    // The next round would be 2 of 1, so the entry itself fails, before any numbering is done.
    auto late = add_read_players(finished, {rated("Egger", 1).details}, {AddedNumbering::AfterExisting{}});
    ASSERT_FALSE(late.ok());
    EXPECT_EQ(late.error().code(), "APP_ROUND_BEYOND_SCHEDULE");
    EXPECT_EQ(finished, finished_before);

    // The renumbering after the entries is refused: the entries go too.
    Tournament paired = four_paired_for(1);
    const Tournament paired_before = paired;
    // One round is paired and no reason is given for renumbering. Egger, rated 2500, would go
    // ahead of the four players rated 2000 and shift their numbers, so the command is refused and
    // both entries have to be undone.
    auto needs_reason = add_read_players(paired, {rated("Egger", 2500).details, rated("Falk", 1).details},
                                         {AddedNumbering::ByOrder{std::nullopt, std::nullopt}});
    ASSERT_FALSE(needs_reason.ok());
    EXPECT_EQ(needs_reason.error().code(), "APP_RENUMBERING_NEEDS_REASON");
    EXPECT_EQ(paired, paired_before);
}

TEST(AddReadPlayers, ByOrderNumbersTheWholeField) {
    Tournament tournament = field(2, 5);  // rated 2400 and 2390
    std::vector<PlayerId> added = must(add_read_players(
        tournament, {rated("Top", 2500).details, rated("Low", 1000).details}, {AddedNumbering::ByOrder{}}));
    EXPECT_EQ(added, (std::vector<PlayerId>{player(3), player(4)}));
    std::vector<std::uint32_t> numbers;
    for (const PlayerInfo& info : tournament.players()) numbers.push_back(info.tpn.value());
    // Listed by identity: the newcomer rated 2500 takes number 1, the players rated 2400 and 2390
    // move to 2 and 3, and the one rated 1000 comes last with 4.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{2, 3, 1, 4}));

    // After round 1 the late entries are a stated reason.
    pair_by_hand(tournament, {{3, 1}, {2, 4}});
    must(add_read_players(tournament, {rated("Late", 2450).details},
                          {AddedNumbering::ByOrder{std::nullopt, starting_list::settings::RenumberingReason::LateEntries}}));
    // A rating of 2450 falls between 2500 and 2400, which gives number 2.
    EXPECT_EQ(tournament.player(player(5))->tpn.value(), 2u);
    // Only the renumbering made after round 1 is kept on record; the one before any pairing left
    // no entry.
    EXPECT_EQ(tournament.starting_list_settings().renumberings.size(), 1u);
}

TEST(SetPlayerDetails, KeepsATitleWordOnlyWhenItIsTheStoredOne) {
    Tournament tournament = field(0, 5);
    // Reading from a file is what gets an unrecognised title word into the tournament, since
    // add_player() would refuse it.
    must(add_read_players(tournament, {PlayerDetails{}.with_surname("Chen").with_title_text("Candidate")},
                          {AddedNumbering::AfterExisting{}}));
    // Another detail changes; the word read from the file stays.
    EXPECT_TRUE(set_player_details(tournament, player(1),
                                   PlayerDetails{}.with_surname("Chen Li").with_title_text("Candidate"))
                    .ok());
    EXPECT_EQ(tournament.player(player(1))->full_name(), "Chen Li");
    const Tournament before = tournament;
    // "Master" differs from the stored "Candidate", so it counts as newly typed and must be one of
    // the recognised titles.
    auto typed = set_player_details(tournament, player(1), PlayerDetails{}.with_title_text("Master"));
    ASSERT_FALSE(typed.ok());
    EXPECT_EQ(typed.error().message(),
              "APP_UNRECOGNIZED_TITLE: \"Master\" is not one of FIDE's titles; choose one, or no title (player 1)");
    EXPECT_EQ(set_player_details(tournament, player(7), PlayerDetails{}).error(),
              ApplicationError(errors::UnknownPlayer{player(7)}));
    EXPECT_EQ(tournament, before);
    // A recognised title replaces the word.
    EXPECT_TRUE(set_player_details(tournament, player(1), PlayerDetails{}.with_title_text("wfm")).ok());
    // The lower-case "wfm" is recognised too, and it is stored as a title value.
    EXPECT_EQ(tournament.player(player(1))->details.title, types::Title::Value::WFM);
}

TEST(Withdraw, FromTheNextRoundOnWithItsAnnouncementsRemoved) {
    Tournament tournament = four_paired_for(3);
    must(attendance::announce_absence(tournament, player(2), round(5)));
    must(attendance::announce_absence(tournament, player(3), round(5)));
    ASSERT_TRUE(withdraw(tournament, player(2)).ok());
    // Rounds 1 to 3 are paired, so the withdrawal takes effect from round 4.
    EXPECT_EQ(tournament.player(player(2))->withdrawal, round(4));
    // Player 2's absence in round 5 went with the withdrawal, while player 3's announcement for
    // the same round is untouched.
    EXPECT_EQ(attendance::known_absences(tournament, round(5)), std::vector<PlayerId>{player(3)});

    const Tournament before = tournament;
    EXPECT_EQ(withdraw(tournament, player(2)).error(), ApplicationError(errors::AlreadyWithdrawn{player(2)}));
    EXPECT_EQ(withdraw(tournament, player(8)).error(), ApplicationError(errors::UnknownPlayer{player(8)}));
    EXPECT_EQ(tournament, before);
}

TEST(Withdraw, NeedsAPairedRoundAfterTheEntry) {
    Tournament fresh = four_paired_for(0);
    const Tournament before = fresh;
    // With no round paired the withdrawal would start in round 1, which is also the entry round,
    // and it must come strictly after it.
    auto refused = withdraw(fresh, player(1));
    ASSERT_FALSE(refused.ok());
    const auto* inconsistent = std::get_if<errors::Inconsistent>(&refused.error().which());
    // Stops the test here if the error is of another kind, because the pointer is dereferenced
    // next.
    ASSERT_NE(inconsistent, nullptr);
    ASSERT_EQ(inconsistent->violations.size(), 1u);
    EXPECT_EQ(inconsistent->violations[0].code(), "SNP_WITHDRAWAL_NOT_AFTER_ENTRY");
    EXPECT_EQ(fresh, before);

    // A late entrant for round 5 while round 4 is next cannot withdraw yet.
    Tournament paired = four_paired_for(3);
    PlayerId late = must(add_late_entry(paired, rated("Egger", 1800), round(5)));
    // The withdrawal would start in round 4, before the entry in round 5, so it breaks the same
    // rule as above.
    EXPECT_EQ(withdraw(paired, late).error().code(), "APP_INCONSISTENT");
}

}  // namespace
}  // namespace quorvane_application::commands::participants
