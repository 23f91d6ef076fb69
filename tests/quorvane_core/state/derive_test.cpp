/*
 * Checks derive, which turns a snapshot and a target round into a state for each participant: a
 * history entry for each round before the target, the score added up over those rounds, and the
 * meetings of each pair. Small helpers build the snapshot, derive from it and pick out one
 * participant or game; they throw when that fails, so the test bodies hold little but
 * expectations. The tests cover which rounds count, exact fractions, kinds of result, the order
 * within a pair, identifiers with gaps, and the two refusals, for a target too far ahead and for a
 * score that overflows.
 */
#include "quorvane_core/state/derive.hpp"

#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::state::derive {
namespace {

using namespace testing_support;
using chess::result::PlayedResult;
using domain::participation::ParticipationKind;
using history::Game;
using history::NoRecord;
using history::Participation;
using history::PlayState;
using history::ResultKind;
using StateKind = domain::encounter::StateKind;

// Throws rather than asserts, because GoogleTest's ASSERT macros need a function that returns
// void. The exception makes the test fail and carries the list of inconsistencies. The builder is
// taken by value since build consumes it.
ChessSnapshot snapshot(ChessBuilder builder) {
    auto built = std::move(builder).build();
    if (!built.ok()) throw std::runtime_error(built.error().display());
    return std::move(built).value();
}

// For tests that expect success. Those that expect a refusal call derive themselves, as the error
// would be lost here in an exception text.
DerivedState<Colour> derived(const ChessSnapshot& s, std::uint32_t target) {
    auto state = derive(s, rnd(target));
    if (!state.ok()) throw std::runtime_error(state.error().display());
    return std::move(state).value();
}

// The reference points into the state, so the state has to outlive it. A temporary state is good
// only within the same expression.
const ParticipantState<Colour>& of(const DerivedState<Colour>& state, std::uint64_t participant) {
    const ParticipantState<Colour>* found = state.find(pid(participant));
    if (!found) throw std::runtime_error("participant not derived");
    return *found;
}

// Rounds count from 1 and the history from 0, so round 2 is entry 1. This holds because a round
// without any record still has an entry. A round past the history or an entry that is not a game
// throws.
const Game<Colour>& game(const ParticipantState<Colour>& state, std::uint32_t round) {
    return std::get<Game<Colour>>(state.history.at(round - 1).activity);
}

// Participants 1 to 4; round 1: 1-2 white wins, 3-4 draw; round 2: 4-1 black wins, 2-3 scheduled.
ChessSnapshot two_rounds() {
    // Leaving out the result of a played game makes it a draw. Participant 1 wins both games, so
    // it has 1 point after round 1 and 2 after round 2.
    return snapshot(builder()
                        .participants(enrolments(4))
                        .round(round(1).encounter(played(1, 1, 2, PlayedResult::WhiteWins)).encounter(played(2, 3, 4)))
                        .round(round(2).encounter(played(3, 4, 1, PlayedResult::BlackWins)).encounter(scheduled(4, 2, 3))));
}

TEST(Derive, FirstRoundHasEmptyHistoriesWhateverIsRecorded) {
    // Two rounds are recorded, but none comes before round 1, so scores are zero and no pair has
    // met.
    const DerivedState<Colour> state = derived(two_rounds(), 1);
    EXPECT_EQ(state.round, rnd(1));
    ASSERT_EQ(state.participants.size(), 4u);
    for (const auto& participant : state.participants) {
        EXPECT_TRUE(participant.history.empty());
        EXPECT_EQ(participant.score, pts(0));
        EXPECT_EQ(participant.round, rnd(1));
    }
    EXPECT_TRUE(state.meetings.empty());
}

TEST(Derive, UsesExactlyTheRoundsBeforeTheTarget) {
    const ChessSnapshot s = two_rounds();
    const DerivedState<Colour> third = derived(s, 3);
    for (const auto& participant : third.participants) {
        // This includes participants 2 and 3, whose game in round 2 is only scheduled: a round
        // counts as history even while it has no result.
        ASSERT_EQ(participant.history.size(), 2u);
        EXPECT_EQ(participant.history[0].round, rnd(1));
        EXPECT_EQ(participant.history[1].round, rnd(2));
    }
    EXPECT_EQ(of(third, 1).score, pts(2));

    // The same snapshot with an earlier target: the second win of participant 1 and the pairs of
    // round 2 must not show, which leaves 1 point and the meetings 1-2 and 3-4.
    const DerivedState<Colour> second = derived(s, 2);
    EXPECT_EQ(of(second, 1).history.size(), 1u);
    EXPECT_EQ(of(second, 1).score, pts(1));
    EXPECT_EQ(second.meetings.size(), 2u);

    // The target may be at most one more than the recorded rounds: with two rounds, 3 is the
    // latest and 4 is refused.
    auto beyond = derive(s, rnd(4));
    ASSERT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.error(), StateError(RoundBeyondHistory{rnd(4), rnd(3)}));
    EXPECT_EQ(beyond.error().display(),
              "STA_ROUND_BEYOND_HISTORY: round 4 needs the history of the rounds before it, but the snapshot allows at "
              "most round 3");
    EXPECT_EQ(beyond.error().arguments(),
              (std::vector<arguments::Argument>{arguments::Argument::integer("round", 4),
                                                arguments::Argument::integer("latest", 3)}));
}

TEST(Derive, WithoutRoundsOnlyTheFirstRoundIsAllowed) {
    // No recorded rounds make round 1 the latest target, so round 2 is already too far.
    auto beyond = derive(snapshot(builder().participants(enrolments(2))), rnd(2));
    ASSERT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.error(), StateError(RoundBeyondHistory{rnd(2), rnd(1)}));
}

TEST(Derive, ScoresAreExactSums) {
    const ChessSnapshot s = snapshot(
        builder()
            .participants(enrolments(3))
            .round(round(1).participation(record(1, ParticipationKind::pairing_allocated_bye(), pts(1)))
                       .encounter(played(1, 2, 3)))
            .round(round(2).encounter(played(2, 1, 2, PlayedResult::WhiteWins))
                       .participation(record(3, ParticipationKind::requested_bye(), pts(1, 2))))
            .round(round(3).encounter(played(3, 3, 2)).participation(record(1, ParticipationKind::absence()))));
    const DerivedState<Colour> state = derived(s, 4);
    // Participant 1 has 1 for the bye, 1 for the win and nothing for the absence. Participant 2
    // has a half, 0 and a half. Participant 3 has three halves, two from draws and one from the
    // requested bye, and the sum must be exactly 3/2.
    EXPECT_EQ(of(state, 1).score, pts(2));
    EXPECT_EQ(of(state, 2).score, pts(1));
    EXPECT_EQ(of(state, 3).score, pts(3, 2));
}

TEST(Derive, RoundWithoutSeatOrRecordIsNoRecord) {
    const ChessSnapshot s = snapshot(builder()
                                         .participants(enrolments(3))
                                         .round(round(1).encounter(played(1, 1, 2))
                                                    .participation(record(3, ParticipationKind::pairing_allocated_bye(), pts(1))))
                                         .round(round(2).encounter(played(2, 2, 1))));
    const DerivedState<Colour> state = derived(s, 3);
    const auto& third = of(state, 3);
    EXPECT_EQ(std::get<Participation>(third.history[0].activity),
              (Participation{ParticipationKind::pairing_allocated_bye(), pts(1)}));
    // Participant 3 is neither seated nor recorded in round 2. The gap is kept as an entry of its
    // own, so that later rounds do not move up in the history.
    EXPECT_TRUE(std::holds_alternative<NoRecord>(third.history[1].activity));
    EXPECT_EQ(third.history[1].round, rnd(2));
}

TEST(Derive, GameRecordsRoleOpponentsAndOwnOutcome) {
    const DerivedState<Colour> state = derived(two_rounds(), 3);
    // Participant 1 has Black against 4 in round 2, and Black wins. The outcome is given from the
    // participant's own side, so it reads as a win.
    const Game<Colour>& black = game(of(state, 1), 2);
    EXPECT_EQ(black.role, Colour::Black);
    EXPECT_EQ(black.opponents, std::vector<domain::ids::ParticipantId>{pid(4)});
    EXPECT_EQ(black.encounter, eid(3));
    ASSERT_TRUE(black.outcome.has_value());
    EXPECT_EQ(black.outcome->nominal(), domain::result::NominalOutcome::win());
    // The game 2-3 is only scheduled: it is in the history as a game, but without an outcome.
    EXPECT_FALSE(game(of(state, 2), 2).outcome.has_value());
}

// One encounter and what both sides must see of it. The state and the kind of result belong to the
// whole encounter, while the play state is given per side, since the two can differ.
struct ResultCase {
    const char* name;
    ChessEncounter encounter;
    StateKind state;
    PlayState white, black;
    ResultKind result;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

std::vector<ResultCase> result_cases() {
    using domain::result::NominalOutcome;
    using domain::result::ParticipantOutcome;
    using domain::result::ResultCode;
    using domain::result::ResultRealization;
    // Both variants give a draw with half a point and the same code. Only the played flag differs,
    // so in the Special rows the play state must come from that flag.
    auto other = [](bool played) {
        return ParticipantOutcome::make(NominalOutcome::draw(), pts(1, 2),
                                        ResultRealization::other(ResultCode::make("adjudicated").value(), played)).value();
    };
    auto won = ParticipantOutcome::make(NominalOutcome::win(), pts(1), ResultRealization::played()).value();
    // Each encounter seats participant 1 as White and 2 as Black, which the test relies on when it
    // looks them up. An adjourned game already counts as played for both sides although its result
    // is still pending.
    return {
        {"Scheduled", scheduled(1, 1, 2), StateKind::Scheduled, PlayState::NoResult, PlayState::NoResult, ResultKind::Pending},
        {"Adjourned", board(1, 1, 2).adjourned().value(), StateKind::Adjourned, PlayState::Played, PlayState::Played,
         ResultKind::Pending},
        {"Played", played(1, 1, 2), StateKind::Completed, PlayState::Played, PlayState::Played, ResultKind::Played},
        {"Forfeit", board(1, 1, 2).forfeit(Colour::Black, scoring()).value(), StateKind::Completed, PlayState::NotPlayed,
         PlayState::NotPlayed, ResultKind::Forfeit},
        {"DoubleForfeit", board(1, 1, 2).double_forfeit(scoring()).value(), StateKind::Completed, PlayState::NotPlayed,
         PlayState::NotPlayed, ResultKind::DoubleForfeit},
        {"Unplayed", board(1, 1, 2).unplayed({NominalOutcome::draw(), pts(1, 2)}, {NominalOutcome::draw(), pts(1, 2)}).value(),
         StateKind::Completed, PlayState::NotPlayed, PlayState::NotPlayed, ResultKind::Unplayed},
        {"SpecialByPlayedFlag", board(1, 1, 2).completed(other(true), other(false)).value(), StateKind::Completed,
         PlayState::Played, PlayState::NotPlayed, ResultKind::Special},
        // A special realization on one side makes the whole result special.
        {"SpecialBesidePlayed", board(1, 1, 2).completed(won, other(false)).value(), StateKind::Completed,
         PlayState::Played, PlayState::NotPlayed, ResultKind::Special},
    };
}

class DerivedResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(DerivedResults, GivePlayStateAndResultKind) {
    const ResultCase& c = GetParam();
    // Round 1 is the only one recorded, so the target is round 2, the first that has it in its
    // history.
    const DerivedState<Colour> state =
        derived(snapshot(builder().participants(enrolments(2)).round(round(1).encounter(c.encounter))), 2);
    const Game<Colour>& white = game(of(state, 1), 1);
    const Game<Colour>& black = game(of(state, 2), 1);
    EXPECT_EQ(white.state, c.state);
    EXPECT_EQ(white.played, c.white);
    EXPECT_EQ(black.played, c.black);
    EXPECT_EQ(white.result, c.result);
    EXPECT_EQ(black.result, c.result);
    // The key of a pair has the lower identifier first. The meeting repeats the state and kind of
    // result found in the two histories, and these must agree.
    const auto& meetings = state.meetings.at({pid(1), pid(2)});
    ASSERT_EQ(meetings.size(), 1u);
    EXPECT_EQ(meetings[0].result, c.result);
    EXPECT_EQ(meetings[0].state, c.state);
}
INSTANTIATE_TEST_SUITE_P(Kinds, DerivedResults, ::testing::ValuesIn(result_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Derive, MeetingsOfAPairAreKeptInRoundOrderLowerIdentifierFirst) {
    const ChessSnapshot s = snapshot(builder()
                                         .participants(enrolments(4))
                                         .round(round(1).encounter(played(1, 1, 4, PlayedResult::WhiteWins))
                                                    .encounter(played(2, 2, 3)))
                                         .round(round(2).encounter(played(3, 1, 2)).encounter(played(4, 3, 4)))
                                         .round(round(3).encounter(played(5, 4, 1, PlayedResult::BlackWins))
                                                    .encounter(played(6, 2, 3))));
    const DerivedState<Colour> state = derived(s, 4);
    // Participants 1 and 4 meet twice with colours changed. The key and the two sides go by
    // identifier, so 1 stays the lower side when it has Black in round 3.
    const auto& meetings = state.meetings.at({pid(1), pid(4)});
    ASSERT_EQ(meetings.size(), 2u);
    EXPECT_EQ(meetings[0].round, rnd(1));
    EXPECT_EQ(meetings[0].encounter, eid(1));
    EXPECT_EQ(meetings[0].lower.participant, pid(1));
    EXPECT_EQ(meetings[0].lower.role, Colour::White);
    EXPECT_EQ(meetings[1].round, rnd(3));
    EXPECT_EQ(meetings[1].lower.participant, pid(1));
    EXPECT_EQ(meetings[1].lower.role, Colour::Black);
    EXPECT_EQ(meetings[1].higher.participant, pid(4));
    EXPECT_EQ(meetings[1].higher.role, Colour::White);
    ASSERT_TRUE(meetings[1].lower.outcome.has_value());
    // Black wins the game of round 3 and Black is participant 1, so the full point belongs to the
    // lower side.
    EXPECT_EQ(meetings[1].lower.outcome->points(), pts(1));
    // Six games give only four keys, because 1-4 and 2-3 were each played twice.
    EXPECT_EQ(state.meetings.size(), 4u);  // 1-4, 2-3, 1-2, 3-4
    EXPECT_EQ(state.meetings.at({pid(2), pid(3)}).size(), 2u);
}

// Identifiers with gaps, given out of order: every history, score and meeting must land on its
// own participant, not on a neighbour in the identifier order.
TEST(Derive, IdentifiersWithGapsKeepTheirOwnHistories) {
    // The enrolments are given as 30, 7, 12, 21, with pairing numbers 1 to 4 in that order. Sorted
    // by identifier they are 7, 12, 21, 30, so a mix-up with the input position or the pairing
    // number would show.
    const ChessSnapshot s = snapshot(
        builder()
            .participants({enrolment(30, 1), enrolment(7, 2), enrolment(12, 3), enrolment(21, 4)})
            .round(round(1).encounter(played(1, 30, 7, PlayedResult::WhiteWins)).encounter(played(2, 12, 21)))
            .round(round(2).encounter(played(3, 21, 7)).participation(
                record(30, ParticipationKind::pairing_allocated_bye(), pts(1))))
            .round(round(3).encounter(played(4, 7, 30, PlayedResult::BlackWins))
                       .encounter(played(5, 12, 21, PlayedResult::WhiteWins))));
    const DerivedState<Colour> state = derived(s, 4);

    // Per round: the opponent, 0 for a participation record, -1 for no record.
    auto opponents = [](const ParticipantState<Colour>& participant) {
        std::vector<std::int64_t> seen;
        for (const auto& entry : participant.history) {
            if (const auto* g = std::get_if<Game<Colour>>(&entry.activity))
                seen.push_back(static_cast<std::int64_t>(g->opponents.at(0).value()));
            else seen.push_back(std::holds_alternative<Participation>(entry.activity) ? 0 : -1);
        }
        return seen;
    };
    struct Row {
        std::uint64_t participant;
        std::vector<std::int64_t> opponents;
        domain::points::Points score;
    };
    // Participant 7 loses, draws and loses, which gives 1/2. Participant 12 draws, has no record
    // and wins, 3/2. Participant 21 draws twice and loses, 1. Participant 30 wins, has a bye worth
    // 1 and wins again, 3.
    const Row rows[] = {
        {7, {30, 21, 30}, pts(1, 2)},
        {12, {21, -1, 21}, pts(3, 2)},
        {21, {12, 7, 12}, pts(1)},
        {30, {7, 0, 7}, pts(3)},
    };
    // Stops the test if the sizes differ, as the loop reads both lists with one index.
    ASSERT_EQ(state.participants.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].participant);
        // Read by position and not through find, so the loop also proves that participants come in
        // ascending order of identifier.
        const ParticipantState<Colour>& participant = state.participants[i];
        EXPECT_EQ(participant.participant, pid(rows[i].participant));
        EXPECT_EQ(opponents(participant), rows[i].opponents);
        EXPECT_EQ(participant.score, rows[i].score);
    }

    ASSERT_EQ(state.meetings.size(), 3u);  // 7-21, 7-30, 12-21
    const auto& rematch = state.meetings.at({pid(7), pid(30)});
    ASSERT_EQ(rematch.size(), 2u);
    EXPECT_EQ(rematch[0].encounter, eid(1));
    EXPECT_EQ(rematch[0].lower.role, Colour::Black);
    EXPECT_EQ(rematch[1].encounter, eid(4));
    EXPECT_EQ(rematch[1].lower.role, Colour::White);
    // Participant 30 wins the rematch with Black and is the higher side of the pair, so the point
    // is looked for there.
    EXPECT_EQ(rematch[1].higher.outcome->points(), pts(1));
    EXPECT_EQ(state.meetings.at({pid(7), pid(21)}).size(), 1u);
    EXPECT_EQ(state.meetings.at({pid(12), pid(21)}).size(), 2u);
}

TEST(Derive, ScoreBeyondPointsIsRefusedForTheFirstParticipant) {
    // As a single record this value is accepted; it is the addition in the next round that can go
    // beyond the range.
    const auto huge = pts(INT64_MAX);
    const ChessSnapshot s = snapshot(
        builder()
            .participants(enrolments(5))
            .round(round(1).participation(record(5, ParticipationKind::requested_bye(), huge))
                       .participation(record(3, ParticipationKind::requested_bye(), huge))
                       .participation(record(1, ParticipationKind::requested_bye(), huge)))
            .round(round(2).participation(record(5, ParticipationKind::requested_bye(), pts(1)))
                       .participation(record(3, ParticipationKind::requested_bye(), pts(1, 2)))
                       .participation(record(1, ParticipationKind::requested_bye(), pts(-1)))));
    // Round 2 takes participant 5 over the limit by 1 and participant 3 by a half, while
    // participant 1 loses a point and still fits. The error names 3, the lowest identifier that
    // overflows, although the records of 5 were added first.
    auto state = derive(s, rnd(3));
    ASSERT_FALSE(state.ok());
    EXPECT_EQ(state.error(), StateError(ScoreOverflow{pid(3)}));
    EXPECT_EQ(fmt::format("{}", state.error()), "STA_SCORE_OVERFLOW: the score of participant 3 overflows");
    EXPECT_EQ(state.error().arguments(),
              (std::vector<arguments::Argument>{arguments::Argument::participant("participant", 3)}));
    // Up to the round that still fits, the same scores derive exactly.
    EXPECT_EQ(of(derived(s, 2), 3).score, huge);
}

}  // namespace
}  // namespace quorvane_core::state::derive
