#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab {
namespace {

using namespace quorvane_core::testing_support;
using compatibility::PairCompatibility;
using domain::ids::ParticipantId;
using procedures::relaxation_profile::RelaxationProfile;

struct ByeScoreCase {
    const char* name;
    std::vector<PlayerRow> rows;
    std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint32_t>>> met;
    bool relaxed;  // repeated games permitted
    std::optional<PabScore> expected;
};
void PrintTo(const ByeScoreCase& c, std::ostream* os) { *os << c.name; }

// Player 1 has 2 points, players 2 and 3 one point each; all may take the bye unless a row says
// otherwise.
std::vector<PlayerRow> two_one_one(std::vector<procedures::relaxation::PabIneligibility> byes_of_1 = {}) {
    return {{1, 1, pts(2), "", false, byes_of_1}, {2, 2, pts(1)}, {3, 3, pts(1)}};
}

const ByeScoreCase kCases[] = {
    // 1 met both others: only 2-3 can be paired, so the 2-point player must sit out.
    {"OnlyTheHigherScoreCompletes", two_one_one(), {{{1, 2}, {1}}, {{1, 3}, {2}}}, false, PabScore{pts(2), {0}}},
    // 2 and 3 met: either 1-point player can sit out while 1 plays the other.
    {"LowestScoreWithAllItsCandidates", two_one_one(), {{{2, 3}, {1}}}, false, PabScore{pts(1), {1, 2}}},
    {"NobodyMayTakeTheBye",
     {{1, 1, pts(2), "", false, {earlier_bye(1)}}, {2, 2, pts(1), "", false, {earlier_bye(2)}},
      {3, 3, pts(1), "", false, {scored_unplayed(3)}}},
     {},
     false,
     std::nullopt},
    // Relaxed: leaving out a 1-point player forces a repeated game, a larger departure than
    // leaving out the 2-point player.
    {"RelaxedNeedsTheLeastDeparture", two_one_one(), {{{1, 2}, {1}}, {{1, 3}, {2}}}, true, PabScore{pts(2), {0}}},
    // Even count: nobody sits out, so the lowest admissible score completes when any pairing does.
    {"EvenCount", {{1, 1, pts(2)}, {2, 2, pts(1)}, {3, 3, pts(1)}, {4, 4, pts(0), "", false, {earlier_bye(1)}}},
     {},
     false,
     PabScore{pts(1), {1, 2}}},
    {"OddAndIncompletable", two_one_one(), {{{1, 2}, {1}}, {{1, 3}, {2}}, {{2, 3}, {3}}}, false, std::nullopt},
};

class LowestPabScore : public ::testing::TestWithParam<ByeScoreCase> {};

TEST_P(LowestPabScore, FirstCompletableScore) {
    const ByeScoreCase& c = GetParam();
    auto facts = table(4, c.rows);
    std::optional<RelaxationProfile> profile;
    if (c.relaxed) profile = repeats_permitted();
    PairCompatibility compatibility(profile, facts, met(c.met));
    std::vector<ParticipantId> players;
    std::vector<Points> scores;
    for (const auto& player : facts.players) {
        players.push_back(player.participant);
        scores.push_back(player.score);
    }
    auto graph = compatibility.graph(players);
    ASSERT_TRUE(graph.ok());
    EXPECT_EQ(lowest_pab_score(graph.value(), scores), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Graphs, LowestPabScore, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The bye assignee of a candidate

// Five residents on 2 points, nobody below: 4 has missed two rounds, 5 one.
std::vector<PlayerRow> five_residents() {
    return {{1, 1, pts(2), "WBW"}, {2, 2, pts(2), "BWB"}, {3, 3, pts(2), "WBW"}, {4, 4, pts(2), "--W"},
            {5, 5, pts(2), "W-B"}};
}

TEST(PabAssigneeUnplayedGames, TheOneDownfloaterOfTheByeScore) {
    const TableRound round(five_residents());
    const TableBracket bracket(round, 0);
    EXPECT_EQ(pab_assignee_unplayed_games(bracket.candidate({{1, 2}, {3, 4}})), (PabAssignee{pid(5), 1}));
    EXPECT_EQ(pab_assignee_unplayed_games(bracket.candidate({{1, 2}, {3, 5}})), (PabAssignee{pid(4), 2}));
    EXPECT_EQ(pab_assignee_unplayed_games(bracket.candidate({{1, 5}, {3, 4}})), (PabAssignee{pid(2), 0}));
    // Three downfloaters: who of them gets the bye is not settled here.
    EXPECT_EQ(pab_assignee_unplayed_games(bracket.candidate({{1, 2}})), std::nullopt);
}

TEST(PabAssigneeUnplayedGames, NoneWithoutAnOddRestOrWithEveryonePaired) {
    // Four residents and nobody below: pairing everyone leaves no downfloater and nobody left.
    const TableRound four({{1, 1, pts(2)}, {2, 2, pts(2)}, {3, 3, pts(2)}, {4, 4, pts(2)}});
    const TableBracket even(four, 0);
    EXPECT_EQ(pab_assignee_unplayed_games(even.candidate({{1, 2}, {3, 4}})), std::nullopt);
    // Two downfloaters, an even number of players left: no lowest PAB score.
    EXPECT_EQ(pab_assignee_unplayed_games(even.candidate({{1, 2}})), std::nullopt);
    // One downfloater and one lower player: an even number left.
    const TableRound three_and_one({{1, 1, pts(2)}, {2, 2, pts(2)}, {3, 3, pts(2)}, {4, 4, pts(1)}});
    const TableBracket one_below(three_and_one, 0);
    EXPECT_EQ(pab_assignee_unplayed_games(one_below.candidate({{1, 2}})), std::nullopt);
}

TEST(PabAssigneeUnplayedGames, NoneUnlessExactlyOneDownfloaterAtAByeScore) {
    // Residents 1 to 4 on 2 points and 5 below on 1: an odd number of players is left whatever
    // the candidate, so each context has a lowest PAB score.
    const TableRound free({{1, 1, pts(2), "--"}, {2, 2, pts(2), "-W"}, {3, 3, pts(2), "W-"}, {4, 4, pts(2), "--"},
                           {5, 5, pts(1)}});
    const TableBracket free_below(free, 0);
    const CandidateContext nobody_floats = free_below.candidate({{1, 2}, {3, 4}});
    ASSERT_EQ(nobody_floats.lowest_pab_score, pts(1));
    EXPECT_EQ(pab_assignee_unplayed_games(nobody_floats), std::nullopt);
    // 5 may not take the bye: one of the two downfloaters on 2 points must, but which is open.
    const TableRound barred({{1, 1, pts(2), "--"}, {2, 2, pts(2), "-W"}, {3, 3, pts(2), "W-"}, {4, 4, pts(2), "--"},
                             {5, 5, pts(1), "", false, {earlier_bye(1)}}});
    const TableBracket barred_below(barred, 0);
    const CandidateContext two_float = barred_below.candidate({{1, 2}});
    ASSERT_EQ(two_float.lowest_pab_score, pts(2));
    EXPECT_EQ(pab_assignee_unplayed_games(two_float), std::nullopt);
}

TEST(PabAssigneeUnplayedGames, TheDownfloaterMustBeOfTheLowestScoreAndMayTakeTheBye) {
    // Residents 1 to 3 on 2 points, 3 barred by an earlier bye; 4 and 5 below on 1 point.
    const TableRound round({{1, 1, pts(2)}, {2, 2, pts(2)}, {3, 3, pts(2), "W-B", false, {earlier_bye(2)}},
                            {4, 4, pts(1)}, {5, 5, pts(1)}});
    const TableBracket bracket(round, 0);
    // 3 floats, but a 1-point player gets the bye.
    const CandidateContext three_floats = bracket.candidate({{1, 2}});
    ASSERT_EQ(three_floats.lowest_pab_score, pts(1));
    EXPECT_EQ(pab_assignee_unplayed_games(three_floats), std::nullopt);
    // Even at his own score, a barred player is no bye assignee.
    CandidateContext at_his_score = three_floats;
    at_his_score.lowest_pab_score = pts(2);
    EXPECT_EQ(pab_assignee_unplayed_games(at_his_score), std::nullopt);
    // 2 floats instead, free to take the bye: still not of the lowest score.
    EXPECT_EQ(pab_assignee_unplayed_games(bracket.candidate({{1, 3}})), std::nullopt);
}

TEST(PabAssigneeUnplayedGames, UnderRelaxationTheGraphOfThePlayersLeftAdmits) {
    // Everyone is barred from the bye. The profile admits an ineligible bye; the residents are
    // barred by one round each and the lower players by two, so the least departure gives the
    // bye to a resident.
    const std::vector<PlayerRow> rows = {
        {1, 1, pts(2), "W-B", false, {earlier_bye(2)}},
        {2, 2, pts(2), "B-W", false, {earlier_bye(2)}},
        {3, 3, pts(2), "-WB", false, {earlier_bye(1)}},
        {4, 4, pts(1), "--B", false, {earlier_bye(1), scored_unplayed(2)}},
        {5, 5, pts(1), "--W", false, {earlier_bye(1), scored_unplayed(2)}},
    };
    const TableRound round(rows, {}, byes_permitted());
    const TableBracket relaxed(round, 0);
    const CandidateContext three_floats = relaxed.candidate({{1, 2}});
    ASSERT_EQ(three_floats.lowest_pab_score, pts(2));
    EXPECT_EQ(pab_assignee_unplayed_games(three_floats), (PabAssignee{pid(3), 1}));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab
