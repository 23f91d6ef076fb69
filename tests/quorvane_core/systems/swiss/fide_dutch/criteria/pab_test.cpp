#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab {
namespace {

using namespace quorvane_core::testing_support;
using compatibility::PairCompatibility;
using domain::ids::ParticipantId;
using procedures::relaxation_profile::RelaxationEntry;
using procedures::relaxation_profile::RelaxationProfile;

struct ByeScoreCase {
    const char* name;
    std::vector<PlayerRow> rows;
    std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint32_t>>> met;
    bool relaxed;  // repeated games permitted
    std::optional<PabScore> expected;
};

// Player 1 has 2 points, players 2 and 3 one point each; all may take the bye unless a row says
// otherwise.
std::vector<PlayerRow> two_one_one(std::vector<common::pab::PabIneligibility> byes_of_1 = {}) {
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
    if (c.relaxed)
        profile = RelaxationProfile{RelaxationEntry::unlimited(), RelaxationEntry::forbidden(),
                                    RelaxationEntry::forbidden()};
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

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab
