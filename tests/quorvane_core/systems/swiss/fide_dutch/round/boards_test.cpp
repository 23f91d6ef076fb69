#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::boards {
namespace {

using namespace testing_support;

// Players and scores: 1 and 2 on 3, 3 on 2, 4 and 5 on 2½; 6 and 7 on 2, 8 on 3; pairing numbers
// equal to the identifiers.
facts::RoundFacts facts_of_eight() {
    return table(5, {row(1, pts(3)), row(2, pts(3)), row(3, pts(2)), row(4, pts(5, 2)), row(5, pts(5, 2)),
                     row(6, pts(2)), row(7, pts(2)), row(8, pts(3))});
}

struct OrderCase {
    const char* name;
    RawPairs pairs;
    RawPairs ordered;
};

const OrderCase kOrders[] = {
    // The higher-ranked players' scores first (3, 3, 2½), then the sums (6 before 5).
    {"HigherScoreThenLargerSum", {{8, 3}, {1, 2}, {4, 5}}, {{1, 2}, {8, 3}, {4, 5}}},
    // Equal higher scores and sums: the higher-ranked player's smaller pairing number first.
    {"SmallerPairingNumberOnTies", {{7, 8}, {6, 1}}, {{6, 1}, {7, 8}}},
    // Each pair keeps its order, whoever is higher-ranked in it.
    {"PairsKeepTheirOrder", {{3, 8}, {5, 4}, {2, 1}}, {{2, 1}, {3, 8}, {5, 4}}},
    {"NoPairs", {}, {}},
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
class BoardOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BoardOrder, SortsByHigherScoreSumAndPairingNumber) {
    const OrderCase& c = GetParam();
    const auto pairs = pairs_of(c.pairs);
    auto ordered = board_order(facts_of_eight(), pairs);
    ASSERT_TRUE(ordered.ok()) << ordered.error().message();
    EXPECT_EQ(ordered.value(), pairs_of(c.ordered));
}
INSTANTIATE_TEST_SUITE_P(Pairs, BoardOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardOrder, RefusesTheFirstPlayerOutsideTheRound) {
    const auto pairs = pairs_of({{1, 2}, {9, 10}, {11, 3}});
    auto ordered = board_order(facts_of_eight(), pairs);
    ASSERT_FALSE(ordered.ok());
    EXPECT_EQ(ordered.error(), DutchError(error::PlayerNotToBePaired{pid(9)}));
}

TEST(BoardOrder, RefusesASumOfScoresThatCannotBeRepresented) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const auto facts = table(5, {row(1, pts(1)), row(2, pts(kMax))});
    const auto pairs = pairs_of({{1, 2}});
    auto ordered = board_order(facts, pairs);
    ASSERT_FALSE(ordered.ok());
    EXPECT_EQ(ordered.error().code(), "SWS_SCORE_OVERFLOW");
    EXPECT_EQ(ordered.error(), DutchError(common::error::ScoreOverflow{pid(2)}));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::round::boards
