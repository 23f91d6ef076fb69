/*
 * Checks how ColourHistory::of reads one participant's state into a list with an entry for each
 * recorded round: the colour of a played game, or a none. Each test builds a snapshot, passes it
 * through derived with the round after the last recorded one, and finds the participant in that
 * state before asking for the history.
 */
#include "quorvane_core/systems/swiss/common/colour_history.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::common::colour_history {
namespace {

using namespace testing_support;
using domain::participation::ParticipationKind;
using History = std::vector<std::optional<ChessColour>>;

TEST(ColourHistory, OnlyPlayedGamesGiveAColour) {
    // Participant 1: White (played), a forfeit win, Black (adjourned, which counts as played),
    // a pairing-allocated bye, Black (a double forfeit), nothing recorded.
    const auto state = derived(
        builder()
            .participants(enrolments(4))
            .round(games(1, {{1, 2}, {3, 4}}))
            .round(round(2).encounter(board(201, 1, 3).forfeit(Colour::White, scoring()).value()))
            .round(round(3).encounter(board(301, 2, 1).adjourned().value()))
            .round(round(4).participation(pairing_bye(1)))
            .round(round(5).encounter(board(501, 4, 1).double_forfeit(scoring()).value()))
            .round(round(6)),
        7);
    auto history = ColourHistory::of(*state.find(pid(1)));
    ASSERT_TRUE(history.ok()) << history.error().message();
    EXPECT_EQ(history.value().colours,
              (History{Colour::White, std::nullopt, Colour::Black, std::nullopt, std::nullopt, std::nullopt}));

    // Participant 4 played only round 1; every other entry is a none.
    auto idle = ColourHistory::of(*state.find(pid(4)));
    ASSERT_TRUE(idle.ok());
    // Round 5 is a none too, although 4 was given White there, because a double forfeit does not
    // count as played.
    EXPECT_EQ(idle.value().colours, (History{Colour::Black, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt}));
}

TEST(ColourHistory, NoPlayedGameGivesNonesOnly) {
    // Both rounds exist but record nobody, and the list still gets two entries, so positions stay
    // in step with round numbers.
    const auto state = derived(builder().participants(enrolments(2)).round(round(1)).round(round(2)), 3);
    auto history = ColourHistory::of(*state.find(pid(2)));
    ASSERT_TRUE(history.ok());
    EXPECT_EQ(history.value().colours, (History{std::nullopt, std::nullopt}));
}

// A game that is only scheduled yields neither a colour nor a none. The whole history is refused,
// though round 1 was played, and the error names the participant and the round, here 1 and 2.
TEST(ColourHistory, GameWithoutResultIsRefused) {
    const auto state =
        derived(builder().participants(enrolments(4)).round(games(1, {{1, 2}, {3, 4}})).round(round(2).encounter(scheduled(201, 3, 1))),
                3);
    auto history = ColourHistory::of(*state.find(pid(1)));
    ASSERT_FALSE(history.ok());
    EXPECT_EQ(history.error(), SwissError(error::ResultMissing{pid(1), rnd(2)}));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::colour_history
