#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::colour {
namespace {

using namespace quorvane_core::testing_support;
using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
using Lists = std::array<std::vector<std::uint64_t>, 4>;

ColourEvaluation expected_of(const Lists& lists) {
    ColourEvaluation evaluation;
    for (std::size_t k = 0; k < 4; ++k) evaluation.lists[k] = pids(lists[k]);
    return evaluation;
}

struct PairCase {
    const char* name;
    PlayerRow a;
    PlayerRow b;
    Lists expected;  // C10, C11, C12, C13
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// Player 1 is named first in the pair. The comments give the colours the allocation deals.
const PairCase kPairs[] = {
    // 1 (+2) loses Black to 2's wider absolute difference (+3): White takes him to +3, and
    // makes three Whites in a row; his absolute preference counts for C12 only.
    {"TopscorerPastPlusTwo", {1, 1, pts(5), "WW", true}, {2, 2, pts(4), "WWW"}, {{{1}, {1}, {1}, {}}}},
    // The same colours, the topscorer now the opponent: player 1 is tested all the same.
    {"OpponentOfTopscorer", {1, 1, pts(5), "WW"}, {2, 2, pts(4), "WWW", true}, {{{1}, {1}, {1}, {}}}},
    {"NoTopscorerNoC10OrC11", {1, 1, pts(5), "WW"}, {2, 2, pts(4), "WWW"}, {{{}, {}, {1}, {}}}},
    // 2 (-2) gets Black from 1's wider absolute White (-3): -3 and a third Black.
    {"OpponentPastMinusTwo", {1, 1, pts(5), "BBB", true}, {2, 2, pts(4), "-BB"}, {{{2}, {2}, {2}, {}}}},
    // 1's strong Black loses to 2's absolute Black: W, B, W and White is no run of three.
    {"AlternatingIsNoRun", {1, 1, pts(5), "WBW", true}, {2, 2, pts(4), "WW"}, {{{}, {}, {1}, {1}}}},
    // Rounds without a game do not break a run.
    {"RunAcrossAnUnplayedRound", {1, 1, pts(5), "W-W", true}, {2, 2, pts(4), "WWW"}, {{{1}, {1}, {1}, {}}}},
    // 1's mild White loses to 2's strong White.
    {"MildPreferenceNotGranted", {1, 1, pts(5), "WB"}, {2, 2, pts(4), "BWB"}, {{{}, {}, {1}, {}}}},
    {"BothPreferencesGranted", {1, 1, pts(5), "WW", true}, {2, 2, pts(4), "BB", true}, {}},
    // Neither has played: the pair waits for the initial colour and lists nobody.
    {"WaitingForTheInitialColour", {1, 1, pts(0), "--", true}, {2, 2, pts(0), "", true}, {}},
};

class ColourPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(ColourPairs, ListsTheCriteriaEachPlayerBreaks) {
    const PairCase& c = GetParam();
    const auto facts = table(6, {c.a, c.b});
    auto evaluation = evaluate_colours(facts, pairs_of({{1, 2}}));
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    EXPECT_EQ(evaluation.value(), expected_of(c.expected));
    // The allocation does not depend on the order the pair is named in, so neither do the lists.
    auto reversed = evaluate_colours(facts, pairs_of({{2, 1}}));
    ASSERT_TRUE(reversed.ok()) << reversed.error().message();
    EXPECT_EQ(reversed.value(), evaluation.value());
}
INSTANTIATE_TEST_SUITE_P(Pairs, ColourPairs, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EvaluateColours, NoPairsListNobody) {
    const auto facts = table(3, plain_rows(1, 4));
    auto evaluation = evaluate_colours(facts, {});
    ASSERT_TRUE(evaluation.ok());
    EXPECT_EQ(evaluation.value(), ColourEvaluation{});
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(evaluation.value().measure(k), CriterionMeasure::count(0));
    EXPECT_THROW((void)evaluation.value().measure(4), Defect);
}

TEST(EvaluateColours, ListsFollowTheRoundOrderAndAddUpOverPairs) {
    // In every pair the first player's mild White loses to the second's strong White. Round
    // order of the first players: 3 (score 3), then 5 and 1 on 2 points with TPNs 4 and 6.
    const auto facts = table(4, {{1, 6, pts(2), "WB"}, {2, 1, pts(2), "BWB"}, {3, 2, pts(3), "WB"},
                                 {4, 3, pts(3), "BWB"}, {5, 4, pts(2), "WB"}, {6, 5, pts(2), "BWB"}});
    const Pairs pairs = {{5, 6}, {1, 2}, {3, 4}};
    auto evaluation = evaluate_colours(facts, pairs_of(pairs));
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    EXPECT_EQ(evaluation.value(), expected_of({{{}, {}, {3, 5, 1}, {}}}));

    std::array<std::size_t, 4> sums{};
    for (const auto& pair : pairs) {
        auto single = evaluate_colours(facts, pairs_of({pair}));
        ASSERT_TRUE(single.ok());
        for (std::size_t k = 0; k < 4; ++k) sums[k] += single.value().lists[k].size();
    }
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sums[k], evaluation.value().lists[k].size()) << k;
}

TEST(EvaluateColours, ManyPairsKeepTheRoundOrder) {
    // Twelve pairs, more entries than the short sort handles. In pair k the first player (2k + 1)
    // has a mild White preference that loses to his opponent's strong one; the first players of
    // pairs 2j and 2j + 1 share a score of j, and the later pair's first player has the smaller TPN.
    std::vector<PlayerRow> rows;
    Pairs pairs;
    for (std::uint32_t k = 0; k < 12; ++k) {
        rows.push_back({2 * k + 1, 100 - k, pts(k / 2), "WB"});
        rows.push_back({2 * k + 2, 200 - k, pts(k / 2), "BWB"});
        pairs.emplace_back(2 * k + 1, 2 * k + 2);
    }
    const auto facts = table(4, rows);
    auto evaluation = evaluate_colours(facts, pairs_of(pairs));
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    EXPECT_EQ(evaluation.value(), expected_of({{{}, {}, {23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1}, {}}}));
}

struct FailureCase {
    const char* name;
    Pairs pairs;
    std::string_view code;
    std::vector<arguments::Argument> arguments;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Player 4 outranks player 1; 7 and 8 share TPN 7.
const FailureCase kFailures[] = {
    {"StrangersSmallestFirst", {{1, 98}, {2, 97}}, "DUT_PLAYER_NOT_TO_BE_PAIRED",
     {arguments::Argument::participant("participant", 97)}},
    {"MembershipBeforeRepetition", {{1, 1}, {2, 99}}, "DUT_PLAYER_NOT_TO_BE_PAIRED",
     {arguments::Argument::participant("participant", 99)}},
    {"SamePlayerInTwoPairs", {{2, 3}, {3, 5}}, "DUT_DUPLICATE_PLAYER",
     {arguments::Argument::participant("participant", 3)}},
    {"RepeatedPlayerFirstInRoundOrder", {{1, 2}, {1, 4}, {4, 3}}, "DUT_DUPLICATE_PLAYER",
     {arguments::Argument::participant("participant", 4)}},
    {"PairOfOnePlayer", {{2, 2}}, "DUT_DUPLICATE_PLAYER", {arguments::Argument::participant("participant", 2)}},
    {"AllocationErrorPassesThrough", {{1, 2}, {7, 8}}, "SWS_DUPLICATE_TPN", {arguments::Argument::integer("tpn", 7)}},
};

class ColourFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ColourFailures, EndTheEvaluation) {
    const FailureCase& c = GetParam();
    const auto facts = table(3, {{1, 1, pts(1), "WB"}, {2, 2, pts(1), "BW"}, {3, 3, pts(1), "W"},
                                 {4, 4, pts(2), "B"}, {5, 5, pts(0)}, {7, 7, pts(0)}, {8, 7, pts(0)}});
    auto evaluation = evaluate_colours(facts, pairs_of(c.pairs));
    ASSERT_FALSE(evaluation.ok());
    EXPECT_EQ(evaluation.error().code(), c.code);
    EXPECT_EQ(evaluation.error().arguments(), c.arguments);
}
INSTANTIATE_TEST_SUITE_P(Pairs, ColourFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::colour
