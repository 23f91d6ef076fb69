#include "quorvane_core/systems/swiss/common/rematch.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::common::rematch {
namespace {

using namespace quorvane_core::testing_support;
using procedures::relaxation_profile::RelaxationEntry;

// Six players, round 6 to be paired. Players 1 and 2 met in rounds 2 and 5; 3 and 4 only by a
// forfeit (round 1); 5 and 6 have an adjourned game (round 3); 1 met 7, who is not a player
// of the round (round 4).
ChessState six_rounds() {
    ChessRound r1 = round(1).encounter(board(101, 3, 4).forfeit(Colour::White, scoring()).value());
    ChessRound r3 = round(3).encounter(board(301, 5, 6).adjourned().value());
    return derived(builder()
                       .participants(enrolments(7))
                       .round(std::move(r1))
                       .round(games(2, {{1, 2}}))
                       .round(std::move(r3))
                       .round(games(4, {{7, 1}}))
                       .round(games(5, {{2, 1}})),
                   6);
}

TEST(PlayedPairs, AmongCountsGamesPlayedOverTheBoard) {
    ChessState state = six_rounds();
    auto facts = table(6, plain_rows(1, 6));
    auto played = PlayedPairs::among(state, players_of(facts));
    ASSERT_TRUE(played.ok()) << played.error().message();
    // Forfeits are no meeting; an adjourned game is; a game with a non-player is not listed.
    std::map<PlayerPair, std::vector<RoundNumber>> expected = {
        {{pid(1), pid(2)}, {rnd(2), rnd(5)}},
        {{pid(5), pid(6)}, {rnd(3)}},
    };
    EXPECT_EQ(played.value().pairs(), expected);
    EXPECT_TRUE(played.value().met(pid(2), pid(1)));
    EXPECT_FALSE(played.value().met(pid(3), pid(4)));
}

TEST(PlayedPairs, AScheduledGameOfTwoPlayersIsAMissingResult) {
    ChessRound r2 = round(2).encounter(scheduled(201, 4, 2));
    ChessState state = derived(builder().participants(enrolments(4)).round(games(1, {{1, 2}})).round(std::move(r2)), 3);
    auto played = PlayedPairs::among(state, players_of(table(3, plain_rows(1, 4))));
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error(), SwissError(error::ResultMissing{pid(2), rnd(2)}));
    // The same game is no concern when one of the two is not paired in the round.
    auto without_4 = PlayedPairs::among(state, players_of(table(3, plain_rows(1, 3))));
    ASSERT_TRUE(without_4.ok());
    EXPECT_EQ(without_4.value().pairs().size(), 1u);
}

TEST(PlayedPairs, AdmissionOfAPair) {
    PlayedPairs played = met({{{2, 1}, {5, 2, 5}}});
    EXPECT_EQ(*played.rounds(pid(1), pid(2)), (std::vector<RoundNumber>{rnd(2), rnd(5)}));
    const RelaxationProfile repeats{RelaxationEntry::at_most(2), RelaxationEntry::unlimited(),
                                    RelaxationEntry::unlimited()};
    const RelaxationProfile no_repeats{RelaxationEntry::forbidden(), RelaxationEntry::unlimited(),
                                       RelaxationEntry::unlimited()};

    EXPECT_EQ(played.admission(rnd(6), pid(1), pid(3), std::nullopt), Admission(Admission::Admitted{}));
    EXPECT_EQ(played.admission(rnd(6), pid(2), pid(1), std::nullopt),
              Admission(Admission::Rejected{common::admission::AbsoluteCriterion::C1}));
    EXPECT_TRUE(played.admission(rnd(6), pid(2), pid(1), no_repeats).rejected());

    Admission departure = played.admission(rnd(6), pid(2), pid(1), repeats);
    ASSERT_NE(departure.departure(), nullptr);
    EXPECT_EQ(*departure.departure(),
              procedures::relaxation::Departure::with_rule(rnd(6), {pid(1), pid(2)}, {"C.04.1", "2"},
                                               procedures::relaxation::RepeatedGame{{rnd(2), rnd(5)}}, 2));
    EXPECT_EQ(departure.departure()->participants(), pids({1, 2}));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::rematch
