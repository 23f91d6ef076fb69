// The round context built from the derived state: counts of players, of players without a
// played game and of players who may still receive the pairing-allocated bye.

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_core::systems::swiss::common::parameters {
namespace {

using namespace testing_support;
using domain::participation::ParticipationKind;
using eligibility::RoundEligibility;

// Expected outcome of a case that succeeds. The three numbers are compared with the context's own
// fields; the two flags are compared with what needs_initial_colour and awards_a_pab compute from
// that context.
struct Counts {
    std::uint64_t players, without_played_game, pab_eligible;
    bool needs_initial_colour, awards_a_pab;
};

// One row of the table. The facts are a function returning a builder, so the snapshot is built
// inside the test, and the alternative held by the expected variant selects which half of the test
// runs.
struct ContextCase {
    const char* name;
    std::function<ChessBuilder()> facts;
    std::uint32_t target;
    std::set<std::uint64_t> absent;
    std::optional<std::vector<std::uint64_t>> players;  // set: these players instead of the eligibility's
    // Points for a win. The other two scoring values are fixed in the test, so this is the
    // threshold a row can move.
    std::int64_t win;
    std::variant<Counts, SwissError> expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the bytes of the struct.
void PrintTo(const ContextCase& c, std::ostream* os) { *os << c.name; }

// Everybody has a requested bye in round 1 and nobody a game. All but the highest number score 1
// point and that last player scores the given amount, so with a win worth 1, passing ½ for nine
// players leaves exactly one below the win.
ChessBuilder byes_of(std::uint64_t players, Points last) {
    ChessRound first = round(1);
    for (std::uint64_t p = 1; p <= players; ++p)
        first = std::move(first).participation(record(p, ParticipationKind::requested_bye(), p == players ? last : pts(1)));
    return builder().participants(enrolments(players)).round(std::move(first));
}

// Neither player has a played game, yet one holds the point of the forfeit. With a win worth 1
// that leaves one player eligible for the bye; with a win worth 2 both stay eligible.
ChessBuilder forfeit_won_by_two() {
    return builder().participants(enrolments(2)).round(round(1).encounter(board(1, 1, 2).forfeit(Colour::Black, scoring()).value()));
}

const std::vector<ContextCase>& context_cases() {
    // In these rows awards_a_pab follows the parity of the player count, even with nobody eligible
    // (nine players, 0 eligible). The initial colour is needed only where nobody has played, there
    // are at least two players and, if their number is odd, somebody can take the bye.
    static const std::vector<ContextCase> cases = {
        {"FirstRoundOfTen", [] { return builder().participants(enrolments(10)); }, 1, {}, {}, 1,
         Counts{10, 10, 10, true, false}},
        {"NineWhoScoredAWinWithoutPlaying", [] { return byes_of(9, pts(1)); }, 2, {}, {}, 1, Counts{9, 9, 0, false, true}},
        {"NineWithOneStillEligible", [] { return byes_of(9, pts(1, 2)); }, 2, {}, {}, 1, Counts{9, 9, 1, true, true}},
        {"SinglePlayer", [] { return builder().participants(enrolments(1)); }, 1, {}, {}, 1, Counts{1, 1, 1, false, true}},
        {"ForfeitWinWorthTheWin", forfeit_won_by_two, 2, {}, {}, 1, Counts{2, 2, 1, true, false}},
        {"ForfeitWinBelowTheWin", forfeit_won_by_two, 2, {}, {}, 2, Counts{2, 2, 2, true, false}},
        {"AdjournedGameCountsAsPlayed",
         [] { return builder().participants(enrolments(2)).round(round(1).encounter(board(1, 1, 2).adjourned().value())); },
         2, {}, {}, 1, Counts{2, 0, 2, false, false}},
        {"ZeroPointPabStillCountsAsABye",
         [] {
             // Player 3 has 0 points, well below the win, so it is the kind of the record and not
             // its score that excludes him: 2 of 3 remain eligible. He is also the one player
             // without a played game.
             return builder().participants(enrolments(3)).round(
                 round(1).encounter(played(1, 1, 2)).participation(record(3, ParticipationKind::pairing_allocated_bye(), pts(0))));
         },
         2, {}, {}, 1, Counts{3, 1, 2, false, true}},
        {"NoPlayers", [] { return builder().participants(enrolments(2)); }, 1, {1, 2}, {}, 1, Counts{0, 0, 0, false, false}},
        {"GameWithoutResult",
         [] {
             // Players 1, 2 and 4 each have a game without a result. Player 1 comes first in the
             // list, so his round 1 is reported, although he is named second in that encounter and
             // has played in round 2.
             return builder().participants(enrolments(4))
                 .round(round(1).encounter(played(1, 3, 4)).encounter(scheduled(2, 2, 1)))
                 .round(round(2).encounter(played(3, 1, 3)).encounter(scheduled(4, 2, 4)));
         },
         3, {}, {}, 1, SwissError(error::ResultMissing{pid(1), rnd(1)})},
        // The first player in list order decides, even before a later unknown one.
        {"ResultMissingBeforeUnknown",
         [] { return builder().participants(enrolments(2)).round(round(1).encounter(scheduled(1, 1, 2))); }, 2, {},
         std::vector<std::uint64_t>{2, 99}, 1, SwissError(error::ResultMissing{pid(2), rnd(1)})},
        {"UnknownBeforeResultMissing",
         [] { return builder().participants(enrolments(2)).round(round(1).encounter(scheduled(1, 1, 2))); }, 2, {},
         std::vector<std::uint64_t>{99, 2}, 1, SwissError(error::UnknownParticipant{pid(99)})},
    };
    return cases;
}

class RoundContext : public ::testing::TestWithParam<ContextCase> {};

// Each row goes from facts to snapshot, to the state derived for the target round, to eligibility
// and then to the context. The earlier stages are asserted, so a refusal expected by a row can
// only come from the context itself.
TEST_P(RoundContext, CountsThePlayersOfTheRound) {
    const ContextCase& c = GetParam();
    auto snapshot = c.facts().build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    auto state = state::derive::derive(snapshot.value(), rnd(c.target));
    ASSERT_TRUE(state.ok()) << state.error().display();
    std::set<domain::ids::ParticipantId> absent;
    for (std::uint64_t p : c.absent) absent.insert(pid(p));
    RoundEligibility players = RoundEligibility::of(state.value(), absent).value();
    if (c.players) {
        // Only the list of players is replaced; the rest of the eligibility still comes from the
        // state. This lets an unknown participant such as 99, and a chosen order, reach the
        // context.
        players.players.clear();
        for (std::uint64_t p : *c.players) players.players.push_back(pid(p));
    }
    auto context = SwissRoundContext::of(state.value(), players, ScoringPoints{pts(c.win), pts(1, 2), pts(0)});

    if (const auto* error = std::get_if<SwissError>(&c.expected)) {
        ASSERT_FALSE(context.ok());
        // The whole error is compared, so the participant and the round it names must match as
        // well as its kind.
        EXPECT_EQ(context.error(), *error) << context.error().message();
        return;
    }
    const Counts& counts = std::get<Counts>(c.expected);
    ASSERT_TRUE(context.ok()) << context.error().message();
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(context.value(), (SwissRoundContext{counts.players, counts.without_played_game, counts.pab_eligible, rnd(c.target)}));
    EXPECT_EQ(needs_initial_colour(context.value()), counts.needs_initial_colour);
    EXPECT_EQ(awards_a_pab(context.value()), counts.awards_a_pab);
}
// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rounds, RoundContext, ::testing::ValuesIn(context_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::parameters
