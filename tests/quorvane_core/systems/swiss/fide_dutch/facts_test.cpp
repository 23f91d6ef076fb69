/*
 * Checks how the facts used to pair a Swiss round are derived from a tournament's state: colour
 * preferences, topscorers, exact scores, floats and the reasons that bar a player from the bye.
 * The colour cases start from short strings; the other tests build a state with the support
 * helpers, derive the facts for the coming round and compare them with values worked out by hand.
 * Scores are exact fractions, so a result near the largest 64-bit number either fits or is
 * reported as an overflow. The last tests pin which error a broken history gives and which check
 * comes first.
 */
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts {
namespace {

using namespace testing_support;
using chess::result::PlayedResult;
using colour::PreferenceStrength;
using common::colour_history::ColourHistory;
using domain::participation::ParticipationKind;
using floats::Float;
using floats::NoFloat;
using floats::PairingAllocatedBye;
using floats::RoundFloat;
using floats::ScoredWithoutPlaying;

// Used as a score or a win value to reach the edge of the range: adding a draw to it, or taking
// 3/2 of it, gives a fraction whose numerator no longer fits.
constexpr std::int64_t kMaxNumerator = std::numeric_limits<std::int64_t>::max();

// ---- Colour facts -------------------------------------------------------------------------

/// "W", "B" or "-" per round.
ColourHistory history_of(std::string_view rounds) {
    // One entry is added per character, so an entry's position is its round. Any character other
    // than W or B becomes an empty entry, not a skipped one, which keeps later rounds in place.
    ColourHistory history;
    for (char c : rounds) {
        if (c == 'W') history.colours.emplace_back(ChessColour::White);
        else if (c == 'B') history.colours.emplace_back(ChessColour::Black);
        else history.colours.emplace_back(std::nullopt);
    }
    return history;
}

// The difference is games with White minus games with Black: WBWW gives 3 - 1 = 2. The preference
// is empty when no game was played, and the strength is then Mild.
struct ColourCase {
    const char* name;
    const char* history;
    std::int64_t difference;
    std::optional<ChessColour> preference;
    PreferenceStrength strength;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

// Two things make a preference absolute: a difference of 2 either way, or the same colour in the
// last two played games. BWW has a difference of only 1 but ends in two Whites, so it is absolute;
// BWB has -1 and ends in different colours, so it is strong. At difference 0 the last colour
// decides, and the preference is mild for the other one.
const ColourCase kColours[] = {
    {"NeverPlayed", "--", 0, std::nullopt, PreferenceStrength::Mild},
    {"DifferenceTwoIsAbsolute", "WBWW", 2, ChessColour::Black, PreferenceStrength::Absolute},
    {"DifferenceMinusTwoIsAbsolute", "BBWB", -2, ChessColour::White, PreferenceStrength::Absolute},
    {"EvenAfterWhiteIsMildForBlack", "BW", 0, ChessColour::Black, PreferenceStrength::Mild},
    {"EvenAfterBlackIsMildForWhite", "WB", 0, ChessColour::White, PreferenceStrength::Mild},
    // The unplayed round between the two Blacks does not break the run.
    {"SameColourTwiceOverAGap", "WB-B", -1, ChessColour::White, PreferenceStrength::Absolute},
    {"SameColourTwiceWithDifferenceOne", "BWW", 1, ChessColour::Black, PreferenceStrength::Absolute},
    {"OneWhiteIsStrongForBlack", "-W", 1, ChessColour::Black, PreferenceStrength::Strong},
    {"DifferenceMinusOneIsStrong", "BWB", -1, ChessColour::White, PreferenceStrength::Strong},
};

class ColourFactsOf : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourFactsOf, PreferenceFollowsDifferenceAndLastTwoGames) {
    const ColourCase& c = GetParam();
    const ColourFacts facts = ColourFacts::from_history(history_of(c.history));
    // The history is kept with its gaps, while the played list checked below drops them. Code that
    // counts rounds needs the first, code that looks at the last two games the second.
    EXPECT_EQ(facts.history, history_of(c.history));
    std::vector<ChessColour> played;
    for (const auto& colour : facts.history.colours)
        if (colour) played.push_back(*colour);
    EXPECT_EQ(facts.played, played);
    EXPECT_EQ(facts.difference, c.difference);
    EXPECT_EQ(facts.preference, c.preference);
    EXPECT_EQ(facts.strength, c.strength);
}
// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Histories, ColourFactsOf, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Topscorers -----------------------------------------------------------------------------

struct TopscorerCase {
    const char* name;
    Points win;
    std::uint32_t number_of_rounds;
    std::uint32_t round;
    std::vector<Points> scores;  // of participants 1, 2, ...
    // Holds one of three outcomes: an error, an empty optional when the round is not the last one,
    // or the score a topscorer must exceed.
    std::variant<std::optional<Points>, DutchError> threshold;
    // Left empty in the error cases, where the test returns before it looks at any player.
    std::vector<bool> topscorers;  // of participants 1, 2, ...
};
void PrintTo(const TopscorerCase& c, std::ostream* os) { *os << c.name; }

const std::vector<TopscorerCase>& topscorer_cases() {
    // The threshold is half of what could be won before the last round, win x (rounds - 1) / 2.
    // With 9 rounds and a win of 1 that is 8 / 2 = 4, so a score of 4 is not enough and 9/2 is.
    // With a win of 3/2 over 4 rounds it is 9/2 / 2 = 9/4. A single round has nothing before it,
    // so the threshold is 0 and players on 0 stay below the mark.
    static const std::vector<TopscorerCase> cases = {
        {"LastOfNineWinOne", pts(1), 9, 9, {pts(4), pts(9, 2), pts(5)}, std::optional(pts(4)), {false, true, true}},
        {"LastOfNineWinThree", pts(3), 9, 9, {pts(12), pts(25, 2)}, std::optional(pts(12)), {false, true}},
        {"FractionalWinInLowestTerms", pts(3, 2), 4, 4, {pts(9, 4), pts(5, 2)}, std::optional(pts(9, 4)), {false, true}},
        {"BeforeTheLastRound", pts(1), 9, 8, {pts(7), pts(0)}, std::optional<Points>(), {false, false}},
        {"SingleRound", pts(1), 1, 1, {pts(0), pts(0)}, std::optional(pts(0)), {false, false}},
        // 2 x max / 2 reduces back into range; 3 x max / 2 does not.
        {"HugeWinStillFits", pts(kMaxNumerator), 3, 3, {pts(0)}, std::optional(pts(kMaxNumerator)), {false}},
        {"HugeWinOverflows", pts(kMaxNumerator), 4, 4, {pts(0)}, DutchError(error::MaximumScoreOverflow{4}), {}},
        {"RoundBeyondDeclared", pts(1), 9, 10, {pts(1)}, DutchError(common::error::RoundBeyondDeclared{rnd(10), 9}), {}},
    };
    return cases;
}

class Topscorers : public ::testing::TestWithParam<TopscorerCase> {};

TEST_P(Topscorers, ScoreAboveHalfTheMaximumInTheLastRound) {
    const TopscorerCase& c = GetParam();
    const ChessState state = scored(c.scores, c.round);
    // The scoring values are given as win, draw and loss. Just the win varies between the cases,
    // since the threshold depends on it and the number of rounds.
    auto facts = RoundFacts::derive(state, eligible(state), {c.win, pts(1, 2), pts(0)}, c.number_of_rounds);
    if (const auto* error = std::get_if<DutchError>(&c.threshold)) {
        ASSERT_FALSE(facts.ok());
        EXPECT_EQ(facts.error(), *error) << facts.error().message();
        // There is no value to inspect after an expected error, so the rest of the test must not
        // run.
        return;
    }
    ASSERT_TRUE(facts.ok()) << facts.error().message();
    EXPECT_EQ(facts.value().topscorer_threshold, std::get<std::optional<Points>>(c.threshold));
    for (std::size_t i = 0; i < c.topscorers.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // A null pointer has to stop the test here, because the next line dereferences it.
        ASSERT_NE(facts.value().player(pid(i + 1)), nullptr);
        EXPECT_EQ(facts.value().player(pid(i + 1))->topscorer, c.topscorers[i]);
    }
}
INSTANTIATE_TEST_SUITE_P(Rounds, Topscorers, ::testing::ValuesIn(topscorer_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Order, scores, floats and bye record ---------------------------------------------------

TEST(RoundFacts, OrdersByExactScoreThenPairingNumber) {
    // Round 1: 4 beats 1, 2 and 3 draw. Round 2: 4 and 2 draw, 1 beats 3.
    const ChessState state = derived(builder()
                                         .participants(enrolments(4))
                                         .round(games(1, {{4, 1, PlayedResult::WhiteWins}, {2, 3}}))
                                         .round(games(2, {{4, 2}, {1, 3, PlayedResult::WhiteWins}})),
                                     3);
    // Scores before round 3: participant 4 has 1 + 1/2 = 3/2, 1 has 0 + 1 = 1, 2 has 1/2 + 1/2 =
    // 1, and 3 has 1/2 + 0 = 1/2.
    const RoundFacts facts = round_facts(state, 9);
    std::vector<ParticipantId> order;
    std::vector<Points> scores;
    for (const PlayerFacts& player : facts.players) {
        order.push_back(player.participant);
        scores.push_back(player.score);
        // The participant has just been appended, so size() - 1 is its own position. The index
        // must agree with the order of the players.
        EXPECT_EQ(facts.index.at(player.participant), order.size() - 1);
        // Comparing addresses shows that the lookup returns the entry inside the players list and
        // not a copy of it.
        EXPECT_EQ(facts.player(player.participant), &player);
    }
    // 3/2 comes before 1; 1 and 2 share 1 point and keep their pairing numbers' order.
    EXPECT_EQ(order, pids({4, 1, 2, 3}));
    EXPECT_EQ(scores, (std::vector<Points>{pts(3, 2), pts(1), pts(1), pts(1, 2)}));
    EXPECT_EQ(facts.round, rnd(3));
    // Asking for a participant without facts is allowed here and gives null; the test of at()
    // below covers the stricter access.
    EXPECT_EQ(facts.player(pid(5)), nullptr);
}

TEST(RoundFacts, AtGivesAPlayersFactsAndRefusesAnyOtherParticipantAsADefect) {
    const ChessState state = derived(builder().participants(enrolments(2)), 1);
    const RoundFacts facts = round_facts(state, 3);
    for (const PlayerFacts& player : facts.players) EXPECT_EQ(&facts.at(player.participant, "a player of the round"), &player);
    // Where player() answers null, at() treats an absent participant as a programming error and
    // throws. The cast discards the result of a call made just for its exception.
    EXPECT_THROW((void)facts.at(pid(3), "a player of the round"), Defect);
}

TEST(RoundFacts, OnlyEligiblePlayersKeepingTheirRoundNumbers) {
    // Participant 2 enters in round 3: the others' round pairing numbers close the gap.
    const ChessState state = derived(
        builder().participants({enrolment(1, 1), enrolment(2, 2, 3), enrolment(3, 3), enrolment(4, 4)}).round(round(1)), 2);
    // The list {4} takes participant 4 out of the eligible players. Participant 2 has not entered
    // yet, so two players remain, and participant 3 carries the round pairing number 2 instead of
    // its enrolled 3.
    const RoundFacts facts = RoundFacts::derive(state, eligible(state, {4}), swiss_scoring(), 5).value();
    ASSERT_EQ(facts.players.size(), 2u);
    EXPECT_EQ(facts.players[0].participant, pid(1));
    EXPECT_EQ(facts.players[0].tpn, 1u);
    EXPECT_EQ(facts.players[1].participant, pid(3));
    EXPECT_EQ(facts.players[1].tpn, 2u);
}

TEST(RoundFacts, AdjournedGameCountsTheDrawPoints) {
    // With a win worth 3 and a draw worth 1, the adjourned game gives each side 1.
    const ChessState state = derived(builder().participants(enrolments(2)).round(round(1).encounter(board(101, 1, 2).adjourned().value())), 2);
    // The draw value differs from the usual half point, so a score of 1 for both sides can only
    // come from the scoring passed in here.
    const RoundFacts facts = round_facts(state, 5, {pts(3), pts(1), pts(0)});
    ASSERT_EQ(facts.players.size(), 2u);
    EXPECT_EQ(facts.players[0].score, pts(1));
    EXPECT_EQ(facts.players[1].score, pts(1));
    // An adjourned game was played: it gives colours and no bye ineligibility.
    EXPECT_EQ(facts.player(pid(1))->colour.played, (std::vector<ChessColour>{ChessColour::White}));
    EXPECT_FALSE(facts.player(pid(2))->first_bye_ineligibility);
}

// Nine participants over two rounds:
//   round 1: 1 beats 2; 3 and 4 draw; 5 wins by forfeit against 6; 7 requested bye (1/2);
//            8 pairing-allocated bye; 9 absent (0)
//   round 2: 1 and 5 draw; 3 and 2 draw; 4 pairing-allocated bye; 8 wins by forfeit against 6;
//            7 requested bye (1); 9 absent (0)
ChessState two_rounds() {
    // The two rounds give these scores: 8 has 1 + 1 = 2; 1, 4, 5 and 7 have 3/2; 3 has 1/2 + 1/2 =
    // 1; 2 has 0 + 1/2; 6 and 9 have 0. The final argument makes round 3 the one about to be
    // paired.
    const auto absent = ParticipationKind::absence();
    const auto requested = ParticipationKind::requested_bye();
    return derived(builder()
                       .participants(enrolments(9))
                       .round(games(1, {{1, 2, PlayedResult::WhiteWins}, {3, 4}},
                                    {record(7, requested, pts(1, 2)), pairing_bye(8), record(9, absent)})
                                  .encounter(board(110, 5, 6).forfeit(Colour::White, scoring()).value()))
                       .round(games(2, {{1, 5}, {3, 2}}, {pairing_bye(4), record(7, requested, pts(1)), record(9, absent)})
                                  .encounter(board(210, 8, 6).forfeit(Colour::White, scoring()).value())),
                   3);
}

TEST(RoundFacts, FloatsAndByeRecordOfEachRound) {
    using procedures::relaxation::PabIneligibility;
    struct Row {
        std::uint64_t participant;
        Points score;
        std::vector<RoundFloat> floats;
        std::vector<PabIneligibility> ineligibilities;
    };
    // In a Float the flag is true for an upfloat and false for a downfloat, and the participant is
    // the opponent. In an ineligibility the flag is true for points scored without playing and
    // false for an earlier pairing-allocated bye, followed by the round it happened in.
    const Row rows[] = {
        // Played games between equal scores are no floats.
        {1, pts(3, 2), {NoFloat{}, NoFloat{}}, {}},
        // 2 (0 points) met 3 (1/2) in round 2: 2 floated up, 3 down.
        {2, pts(1, 2), {NoFloat{}, Float{pid(3), true}}, {}},
        {3, pts(1), {NoFloat{}, Float{pid(2), false}}, {}},
        {4, pts(3, 2), {NoFloat{}, PairingAllocatedBye{}}, {{false, rnd(2)}}},
        // A forfeit win is a downfloat and, worth a win, bars the bye.
        {5, pts(3, 2), {ScoredWithoutPlaying{}, NoFloat{}}, {{true, rnd(1)}}},
        // A forfeit loss and a zero-point absence are neither.
        {6, pts(0), {NoFloat{}, NoFloat{}}, {}},
        // Half a point without playing floats down but leaves the bye open; a full point bars it.
        {7, pts(3, 2), {ScoredWithoutPlaying{}, ScoredWithoutPlaying{}}, {{true, rnd(2)}}},
        {8, pts(2), {PairingAllocatedBye{}, ScoredWithoutPlaying{}}, {{false, rnd(1)}, {true, rnd(2)}}},
        {9, pts(0), {NoFloat{}, NoFloat{}}, {}},
    };
    const ChessState state = two_rounds();
    const RoundFacts facts = round_facts(state, 9);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.participant);
        const PlayerFacts* player = facts.player(pid(row.participant));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->score, row.score);
        EXPECT_EQ(player->floats.rounds, row.floats);
        // The float history names the round being paired, although its list ends with the round
        // before: two entries for round 3.
        EXPECT_EQ(player->floats.round, rnd(3));
        EXPECT_EQ(player->bye_ineligibilities, row.ineligibilities);
        EXPECT_EQ(player->first_bye_ineligibility,
                  row.ineligibilities.empty() ? std::nullopt : std::optional(row.ineligibilities.front()));
        // Round 3 of 9 is not the last, so even participant 8 with full points is no topscorer.
        EXPECT_FALSE(player->topscorer);
    }
    // Participant 8 leads alone on 2 points. Participants 6 and 9 both have 0, and the larger
    // pairing number puts 9 last.
    EXPECT_EQ(facts.players.front().participant, pid(8));
    EXPECT_EQ(facts.players.back().participant, pid(9));

    // The float history on its own, with another loss value: a forfeit win worth 1 no longer
    // counts as more than a loss of 1.
    auto floats = FloatHistory::of(state, *state.find(pid(5)), pts(1, 2), pts(1));
    ASSERT_TRUE(floats.ok());
    EXPECT_EQ(floats.value().rounds, (std::vector<RoundFloat>{NoFloat{}, NoFloat{}}));
}

// ---- Errors --------------------------------------------------------------------------------

TEST(RoundFacts, RoundBeyondDeclaredFailsBeforeAnyPlayerIsExamined) {
    // Participant 1's game has no result, yet the declared number of rounds is checked first.
    const ChessState state = derived(builder().participants(enrolments(2)).round(round(1).encounter(scheduled(101, 1, 2))), 2);
    // Round 2 exceeds the single declared round. Were the players examined first, the missing
    // result of the game would be reported instead.
    auto facts = RoundFacts::derive(state, eligible(state), swiss_scoring(), 1);
    ASSERT_FALSE(facts.ok());
    EXPECT_EQ(facts.error(), DutchError(common::error::RoundBeyondDeclared{rnd(2), 1}));
}

TEST(RoundFacts, RefusesBrokenHistories) {
    using State = ChessState;
    // Returns a reference into the given state, so a row can damage a history after it was built
    // properly. It relies on participant n standing at position n - 1, and std::get throws if the
    // entry is not a game.
    auto game_of = [](State& state, std::uint64_t participant, std::size_t entry) -> state::history::Game<Colour>& {
        auto& history = state.participants[participant - 1].history;
        return std::get<state::history::Game<Colour>>(history[entry].activity);
    };
    const Points max = pts(kMaxNumerator);
    struct Row {
        const char* name;
        // A function and not a finished state, so that each state is built inside the loop, under
        // the trace that names its row.
        std::function<State()> state;
        std::optional<std::vector<std::uint64_t>> players;  // set: instead of the eligibility's
        DutchError error;
    };
    // The error names the participant at whom the derivation stops. In the first row participant 1
    // has no game, so 2, the first to meet the missing result, is named. In OpponentScoreOverflows
    // participant 1 is being examined, but the sum that fails belongs to its opponent, so 2 is
    // named.
    const Row rows[] = {
        {"GameWithoutResult",
         [] { return derived(builder().participants(enrolments(3)).round(round(1).encounter(scheduled(101, 2, 3))), 2); },
         {}, common::error::ResultMissing{pid(2), rnd(1)}},
        {"UnknownPlayer", [] { return derived(builder().participants(enrolments(2)), 1); }, std::vector<std::uint64_t>{1, 7},
         common::error::UnknownParticipant{pid(7)}},
        // A bye worth the largest points, then an adjourned game counted as a draw.
        {"OwnScoreOverflows",
         [&] {
             return derived(builder()
                                .participants(enrolments(2))
                                .round(round(1).participation(record(1, ParticipationKind::requested_bye(), max)))
                                .round(round(2).encounter(board(201, 1, 2).adjourned().value())),
                            3);
         },
         {}, common::error::ScoreOverflow{pid(1)}},
        // Participant 1 is examined first; its round-3 opponent's score before round 3 fails.
        {"OpponentScoreOverflows",
         [&] {
             return derived(builder()
                                .participants(enrolments(3))
                                .round(round(1).participation(record(2, ParticipationKind::requested_bye(), max)))
                                .round(round(2).encounter(board(201, 2, 3).adjourned().value()))
                                .round(games(3, {{1, 2, PlayedResult::WhiteWins}})),
                            4);
         },
         {}, common::error::ScoreOverflow{pid(2)}},
        {"GameOfThree",
         [&] {
             State state = derived(builder().participants(enrolments(3)).round(games(1, {{1, 2}})), 2);
             game_of(state, 1, 0).opponents.push_back(pid(3));
             return state;
         },
         {}, error::NotATwoPlayerGame{pid(1), rnd(1)}},
        {"OpponentUnknown",
         [&] {
             State state = derived(builder().participants(enrolments(2)).round(games(1, {{1, 2}})), 2);
             game_of(state, 1, 0).opponents = {pid(99)};
             return state;
         },
         {}, common::error::UnknownParticipant{pid(99)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const State state = row.state();
        auto eligibility = eligible(state);
        // Replacing the list lets a row ask for a participant the state does not contain, such as
        // 7.
        if (row.players) eligibility.players = pids(*row.players);
        // Nine declared rounds lie beyond the round of each row, so the check on the number of
        // rounds passes and the history itself is reached.
        auto facts = RoundFacts::derive(state, eligibility, swiss_scoring(), 9);
        ASSERT_FALSE(facts.ok());
        EXPECT_EQ(facts.error(), row.error) << facts.error().message();
    }
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::facts
