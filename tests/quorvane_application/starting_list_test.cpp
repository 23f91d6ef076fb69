/*
 * Puts a tournament's starting list through numbering, renumbering and single moves, then checks
 * stored renumbering records. Most tests build a tournament, call one operation and compare the
 * result, often against a copy taken first to show that a refusal changed nothing. How many rounds
 * are paired decides the rules: before round 1 a change needs no reason and leaves no record,
 * after it a reason is needed and recorded, and once round 4 is paired a correction is refused.
 * The last two tests bypass those operations and hand made-up records to starting_list_problems,
 * which holds them against the paired rounds and the numbers in force.
 */
#include "quorvane_application/starting_list.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::starting_list {
namespace {

using namespace quorvane_application::testing_support;
using order::OrderKey;
using order::OrderPair;
using settings::RenumberingRecord;
using types::Player;

/// The pairing numbers of participants 1, 2, 3, ...
std::vector<std::uint32_t> numbers(const Tournament& tournament) {
    // The position in the result is the participant, the value its number. After the order 2, 4,
    // 3, 1 this gives 4, 1, 3, 2, the inverse of what ids() describes.
    std::vector<std::uint32_t> list;
    for (const PlayerInfo& info : tournament.players()) list.push_back(info.tpn.value());
    return list;
}

/// Participants 1 to `count` in that order as their starting list's order.
std::vector<PlayerId> ids(std::initializer_list<std::uint64_t> given) {
    // Here the position is the place in the list and the value the participant, so ids({3, 2, 1})
    // puts participant 3 first.
    std::vector<PlayerId> list;
    for (std::uint64_t id : given) list.push_back(player(id));
    return list;
}

/// A field of six whose list is then paired for `rounds` rounds by hand, 1-2, 3-4, 5-6 and so on.
Tournament paired_for(std::uint32_t rounds) {
    // Nine rounds leave the tournament unfinished even after the five pairings below.
    Tournament tournament = field(6, 9);
    // No two participants meet twice in these five rounds, which use up the 15 possible pairs of
    // six. A further round would need a repeated pairing.
    const std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> pairings = {
        {{1, 2}, {3, 4}, {5, 6}}, {{1, 3}, {2, 5}, {4, 6}}, {{1, 4}, {2, 6}, {3, 5}},
        {{1, 5}, {2, 4}, {3, 6}}, {{1, 6}, {2, 3}, {4, 5}}};
    // There is no bounds check on the table, so `rounds` must be 0 to 5.
    for (std::uint32_t index = 0; index < rounds; ++index) pair_by_hand(tournament, pairings[index]);
    return tournament;
}

TEST(StartingList, ListsTheParticipantsByPairingNumber) {
    TournamentSetup setup;
    // The numbers are given with the players and differ from the order of entry, so a list in
    // entry order would start with Chen and fail.
    setup.players = {Player{rated("Chen", 2100).details, 3}, Player{rated("Ahn", 2000).details, 1},
                     Player{rated("Berg", 1900).details, 2}};
    Tournament tournament = created(setup);
    std::vector<std::string> names;
    for (const PlayerInfo& info : starting_list(tournament)) names.push_back(info.full_name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ahn", "Berg", "Chen"}));
}

TEST(NumberPlayers, NumbersTheFieldInTheOrderOfTheSpecification) {
    TournamentSetup setup;
    setup.players = {rated("Ahn", std::nullopt), rated("Berg", 2300), rated("Chen", 1900), rated("Dorn", 2300)};
    Tournament tournament = created(setup);
    StartingOrder ordered = must(number_players(tournament, std::nullopt, std::nullopt));
    // Rated first by rating, equal ratings by surname, the unrated last.
    EXPECT_EQ(ordered.order, ids({2, 4, 3, 1}));
    // The changes come in the order of the new numbers, and Chen is left out because participant 3
    // keeps number 3.
    EXPECT_EQ(ordered.changes, (std::vector<TpnChange>{{player(2), 2, 1}, {player(4), 4, 2}, {player(1), 1, 4}}));
    EXPECT_EQ(numbers(tournament), (std::vector<std::uint32_t>{4, 1, 3, 2}));
    // Before the first round nothing is recorded.
    EXPECT_TRUE(tournament.starting_list_settings().renumberings.empty());

    // The tournament's own order is used when none is given.
    tournament.set_order_specification(must(order::OrderSpecification::make({{OrderKey::Surname, true}})));
    // With the flag true the surnames run from last to first: Dorn, Chen, Berg, Ahn.
    EXPECT_EQ(starting_order(tournament, std::nullopt).order, ids({4, 3, 2, 1}));
    // A specification passed in goes before the one just set on the tournament.
    EXPECT_EQ(starting_order(tournament, order::OrderSpecification::standard()).order, ids({2, 4, 3, 1}));
}

TEST(Renumber, AnOrderThatChangesNothingDoesNothingEvenAfterRoundFour) {
    Tournament tournament = paired_for(4);
    const Tournament before = tournament;
    // Either reason would be refused for a real change at this point: none at all because rounds
    // are paired, a correction because round 4 is. Success therefore shows that an unchanged order
    // is recognised before those rules apply.
    for (auto reason : {std::optional<RenumberingReason>(), std::optional(RenumberingReason::Correction)})
        EXPECT_TRUE(renumber(tournament, ids({1, 2, 3, 4, 5, 6}), reason).ok());
    EXPECT_EQ(tournament, before);
}

TEST(Renumber, NeedsAReasonOnceARoundIsPaired) {
    struct Case {
        std::uint32_t rounds;
        std::string message;
    };
    // One paired round and several are worded differently, hence the two cases.
    for (const Case& c : {Case{1, "APP_RENUMBERING_NEEDS_REASON: round 1 has been paired: the numbers change"},
                          Case{3, "APP_RENUMBERING_NEEDS_REASON: rounds 1 – 3 have been paired: the numbers change"}}) {
        Tournament tournament = paired_for(c.rounds);
        const Tournament before = tournament;
        auto refused = renumber(tournament, ids({2, 1, 3, 4, 5, 6}), std::nullopt);
        ASSERT_FALSE(refused.ok());
        // Just the start of the message is compared, so its remaining text can change without
        // touching this test.
        EXPECT_EQ(refused.error().message().substr(0, c.message.size()), c.message);
        EXPECT_EQ(tournament, before);
    }
}

TEST(Renumber, CorrectionsCloseWhenTheFourthRoundIsPaired) {
    // Round 3 is the last point at which a correction is still accepted.
    Tournament third = paired_for(3);
    ASSERT_TRUE(renumber(third, ids({2, 1, 3, 4, 5, 6}), RenumberingReason::Correction).ok());
    EXPECT_EQ(numbers(third), (std::vector<std::uint32_t>{2, 1, 3, 4, 5, 6}));
    // This must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(third.starting_list_settings().renumberings.size(), 1u);
    const RenumberingRecord& record = third.starting_list_settings().renumberings[0];
    EXPECT_EQ(record.after_round, 3u);
    EXPECT_EQ(record.reason, RenumberingReason::Correction);
    // Every participant, changed or not, by identifier.
    EXPECT_EQ(record.numbers, (std::vector<TpnChange>{{player(1), 1, 2}, {player(2), 2, 1}, {player(3), 3, 3},
                                                       {player(4), 4, 4}, {player(5), 5, 5}, {player(6), 6, 6}}));

    Tournament fourth = paired_for(4);
    const Tournament before = fourth;
    auto closed = renumber(fourth, ids({2, 1, 3, 4, 5, 6}), RenumberingReason::Correction);
    ASSERT_FALSE(closed.ok());
    EXPECT_EQ(closed.error(), ApplicationError(errors::TpnCorrectionClosed{4}));
    EXPECT_EQ(closed.error().message(),
              "APP_TPN_CORRECTION_CLOSED: rounds 1 – 4 have been paired: \"No modification of a TPN for this reason "
              "is allowed after the fourth round has been paired\" (C.04.2 Art. 2.3); only late entries may change "
              "the numbers now");
    EXPECT_EQ(fourth, before);
    // The same order that was refused as a correction passes as late entries, so the reason alone
    // decides.
    EXPECT_TRUE(renumber(fourth, ids({2, 1, 3, 4, 5, 6}), RenumberingReason::LateEntries).ok());
    EXPECT_EQ(fourth.starting_list_settings().renumberings.back().after_round, 4u);
}

TEST(Renumber, AReasonBeforeTheFirstRoundIsNotRecorded) {
    Tournament tournament = field(3, 5);
    ASSERT_TRUE(renumber(tournament, ids({3, 2, 1}), RenumberingReason::Correction).ok());
    EXPECT_EQ(numbers(tournament), (std::vector<std::uint32_t>{3, 2, 1}));
    EXPECT_TRUE(tournament.starting_list_settings().renumberings.empty());
}

TEST(MovePlayer, TakesThePlayerOutAndPutsItBackAtThePlace) {
    Tournament tournament = field(4, 5);
    // Places count from 1. Taking 3 out leaves 1, 2, 4, and putting it back at place 1 gives 3, 1,
    // 2, 4.
    EXPECT_EQ(must(moved(tournament, player(3), 1)), ids({3, 1, 2, 4}));
    // The place refers to the finished list: without participant 1 three are left, and place 4 is
    // the end.
    EXPECT_EQ(must(moved(tournament, player(1), 4)), ids({2, 3, 4, 1}));
    // Participant 4 keeps its number and is not listed.
    std::vector<TpnChange> expected = {{player(3), 3, 1}, {player(1), 1, 2}, {player(2), 2, 3}};
    EXPECT_EQ(must(move_changes(tournament, player(3), 1)), expected);
    // Neither moved nor move_changes has altered the tournament; they work out what move_player
    // then applies.
    EXPECT_EQ(numbers(tournament), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(must(move_player(tournament, player(3), 1, std::nullopt)), expected);
    EXPECT_EQ(numbers(tournament), (std::vector<std::uint32_t>{2, 3, 1, 4}));
}

TEST(MovePlayer, RefusesAnUnknownPlayerAndAPlaceOutsideTheList) {
    Tournament tournament = field(4, 5);
    const Tournament before = tournament;
    // Both arguments are wrong here, and the unknown player is the one reported.
    EXPECT_EQ(move_player(tournament, player(9), 0, std::nullopt).error(),
              ApplicationError(errors::UnknownPlayer{player(9)}));
    // The nearest values on either side of the valid places 1 to 4.
    for (std::uint32_t place : {0u, 5u}) {
        auto refused = move_player(tournament, player(2), place, std::nullopt);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), ApplicationError(errors::PlaceOutOfRange{place, 4}));
    }
    EXPECT_EQ(move_changes(tournament, player(2), 5).error().message(),
              "APP_PLACE_OUT_OF_RANGE: place 5 is not in the starting list of 4 participants");
    EXPECT_EQ(tournament, before);
    // After a paired round a move needs a reason like any renumbering.
    Tournament paired = paired_for(1);
    EXPECT_EQ(move_player(paired, player(3), 1, std::nullopt).error().code(), "APP_RENUMBERING_NEEDS_REASON");
}

TEST(StartingListProblems, ChecksEachRecordAndTheNumbersInForce) {
    // Three rounds paired; participants 1 and 2 swapped after round 1, swapped back after round 2.
    Tournament tournament = paired_for(3);
    auto record = [](std::vector<TpnChange> numbers, std::uint32_t after, RenumberingReason reason) {
        return RenumberingRecord{std::move(numbers), after, reason};
    };
    // A record may name some of the participants: these two are enough, although renumber itself
    // writes down the whole field.
    std::vector<TpnChange> swap = {{player(1), 1, 2}, {player(2), 2, 1}};
    std::vector<TpnChange> back = {{player(1), 2, 1}, {player(2), 1, 2}};
    // The records form a chain. Participant 1 goes from 1 to 2 and then from 2 to 1, so each
    // record starts where the one before ended, and the last one ends at the number in force.
    StartingListSettings sound = StartingListSettings{}
                                     .with_renumbering(record(swap, 1, RenumberingReason::Correction))
                                     .with_renumbering(record(back, 2, RenumberingReason::LateEntries));
    EXPECT_TRUE(starting_list_problems(sound, tournament).empty());

    // Record 0 names round 4 with three paired, and is a correction that late. Record 1 goes back
    // to round 2. Record 2 lists participant 2 before 1, record 3 names participant 9 in a field
    // of six, and record 4 gives number 3 twice. Record 2 gets no round problem although record 0
    // said 4, as the comparison is with the record just before it.
    StartingListSettings broken =
        StartingListSettings{}
            .with_renumbering(record(swap, 4, RenumberingReason::Correction))                            // 0
            .with_renumbering(record(swap, 2, RenumberingReason::LateEntries))                           // 1
            .with_renumbering(record({{player(2), 1, 2}, {player(1), 2, 1}}, 2, RenumberingReason::LateEntries))  // 2
            .with_renumbering(record({{player(1), 2, 1}, {player(9), 3, 3}}, 3, RenumberingReason::LateEntries))  // 3
            .with_renumbering(record({{player(1), 1, 3}, {player(3), 3, 3}}, 3, RenumberingReason::LateEntries));  // 4
    EXPECT_EQ(starting_list_problems(broken, tournament),
              (std::vector<SettingsProblem>{
                  {"starting_list.renumberings[0].after_round", RenumberingProblem::Round},
                  {"starting_list.renumberings[0].reason", RenumberingProblem::Reason},
                  // Before the swap participant 1 had 2 from record 0, not 1.
                  {"starting_list.renumberings[1].after_round", RenumberingProblem::Round},
                  {"starting_list.renumberings[1].numbers", RenumberingProblem::Sequence},
                  {"starting_list.renumberings[2].numbers", RenumberingProblem::Numbers},
                  {"starting_list.renumberings[3].numbers", RenumberingProblem::Numbers},
                  // Two participants after 3.
                  {"starting_list.renumberings[4].numbers", RenumberingProblem::Numbers},
                  // Records 0 and 1 left 1 at 2 and 2 at 1, who have 1 and 2 now: told beside
                  // every problem above.
                  {"starting_list.renumberings", RenumberingProblem::Sequence},
              }));
}

TEST(StartingListProblems, RecordCases) {
    using Reason = RenumberingReason;
    using P = RenumberingProblem;
    // Late entries are the default because that reason stays allowed after round 4, so a case
    // shows a reason problem only when it asks for a correction.
    auto record = [](std::vector<TpnChange> numbers, std::uint32_t after, Reason reason = Reason::LateEntries) {
        return RenumberingRecord{std::move(numbers), after, reason};
    };
    const std::vector<TpnChange> swap = {{player(1), 1, 2}, {player(2), 2, 1}};
    const std::vector<TpnChange> back = {{player(1), 2, 1}, {player(2), 1, 2}};
    auto at = [](std::size_t index, const char* field) {
        return fmt::format("starting_list.renumberings[{}].{}", index, field);
    };
    struct Case {
        const char* name;
        // Rounds to pair before the check, at most 5 because of paired_for.
        std::uint32_t paired;
        std::vector<RenumberingRecord> records;
        std::vector<SettingsProblem> expected;
    };
    // Two records may share a round, as the correction case does with round 5 twice. In the case
    // that moves 4 to 6, the second record starts participant 4 from 4 instead of 6, and
    // participant 6 is left at 4, so both the record and the whole list are reported. A record
    // refused for its numbers drops out of the chain: the swap after it may start from 1 again.
    // One refused for its round stays in, which is why the last case reports both problems.
    const Case cases[] = {
        {"records that end at the numbers in force", 3, {record(swap, 1), record(back, 2)}, {}},
        {"a correction after round 5", 5, {record(swap, 5, Reason::Correction), record(back, 5)},
         {{at(0, "reason"), P::Reason}}},
        {"after rounds 2 then 1", 3, {record(swap, 2), record(back, 1)}, {{at(1, "after_round"), P::Round}}},
        {"after a round not paired", 2, {record(swap, 1), record(back, 3)}, {{at(1, "after_round"), P::Round}}},
        {"participants 5 then 3, both known", 3, {record({{player(5), 5, 3}, {player(3), 3, 5}}, 1)},
         {{at(0, "numbers"), P::Numbers}}},
        {"one number given twice", 3, {record({{player(1), 1, 2}, {player(2), 2, 2}}, 1)},
         {{at(0, "numbers"), P::Numbers}}},
        {"a move from 4 after an earlier one to 6", 3,
         {record({{player(4), 4, 6}, {player(6), 6, 4}}, 1), record({{player(4), 4, 5}, {player(5), 5, 4}}, 2)},
         {{at(1, "numbers"), P::Sequence}, {"starting_list.renumberings", P::Sequence}}},
        {"a refused record gives no numbers to follow on from", 3,
         {record({{player(1), 1, 2}, {player(9), 9, 1}}, 1), record(swap, 2), record(back, 3)},
         {{at(0, "numbers"), P::Numbers}}},
        {"numbers other than those in force, and nothing else", 3, {record(swap, 1)},
         {{"starting_list.renumberings", P::Sequence}}},
        {"numbers other than those in force after a round not paired: both told", 1, {record(swap, 2)},
         {{at(0, "after_round"), P::Round}, {"starting_list.renumberings", P::Sequence}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartingListSettings settings;
        // Records are added in order, so their position in the case is the index in the expected
        // field names.
        for (const RenumberingRecord& r : c.records) settings = std::move(settings).with_renumbering(r);
        EXPECT_EQ(starting_list_problems(settings, paired_for(c.paired)), c.expected);
    }
}

}  // namespace
}  // namespace quorvane_application::starting_list
