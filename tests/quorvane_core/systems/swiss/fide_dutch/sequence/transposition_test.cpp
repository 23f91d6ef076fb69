/*
 * Checks the generator that lists the ordered choices of n numbers out of S2, the opponents that
 * S1 meets in turn. The cases fix the lexicographic order on small inputs and the edges with an
 * empty or too small S2, and the last test covers a larger input by count and order.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/transposition.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::systems::swiss::fide_dutch::sequence::transposition {
namespace {

using Lists = std::vector<std::vector<Bsn>>;

Lists all(Transpositions transpositions) {
    Lists lists;
    while (auto next = transpositions.next()) lists.push_back(std::move(*next));
    EXPECT_FALSE(transpositions.next()) << "an ended generator stays ended";
    return lists;
}

struct TranspositionCase {
    const char* name;
    std::vector<Bsn> s2;
    std::size_t n;
    Lists expected;
};

// With n = 0 there is exactly one choice, the empty one, even when S2 is empty. Asking for more
// numbers than S2 holds gives no list at all. Input order and repeats make no difference: 6, 4, 6,
// 5 acts as 4, 5, 6.
const TranspositionCase kTranspositions[] = {
    {"AllOfThree", {4, 5, 6}, 3, {{4, 5, 6}, {4, 6, 5}, {5, 4, 6}, {5, 6, 4}, {6, 4, 5}, {6, 5, 4}}},
    {"TwoOfFour",
     {4, 5, 6, 7},
     2,
     {{4, 5}, {4, 6}, {4, 7}, {5, 4}, {5, 6}, {5, 7}, {6, 4}, {6, 5}, {6, 7}, {7, 4}, {7, 5}, {7, 6}}},
    {"NoneMeetsAnEmptyS1", {4, 5}, 0, {{}}},
    {"EmptyS2EmptyS1", {}, 0, {{}}},
    {"MoreThanS2Holds", {4, 5}, 3, {}},
    {"RepeatsAndDisorderIgnored", {6, 4, 6, 5}, 2, {{4, 5}, {4, 6}, {5, 4}, {5, 6}, {6, 4}, {6, 5}}},
};

void PrintTo(const TranspositionCase& c, std::ostream* out) { *out << c.name; }
class TranspositionOrder : public ::testing::TestWithParam<TranspositionCase> {};

TEST_P(TranspositionOrder, IsLexicographic) {
    const TranspositionCase& c = GetParam();
    EXPECT_EQ(all(Transpositions(c.s2, c.n)), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Edges, TranspositionOrder, ::testing::ValuesIn(kTranspositions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TranspositionOrder, StartsAtTheLowestBsns) {
    // The last place moves first: 6, 7, 8 is followed by 6, 7, 9 while the players 10 and 11 still
    // wait.
    Transpositions transpositions({6, 7, 8, 9, 10, 11}, 3);
    EXPECT_EQ(transpositions.next(), (std::vector<Bsn>{6, 7, 8}));
    EXPECT_EQ(transpositions.next(), (std::vector<Bsn>{6, 7, 9}));
}

TEST(TranspositionOrder, CountsEveryPartialPermutationOnce) {
    // 6·5·4·3 = 360 lists, each greater than the one before.
    const Lists lists = all(Transpositions({1, 2, 3, 4, 5, 6}, 4));
    ASSERT_EQ(lists.size(), 360u);
    // Strict growth rules out repeats, so 360 such lists must be all the partial permutations.
    for (std::size_t i = 1; i < lists.size(); ++i) EXPECT_LT(lists[i - 1], lists[i]);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::transposition
