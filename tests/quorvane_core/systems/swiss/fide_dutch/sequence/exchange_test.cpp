/*
 * Checks that the exchange generator yields each exchange between two sides once and in rule
 * order. Small cases are compared with lists written out by hand, and larger ones with an oracle
 * that builds the exchanges by brute force and sorts them. all drains a generator into a list, so
 * most tests compare whole sequences. The last test covers next_group, which searches for index
 * groups by size and sum.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/exchange.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::exchange {
namespace {

using testing_support::exchange;

/// Written from_s1 <-> from_s2.
using Moves = std::vector<std::pair<std::vector<Bsn>, std::vector<Bsn>>>;

// Takes the generator by value and drains it, then asks once more, so the tests that use it also
// check that the end is stable.
std::vector<Exchange> all(Exchanges exchanges) {
    std::vector<Exchange> list;
    while (auto next = exchanges.next()) list.push_back(std::move(*next));
    EXPECT_FALSE(exchanges.next()) << "an ended generator stays ended";
    return list;
}

std::vector<Exchange> of(const Moves& moves) {
    std::vector<Exchange> list;
    for (const auto& [from_s1, from_s2] : moves) list.push_back(exchange(from_s1, from_s2));
    return list;
}

/// Every exchange of the two sides, sorted by the rule order of exchanges itself: the oracle
/// the generator must reproduce.
std::vector<Exchange> sorted_by_rule(const std::vector<Bsn>& s1, const std::vector<Bsn>& s2) {
    std::vector<Exchange> list;
    auto subsets = [](const std::vector<Bsn>& side) {
        std::vector<std::vector<Bsn>> result;
        // Each mask selects one subset, bit i standing for side[i]: for {1, 2, 3}, mask 5 gives
        // {1, 3}. Starting at 1 leaves out the empty subset, which would be no exchange.
        for (std::size_t mask = 1; mask < (std::size_t{1} << side.size()); ++mask) {
            std::vector<Bsn> subset;
            for (std::size_t i = 0; i < side.size(); ++i)
                if (mask >> i & 1) subset.push_back(side[i]);
            result.push_back(subset);
        }
        return result;
    };
    // Only groups of equal size can change places. The work grows with 2 to the size of each side,
    // so the sides must stay small: five against five already tries 31 · 31 combinations.
    for (const auto& a : subsets(s1))
        for (const auto& b : subsets(s2))
            if (a.size() == b.size()) list.push_back(exchange(a, b));
    // Sorting uses the comparison of Exchange itself, so the oracle shares that order with the
    // generator but none of its search.
    std::sort(list.begin(), list.end());
    return list;
}

// Smaller exchanges come first, then the smaller difference between the BSN sums, then the higher
// S1 group, then the lower S2 group. {3}-{5} and {2}-{4} both differ by 2, and the one with 3
// leads.
TEST(Exchanges, FollowTheRuleOrderOfThreeAgainstThree) {
    const std::vector<Exchange> expected = of({
        {{3}, {4}}, {{3}, {5}}, {{2}, {4}}, {{3}, {6}}, {{2}, {5}}, {{1}, {4}}, {{2}, {6}}, {{1}, {5}},
        {{1}, {6}}, {{2, 3}, {4, 5}}, {{2, 3}, {4, 6}}, {{1, 3}, {4, 5}}, {{2, 3}, {5, 6}}, {{1, 3}, {4, 6}},
        {{1, 2}, {4, 5}}, {{1, 3}, {5, 6}}, {{1, 2}, {4, 6}}, {{1, 2}, {5, 6}}, {{1, 2, 3}, {4, 5, 6}},
    });
    const std::vector<Exchange> generated = all(Exchanges({1, 2, 3}, {4, 5, 6}));
    // 3 · 3 single exchanges, 3 · 3 of two players and 1 of three make 19. The assertion also
    // protects the indexed reads below.
    ASSERT_EQ(generated.size(), 19u);
    EXPECT_EQ(generated, expected);
    EXPECT_EQ(generated[5], exchange({1}, {4}));          // the 6th
    EXPECT_EQ(generated[9], exchange({2, 3}, {4, 5}));    // the 10th
}

TEST(Exchanges, TwoAgainstFiveRunEveryDifference) {
    const std::vector<Exchange> generated = all(Exchanges({1, 2}, {3, 4, 5, 6, 7}));
    // 2 · 5 single exchanges, then the one pair of S1 against the ten pairs of S2.
    ASSERT_EQ(generated.size(), 10u + 10u);
    EXPECT_EQ(generated.front(), exchange({2}, {3}));    // D 1
    EXPECT_EQ(generated[9], exchange({1}, {7}));         // D 6, the last of size 1
    EXPECT_EQ(generated[10], exchange({1, 2}, {3, 4}));  // D 4, the first of size 2
    EXPECT_EQ(generated.back(), exchange({1, 2}, {6, 7}));
}

TEST(Exchanges, SameDifferenceAndS1GroupTakeTheLowerS2BsnFirst) {
    const std::vector<Exchange> generated = all(Exchanges({1, 2, 3}, {4, 5, 6, 7}));
    const auto at = [&](const Exchange& e) { return std::find(generated.begin(), generated.end(), e); };
    // Both S2 groups sum to 11, so against {1, 2} the difference is 8 each time and only the S2
    // group can break the tie.
    EXPECT_LT(at(exchange({1, 2}, {4, 7})), at(exchange({1, 2}, {5, 6})));
}

TEST(Exchanges, NoneWithAnEmptySide) {
    EXPECT_TRUE(all(Exchanges({}, {1, 2})).empty());
    EXPECT_TRUE(all(Exchanges({1, 2}, {})).empty());
}

// The first input is also unsorted, so the generator has to order its sides as well as drop
// duplicates.
TEST(Exchanges, RepeatsAreIgnored) {
    EXPECT_EQ(all(Exchanges({3, 1, 2, 3}, {6, 4, 5, 4})), all(Exchanges({1, 2, 3}, {4, 5, 6})));
}

struct SidesCase {
    const char* name;
    std::vector<Bsn> s1, s2;
};

// Sides of other shapes, gaps included, where sums tie in many ways.
const SidesCase kSides[] = {
    {"FourAgainstFour", {1, 2, 3, 4}, {5, 6, 7, 8}},
    {"ThreeAgainstSix", {1, 2, 3}, {4, 5, 6, 7, 8, 9}},
    {"FiveAgainstFive", {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}},
    {"WithGaps", {2, 5, 6}, {3, 7, 11, 12}},
    {"OneAgainstOne", {1}, {2}},
};

void PrintTo(const SidesCase& c, std::ostream* out) { *out << c.name; }
class ExchangeOracle : public ::testing::TestWithParam<SidesCase> {};

// Comparing whole lists catches a missing, repeated or misplaced exchange alike. In the sides with
// gaps, S2 holds 3 while S1 holds 5 and 6, so differences below zero occur too.
TEST_P(ExchangeOracle, EveryExchangeOnceInRuleOrder) {
    const SidesCase& c = GetParam();
    EXPECT_EQ(all(Exchanges(c.s1, c.s2)), sorted_by_rule(c.s1, c.s2));
}
INSTANTIATE_TEST_SUITE_P(Sides, ExchangeOracle, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NextGroup, FindsTheFirstGroupWithinTheBoundsAfterThePrevious) {
    const Values side({1, 2, 3, 4, 5});
    // The arguments after the previous group are the group size and the lowest and highest sum
    // allowed. The result holds indices into side, not values, and a null previous starts the
    // search.
    EXPECT_EQ(next_group(side, nullptr, 2, 6, 6), (Group{0, 4}));  // values 1 + 5
    const Group previous{0, 4};
    EXPECT_EQ(next_group(side, &previous, 2, 6, 6), (Group{1, 3}));  // 2 + 4
    const Group last{1, 3};
    EXPECT_EQ(next_group(side, &last, 2, 6, 6), std::nullopt);  // 3 + 3 would repeat an index
    // The largest sum of three values is 3 + 4 + 5 = 12, far below the lower bound.
    EXPECT_EQ(next_group(side, nullptr, 3, 100, 200), std::nullopt);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::exchange
