/*
 * Exercises recording a game's result and correcting one already recorded, checking both the
 * outcomes stored and the refusals. Most tests import the same two-round tournament, where game 1
 * already has a result and game 3 has none, act on one game, and read it back by identifier. Two
 * parameterized suites walk tables: one lists the state that follows from a result, the other
 * lists calls that must fail with a given code. Refusal tests copy the tournament first and
 * compare the whole value afterwards, so a partial change shows up. The last test builds its
 * rounds by hand, because it needs later rounds that were paired on the old result.
 */
#include "quorvane_application/commands/results.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::commands::results {
namespace {

using namespace quorvane_application::testing_support;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using tournament::Game;
using tournament::GameState;
using types::Nominal;
using types::Outcome;
using types::Realization;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

// Short form for the tables below. Arguments taken by value are moved on, so a shared constant
// such as kPlayed can be passed repeatedly without being changed.
Outcome outcome(Nominal nominal, types::Points points, Realization realization) {
    return Outcome{std::move(nominal), points, std::move(realization)};
}
// These constants have to stand above kRecorded and kRefused: objects at namespace scope in one
// source file are initialized in order of definition, and both tables copy from them.
const Nominal kWin{Nominal::Win{}};
const Nominal kDraw{Nominal::Draw{}};
const Nominal kLoss{Nominal::Loss{}};
const Realization kPlayed{Realization::Played{}};

/// The game of the tournament with the identifier.
Game game_of(const Tournament& tournament, std::uint64_t id) {
    // The search goes through the rounds because games are listed per round. It returns a copy, so
    // a game read here keeps its old state when the tournament changes later.
    for (const auto& record : tournament.snapshot().rounds())
        for (const Game& each : tournament.games(record.round()))
            if (each.game == game(id)) return each;
    // Throwing ends the test at once for a wrong identifier, so no made-up game can reach a
    // comparison.
    throw quorvane_core::Defect("no such game");
}

// One row of the recording table: the result handed in and the full state expected back.
struct Recorded {
    const char* name;
    GameResult result;
    GameState state;  // of game 3, white 2 and black 3, under win 1, draw 1/2, loss 0
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const Recorded& c, std::ostream* out) { *out << c.name; }

class RecordResult : public ::testing::TestWithParam<Recorded> {};

TEST_P(RecordResult, BuildsEachSidesOutcomeFromTheScoring) {
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    // Game 3 has no result yet in the imported tournament, which is what lets record_result accept
    // it.
    auto recorded_result = record_result(tournament, game(3), GetParam().result);
    ASSERT_TRUE(recorded_result.ok()) << recorded_result.error().message();
    const Game recorded = game_of(tournament, 3);
    // The players are checked too, since the expected outcomes are listed white first and would
    // mean something else if the sides were swapped.
    EXPECT_EQ(recorded.white, player(2));
    EXPECT_EQ(recorded.black, player(3));
    EXPECT_EQ(recorded.state, GetParam().state);
}

const Realization kForfeitWin{Realization::ForfeitWin{}};
const Realization kForfeitLoss{Realization::ForfeitLoss{}};
const Realization kWithdrew{Realization::Withdrew{}};
const Realization kUnplayed{Realization::Unplayed{}};
using Completed = GameState::Completed;

// Completed takes white's outcome first, then black's. The colour inside a forfeit names the
// winner: ForfeitWin with Black gives white a loss of 0 and black a win of 1. Unplayed differs
// from the others in carrying its own points, so the 1/4 for "trf:h" comes back unchanged although
// the scoring has only 1, 1/2 and 0.
const Recorded kRecorded[] = {
    {"WhiteWins", {GameResult::WhiteWins{}},
     {Completed{outcome(kWin, points(1), kPlayed), outcome(kLoss, points(0), kPlayed)}}},
    {"BlackWins", {GameResult::BlackWins{}},
     {Completed{outcome(kLoss, points(0), kPlayed), outcome(kWin, points(1), kPlayed)}}},
    {"Draw", {GameResult::Draw{}},
     {Completed{outcome(kDraw, points(1, 2), kPlayed), outcome(kDraw, points(1, 2), kPlayed)}}},
    {"BothLose", {GameResult::BothLose{}},
     {Completed{outcome(kLoss, points(0), kPlayed), outcome(kLoss, points(0), kPlayed)}}},
    {"WhiteDrawBlackLoss", {GameResult::WhiteDrawBlackLoss{}},
     {Completed{outcome(kDraw, points(1, 2), kPlayed), outcome(kLoss, points(0), kPlayed)}}},
    {"WhiteLossBlackDraw", {GameResult::WhiteLossBlackDraw{}},
     {Completed{outcome(kLoss, points(0), kPlayed), outcome(kDraw, points(1, 2), kPlayed)}}},
    {"ForfeitWinBlack", {GameResult::ForfeitWin{ChessColour::Black}},
     {Completed{outcome(kLoss, points(0), kForfeitLoss), outcome(kWin, points(1), kForfeitWin)}}},
    {"DoubleForfeit", {GameResult::DoubleForfeit{}},
     {Completed{outcome(kLoss, points(0), kForfeitLoss), outcome(kLoss, points(0), kForfeitLoss)}}},
    {"Unplayed",
     {GameResult::Unplayed{{kDraw, points(1, 2)}, {Nominal{Nominal::Special{"trf:h"}}, points(1, 4)}}},
     {Completed{outcome(kDraw, points(1, 2), kUnplayed),
                outcome(Nominal{Nominal::Special{"trf:h"}}, points(1, 4), kUnplayed)}}},
    {"Adjourned", {GameResult::Adjourned{}}, {GameState::Adjourned{}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, RecordResult, ::testing::ValuesIn(kRecorded),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour names the winner, so Black here makes white the side that withdrew. Participant 4 has
// withdrawn and the result is accepted. In game 3 the same result with White would make
// participant 3 the one who withdrew, which the tournament does not bear out.
TEST(RecordResult, AWithdrawalForfeitNeedsTheLoserWithdrawn) {
    // Participant 4, white in game 4, is withdrawn from round 3 on.
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    ASSERT_TRUE(record_result(tournament, game(4), {GameResult::WithdrawalForfeit{ChessColour::Black}}).ok());
    EXPECT_EQ(game_of(tournament, 4).state,
              (GameState{Completed{outcome(kLoss, points(0), kWithdrew), outcome(kWin, points(1), kForfeitWin)}}));
    // Copied after game 4 is recorded, so the comparison at the end covers the refused call alone.
    const Tournament before = tournament;
    auto refused = record_result(tournament, game(3), {GameResult::WithdrawalForfeit{ChessColour::White}});
    ASSERT_FALSE(refused.ok());
    // The refusal is an Inconsistent error that carries its violations. std::get throws if the
    // error is of another kind, and at(0) throws if the list is empty.
    EXPECT_EQ(std::get<errors::Inconsistent>(refused.error().which()).violations.at(0).code(),
              "SNP_WITHDREW_NOT_WITHDRAWN");
    EXPECT_EQ(tournament, before);
}

// With win 1, draw 3/4 and loss 1/2, the loser by forfeit still gets 0. Once the game is corrected
// to one that was played, black gets the 1/2, so a correction works out the points again from the
// scoring and keeps nothing of the earlier outcome.
TEST(RecordResult, APositiveLossIsNeverGivenToASideThatDidNotAppear) {
    auto configuration = with_rounds(5);
    // The draw between the win and the loss, as the scoring must order them.
    configuration
        .insert(parameters::kDrawPoints, ScopeKey::tournament(), ParameterValue::points(points(3, 4)),
                ValueSource::TournamentDefined)
        .value();
    configuration
        .insert(parameters::kLossPoints, ScopeKey::tournament(), ParameterValue::points(points(1, 2)),
                ValueSource::TournamentDefined)
        .value();
    Tournament tournament = imported(two_rounds(std::move(configuration)));
    ASSERT_TRUE(record_result(tournament, game(3), {GameResult::ForfeitWin{ChessColour::White}}).ok());
    EXPECT_EQ(game_of(tournament, 3).state,
              (GameState{Completed{outcome(kWin, points(1), kForfeitWin), outcome(kLoss, points(0), kForfeitLoss)}}));
    ASSERT_TRUE(correct_result(tournament, game(3), {GameResult::WhiteWins{}}).ok());
    EXPECT_EQ(game_of(tournament, 3).state,
              (GameState{Completed{outcome(kWin, points(1), kPlayed), outcome(kLoss, points(1, 2), kPlayed)}}));
}

// An adjourned game counts as having no result: record_result accepts it and correct_result
// refuses it. The order of calls matters, since the final correction is allowed only because a
// draw was recorded just before.
TEST(RecordResult, AnAdjournedGameTakesItsResultLater) {
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    ASSERT_TRUE(record_result(tournament, game(3), {GameResult::Adjourned{}}).ok());
    EXPECT_EQ(correct_result(tournament, game(3), {GameResult::Draw{}}).error(),
              ApplicationError(errors::NoResultToCorrect{game(3)}));
    ASSERT_TRUE(record_result(tournament, game(3), {GameResult::Draw{}}).ok());
    // A correction can take the result away again.
    ASSERT_TRUE(correct_result(tournament, game(3), {GameResult::Adjourned{}}).ok());
    EXPECT_EQ(game_of(tournament, 3).state, GameState{GameState::Adjourned{}});
}

// One row of the refusal table. The game is a bare number so that unknown identifiers can be
// listed as well.
struct Refused {
    const char* name;
    std::uint64_t game;
    // True calls correct_result, false calls record_result.
    bool correct;
    GameResult result;
    std::string_view code;
};
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class ResultRefusal : public ::testing::TestWithParam<Refused> {};

// Compares the whole tournament, not only the game named, so a call that fails after changing
// something else is caught too.
TEST_P(ResultRefusal, ChangesNothing) {
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    const Tournament before = tournament;
    const Refused& c = GetParam();
    auto refused = c.correct ? correct_result(tournament, game(c.game), c.result)
                             : record_result(tournament, game(c.game), c.result);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), c.code) << refused.error().message();
    EXPECT_EQ(tournament, before);
}

// Rows that test a bad result use a game whose state allows the call: game 3 for recording, game 1
// for correcting. The code must then come from the result itself. Rows that test the state or the
// identifier use a plain draw, which is valid in itself, for the same reason.
const Refused kRefused[] = {
    {"RecordUnknown", 9, false, {GameResult::Draw{}}, "APP_UNKNOWN_GAME"},
    {"CorrectUnknown", 9, true, {GameResult::Draw{}}, "APP_UNKNOWN_GAME"},
    {"RecordCompleted", 1, false, {GameResult::Draw{}}, "APP_RESULT_ALREADY_RECORDED"},
    {"CorrectScheduled", 3, true, {GameResult::Draw{}}, "APP_NO_RESULT_TO_CORRECT"},
    {"CorrectAdjourned", 4, true, {GameResult::Draw{}}, "APP_NO_RESULT_TO_CORRECT"},
    {"TwoWinners", 3, false, {GameResult::Unplayed{{kWin, points(1)}, {kWin, points(1)}}}, "DOM_RESULT_MULTIPLE_WINS"},
    {"BadCode", 3, false, {GameResult::Unplayed{{Nominal{Nominal::Special{"Bad Code"}}, points(0)}, {kLoss, points(0)}}},
     "DOM_INVALID_RESULT_CODE"},
    // The points of an unplayed game must stay within what the engine adds up over the rounds,
    // and share a small enough denominator with the scoring's halves.
    {"UnplayedLargest", 3, false, {GameResult::Unplayed{{kWin, points(INT64_MAX)}, {kLoss, points(0)}}},
     "APP_SCORING_OUT_OF_RANGE"},
    {"UnplayedTinyFraction", 1, true,
     {GameResult::Unplayed{{kDraw, points(1, 3)}, {kDraw, points(1, std::uint64_t{1} << 32)}}}, "APP_SCORING_OUT_OF_RANGE"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ResultRefusal, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixes the full text, code included. The first two calls are refused, so they leave the
// tournament as it was for the next one.
TEST(RecordResult, TheMessagesNameTheGame) {
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    EXPECT_EQ(record_result(tournament, game(1), {GameResult::Draw{}}).error().message(),
              "APP_RESULT_ALREADY_RECORDED: game 1 already has a result");
    EXPECT_EQ(correct_result(tournament, game(3), {GameResult::Draw{}}).error().message(),
              "APP_NO_RESULT_TO_CORRECT: game 3 has no result to correct");
    EXPECT_EQ(store(tournament, game(12), {GameResult::Draw{}}).error().message(), "APP_UNKNOWN_GAME: unknown game 12");
}

// Game 1 is corrected from a white win to a black win after rounds 2 and 3 have been paired. Those
// pairings must stay as they are, even though the result they followed has been reversed.
TEST(CorrectResult, ChangesOnlyThatGameOfAnEarlierRound) {
    Tournament tournament = field(4, 5);
    pair_by_hand(tournament, {{1, 2}, {3, 4}});
    must(record_result(tournament, game(1), {GameResult::WhiteWins{}}));
    must(record_result(tournament, game(2), {GameResult::Draw{}}));
    pair_by_hand(tournament, {{3, 1}, {2, 4}});
    pair_by_hand(tournament, {{1, 4}, {2, 3}});
    const Tournament before = tournament;
    ASSERT_TRUE(correct_result(tournament, game(1), {GameResult::BlackWins{}}).ok());
    for (std::uint32_t number = 1; number <= 3; ++number) {
        std::vector<Game> now = tournament.games(round(number));
        std::vector<Game> then = before.games(round(number));
        // Must be an ASSERT, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(now.size(), then.size());
        for (std::size_t index = 0; index < now.size(); ++index) {
            if (now[index].game != game(1)) {
                EXPECT_EQ(now[index], then[index]);
            }
        }
    }
    // Participant 2, black in game 1, now has the win. std::get throws if the game is no longer
    // completed.
    EXPECT_EQ(std::get<Completed>(game_of(tournament, 1).state.value).black.nominal, kWin);
    EXPECT_EQ(tournament.snapshot().rounds()[0].participations(), before.snapshot().rounds()[0].participations());
}

}  // namespace
}  // namespace quorvane_application::commands::results
