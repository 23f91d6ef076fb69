/*
 * Checks the facts that standings are computed from, in three stages. Scoring and individual
 * records are refused as they are entered, faults that need a whole round show only when a view is
 * asked for, and the view then gives each participant's round a class. The last test gathers the
 * same facts from a tournament, reading rounds in order and stopping at the first that is
 * unfinished or unpaired. Hand-made facts mostly come from a chained builder in the support
 * header, where participants are entered before their rounds.
 */
#include "quorvane_application/standings/facts.hpp"

#include <gtest/gtest.h>

#include "quorvane_application/standings/standings_support.hpp"

namespace quorvane_application::standings::facts {
namespace {

using testing::FactsBuilder;
using testing::id;
using testing::pts;
using testing::rd;
using types::Nominal;
using types::Realization;

// ---------------------------------------------------------------------------------------------
// The scoring must order the results, since cuts and standard points compare against a draw.

struct ScoringCase {
    const char* name;
    // Given in the order win, draw, loss.
    ScoringPoints scoring;
    bool accepted;
};

// Runs the one test below once per scoring.
class StandingsFactsScoring : public ::testing::TestWithParam<ScoringCase> {};

TEST_P(StandingsFactsScoring, AcceptsOnlyWinAboveDrawAboveLossAtLeastZero) {
    const ScoringCase& c = GetParam();
    auto facts = StandingsFacts::make(std::nullopt, c.scoring);
    // Fatal on a mismatch, because the error may only be read below when the scoring was refused.
    ASSERT_EQ(facts.ok(), c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(facts.error().message(),
                  "APP_INVALID_STANDINGS_FACTS: the scoring must satisfy win > draw > loss >= 0");
    }
}

// Each refused row breaks one link of the chain and keeps the others: 1, 1, 0 has no gap between
// win and draw, 1, 1/2, -1/2 falls below zero, and 1, 1/2, 1/2 has no gap between draw and loss.
// The second argument of pts is a denominator, so pts(1, 2) is one half.
INSTANTIATE_TEST_SUITE_P(
    Scorings, StandingsFactsScoring,
    ::testing::Values(ScoringCase{"Standard", {pts(1), pts(1, 2), pts(0)}, true},
                      ScoringCase{"ThreeOneZero", {pts(3), pts(1), pts(0)}, true},
                      ScoringCase{"DrawEqualsWin", {pts(1), pts(1), pts(0)}, false},
                      ScoringCase{"NegativeLoss", {pts(1), pts(1, 2), pts(-1, 2)}, false},
                      ScoringCase{"LossEqualsDraw", {pts(1), pts(1, 2), pts(1, 2)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Recording refuses what cannot be a Swiss round, naming the participant and round.

TEST(StandingsFactsRecording, RefusesDuplicatesUnknownsAndSelfPairing) {
    StandingsFacts facts = StandingsFacts::make(std::nullopt, testing::standard_scoring()).value();
    ASSERT_TRUE(facts.player(id(1), types::Tpn::make(1).value(), 2000).ok());
    ASSERT_TRUE(facts.player(id(2), types::Tpn::make(2).value(), std::nullopt).ok());
    ASSERT_TRUE(facts.player(id(3), types::Tpn::make(3).value(), std::nullopt).ok());

    // Gives a plain word for success, so a record accepted by mistake shows up as a readable
    // difference and no error is read that is not there.
    auto message = [](const Result<void, ApplicationError>& result) {
        return result.ok() ? std::string("accepted") : result.error().message();
    };
    const std::string prefix = "APP_INVALID_STANDINGS_FACTS: ";
    // Number 9 is still free, so only the repeated identifier can be the cause.
    EXPECT_EQ(message(facts.player(id(1), types::Tpn::make(9).value(), std::nullopt)),
              prefix + "a participant is given twice (player 1)");
    // The participant met second is named.
    EXPECT_EQ(message(facts.player(id(4), types::Tpn::make(2).value(), std::nullopt)),
              prefix + "two participants have the same pairing number (player 4)");
    // The participant and the round are known and round 1 is still empty, which leaves the pairing
    // with oneself as the only fault.
    EXPECT_EQ(message(facts.game(rd(1), id(2), id(2), testing::played_win(), testing::played_loss())),
              prefix + "a participant is paired with themselves (player 2) (round 1)");
    EXPECT_EQ(message(facts.game(rd(1), id(7), id(2), testing::played_win(), testing::played_loss())),
              prefix + "a record names an unknown participant (player 7) (round 1)");
    // Identifier 8 is on the second side this time: both sides are looked up, not just the first.
    EXPECT_EQ(message(facts.game(rd(1), id(1), id(8), testing::played_win(), testing::played_loss())),
              prefix + "a record names an unknown participant (player 8) (round 1)");

    ASSERT_TRUE(facts.game(rd(1), id(1), id(2), testing::played_win(), testing::played_loss()).ok());
    // Participant 3 has no record yet, so it is the second side that clashes, and participant 2 is
    // the one named.
    EXPECT_EQ(message(facts.game(rd(1), id(3), id(2), testing::played_win(), testing::played_loss())),
              prefix + "a participant has two records in one round (player 2) (round 1)");
    // Games are recorded first: a participation of a participant with a game is the duplicate.
    EXPECT_EQ(message(facts.participation(rd(1), id(1), ParticipationKind::absence(), pts(0))),
              prefix + "a participant has two records in one round (player 1) (round 1)");
    EXPECT_EQ(message(facts.participation(rd(1), id(5), ParticipationKind::absence(), pts(0))),
              prefix + "a record names an unknown participant (player 5) (round 1)");
    // Succeeds only because the refused game of 3 against 2 left nothing behind for participant 3:
    // a refused record must not be half entered.
    EXPECT_TRUE(facts.participation(rd(1), id(3), ParticipationKind::pairing_allocated_bye(), pts(1)).ok());
    // The refused second entry of participant 1 came without a rating, and the first entry's 2000
    // must survive it.
    EXPECT_EQ(facts.players().at(id(1)).rating, 2000u);
}

// ---------------------------------------------------------------------------------------------
// The view: every participant's rounds classified the way the tie-breaks read them.

TEST(StandingsFactsView, RefusesEmptyFactsMissingRecordsAndDoubleForfeitWins) {
    // No participant has been entered, so even the first round cannot be viewed.
    const StandingsFacts empty = StandingsFacts::make(std::nullopt, testing::standard_scoring()).value();
    EXPECT_EQ(empty.view(rd(1)).error().message(),
              "APP_INVALID_STANDINGS_FACTS: there is no participant or no round");

    // Round 1 complete; in round 2 participants 3 and 2 have no record: round order first, then
    // the lower identifier.
    FactsBuilder builder;
    builder.players(3).game(1, 1, 2, "1-0").pab(1, 3).off(2, 1, pts(0), false);
    EXPECT_EQ(builder.facts().view(rd(2)).error().message(),
              "APP_INVALID_STANDINGS_FACTS: a participant has no record in a round (player 2) (round 2)");
    // The gaps in round 2 do not matter here: a view looks only at rounds up to the one asked for.
    EXPECT_TRUE(builder.facts().view(rd(1)).ok());

    FactsBuilder both_won;
    // The error comes from the view. It names participant 1 although participant 2 is listed first
    // in the game.
    both_won.players(2).game(1, 2, 1, testing::forfeit_win(), testing::forfeit_win());
    EXPECT_EQ(both_won.facts().view(rd(1)).error().message(),
              "APP_INVALID_STANDINGS_FACTS: both sides of a game won it by forfeit (player 1) (round 1)");
}

TEST(StandingsFactsView, ClassifiesEveryRound) {
    FactsBuilder builder;
    // Nobody may be left out: each round holds one record for each of the seven participants, by a
    // game, a bye or a round off, or the view would be refused. The games written out as two
    // outcomes need sides that disagree, which the short result texts used elsewhere here do not
    // show.
    builder.players(7)
        .game(1, 1, 2, "1-0")
        .game(1, 3, 4, "+-")
        .game(1, 5, 6,
              Outcome{{Nominal::Win{}}, pts(1), {Realization::Played{}}},
              Outcome{{Nominal::Loss{}}, pts(0), {Realization::Unplayed{}}})
        .pab(1, 7)
        .game(2, 2, 1, "=")
        .off(2, 3, pts(1, 2))
        .off(2, 4, pts(1))
        .off(2, 5, pts(0), false)
        .game(2, 6, 7,
              Outcome{{Nominal::Loss{}}, pts(0), {Realization::Withdrew{}}},
              Outcome{{Nominal::Win{}}, pts(1), {Realization::Other{"trf:short_game", true}}});
    const View view = builder.view(2);
    // Fatal, since the lookups below reach into round 2.
    ASSERT_EQ(view.round, 2u);

    struct Expected {
        std::uint64_t player;
        std::uint32_t round;
        EntryClass entry_class;
        Points points;
        // Follows the result of a game, not the points: the bye of participant 7 and the full
        // point off of participant 4 are worth 1 and still are no wins, while the unplayed game of
        // participant 5 is one.
        bool won;
    };
    // A round off is split by its points against a draw, here 1/2: 0 and 1/2 fall in the lower
    // class, so the limit itself belongs there, and 1 falls in the upper one. Participant 2 in
    // round 2 has no row; that game is covered by the colour check below.
    const Expected expected[] = {
        {1, 1, EntryClass::Played, pts(1), true},
        {2, 1, EntryClass::Played, pts(0), false},
        {3, 1, EntryClass::ForfeitWin, pts(1), true},
        {4, 1, EntryClass::ForfeitLoss, pts(0), false},
        // Played on one side only: unplayed for both.
        {5, 1, EntryClass::GameNotPlayed, pts(1), true},
        {6, 1, EntryClass::GameNotPlayed, pts(0), false},
        {7, 1, EntryClass::PairingAllocatedBye, pts(1), false},
        {1, 2, EntryClass::Played, pts(1, 2), false},
        {3, 2, EntryClass::OffRoundUpToDraw, pts(1, 2), false},
        {4, 2, EntryClass::OffRoundAboveDraw, pts(1), false},
        {5, 2, EntryClass::OffRoundUpToDraw, pts(0), false},
        {6, 2, EntryClass::ForfeitLoss, pts(0), false},
        // Another code marked as played counts as played when the other side played too; a
        // withdrawal is not playing.
        {7, 2, EntryClass::GameNotPlayed, pts(1), true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(::testing::Message() << "player " << e.player << " round " << e.round);
        const ViewEntry& entry = view.entry(id(e.player), e.round);
        EXPECT_EQ(entry.entry_class, e.entry_class);
        EXPECT_EQ(entry.points, e.points);
        EXPECT_EQ(entry.won, e.won);
    }
    // The first participant named in a game has White: round 2 was entered as 2 against 1.
    EXPECT_EQ(view.entry(id(2), 2).colour, ChessColour::White);
    EXPECT_EQ(view.entry(id(1), 2).colour, ChessColour::Black);
    EXPECT_EQ(view.entry(id(1), 2).opponent, id(2));
    // A round off leaves the opponent empty, so code reading the entry must test for it first.
    EXPECT_FALSE(view.entry(id(3), 2).opponent.has_value());
}

// ---------------------------------------------------------------------------------------------
// Gathering the facts of a tournament.

TEST(StandingsFactsOfTournament, ReadsRoundsUpToTheOneAsked) {
    using testing::Board;
    using testing::Off;
    // Participant 2 is unrated. The empty result in round 2 stands for a game that has been paired
    // but not finished.
    const tournament::Tournament tournament =
        testing::tournament_with({2100, std::nullopt, 1900}, {{{{1, 2, "1-0"}}, {{3, 'P'}}}, {{{3, 1, ""}}, {{2, 'H'}}}}, 5);

    auto after_one = standings_facts(tournament, rd(1));
    ASSERT_TRUE(after_one.ok()) << after_one.error().message();
    EXPECT_EQ(after_one.value().players().at(id(1)).rating, 2100u);
    EXPECT_FALSE(after_one.value().players().at(id(2)).rating.has_value());
    // One record for each participant of round 1, two from the game and one from the round off.
    // The pairings of round 2 are already in the tournament and must not be counted.
    EXPECT_EQ(after_one.value().records().size(), 3u);

    // Round 2 has a game without a result, round 3 is not paired: no standings after them, and
    // never a value read from a round that does not exist.
    EXPECT_EQ(standings_facts(tournament, rd(2)).error().message(),
              "APP_ROUND_NOT_COMPLETE: round 2 has a game without a result; there are no standings after it yet");
    // Round 3 is not paired, but the unfinished round 2 comes first and decides the error.
    EXPECT_EQ(standings_facts(tournament, rd(3)).error().code(), "APP_ROUND_NOT_COMPLETE");
    // With round 1 complete nothing earlier gets in the way, so the missing round itself is
    // reported.
    const tournament::Tournament one_round = testing::tournament_with({2100, 2000}, {{{{1, 2, "="}}}}, 5);
    EXPECT_EQ(standings_facts(one_round, rd(2)).error().message(),
              "APP_ROUND_NOT_PAIRED: round 2 has not been paired yet");
}

}  // namespace
}  // namespace quorvane_application::standings::facts
