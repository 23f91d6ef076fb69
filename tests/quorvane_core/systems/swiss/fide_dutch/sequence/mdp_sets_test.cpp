/*
 * Checks the enumeration of the MDP sets that can be paired once the scores of the limbo are
 * fixed, and the count of those sets. The generator and the counting function receive the same
 * scores, so the table tests them against each other as well as against the written lists. Two
 * further tests look at the per-score quotas behind the enumeration and at counts too large for
 * the integer type.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/mdp_sets.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::mdp_sets {
namespace {

using candidates::bsn::Bsn;
using testing_support::pts;

using Sets = std::vector<std::vector<Bsn>>;

// The generator is taken by value, so draining it here leaves nothing half-used for the caller.
Sets all(ValidMdpSets sets) {
    Sets list;
    while (auto next = sets.next()) list.push_back(next->bsns());
    EXPECT_FALSE(sets.next()) << "an ended generator stays ended";
    return list;
}

struct SetsCase {
    const char* name;
    std::vector<Points> mdp_scores, limbo_scores;
    Sets expected;
};

// MDP scores are listed in BSN order, starting at 1. In HigherScoreInLimbo one of the two players
// on 3 must stay out, so 1 or 2 is chosen, and both players on 5/2 are in. An expected {{}} means
// one valid set that is empty; {} means that no set is valid.
const SetsCase kSets[] = {
    {"NoMdps", {}, {}, {{}}},
    {"AllInLimbo", {pts(3), pts(5, 2)}, {pts(5, 2), pts(3)}, {{}}},
    {"HigherScoreInLimbo", {pts(3), pts(3), pts(5, 2), pts(5, 2)}, {pts(3)}, {{1, 3, 4}, {2, 3, 4}}},
    {"LowerScoreInLimbo", {pts(3), pts(3), pts(5, 2), pts(5, 2)}, {pts(5, 2)}, {{1, 2, 3}, {1, 2, 4}}},
    {"TwoOfFourOfOneScore",
     {pts(3), pts(3), pts(3), pts(3)},
     {pts(3), pts(3)},
     {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}},
    // Classes interleaved in BSN order: the successor must skip an index of a full class.
    {"InterleavedScores", {pts(3), pts(2), pts(3), pts(2)}, {pts(3), pts(2)}, {{1, 2}, {1, 4}, {2, 3}, {3, 4}}},
    {"LimboScoreNoMdpHas", {pts(3), pts(3)}, {pts(2)}, {}},
    {"MoreLimboScoresThanMdps", {pts(3), pts(2)}, {pts(3), pts(3)}, {}},
};

void PrintTo(const SetsCase& c, std::ostream* out) { *out << c.name; }
class MdpSetOrder : public ::testing::TestWithParam<SetsCase> {};

TEST_P(MdpSetOrder, ListsTheValidSetsLexicographically) {
    const SetsCase& c = GetParam();
    const Sets sets = all(ValidMdpSets(c.mdp_scores, c.limbo_scores));
    EXPECT_EQ(sets, c.expected);
    // The count must equal the number of sets listed, including 1 for the single empty set and 0
    // when the limbo scores cannot be met.
    EXPECT_EQ(valid_mdp_set_count(c.mdp_scores, c.limbo_scores), Count(c.expected.size()));
}
INSTANTIATE_TEST_SUITE_P(Edges, MdpSetOrder, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quotas, CountEachScoreLessItsLimboScores) {
    const auto of = quotas(std::vector{pts(3), pts(5, 2), pts(3), pts(2)}, std::vector{pts(3)});
    ASSERT_TRUE(of);
    // Classes are numbered by first appearance: 3 is class 0, 5/2 is class 1 and 2 is class 2. One
    // of the two players on 3 goes to the limbo, so each class has quota 1.
    EXPECT_EQ(of->classes, (std::vector<std::size_t>{0, 1, 0, 2}));
    EXPECT_EQ(of->quotas, (std::vector<std::uint64_t>{1, 1, 1}));
    // Starting at index 0, the completion takes 0 and 1, passes over 2 because class 0 is already
    // full, and takes 3. Starting at index 2 it fails, since class 1 occurs only at index 1.
    EXPECT_EQ(Quotas::smallest_completion(of->classes, of->quotas, 0), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(Quotas::smallest_completion(of->classes, of->quotas, 2), std::nullopt);
}

TEST(ValidMdpSetCount, MultipliesTheBinomialsOfTheScoresAndOverflowsInsteadOfWrapping) {
    // Two of three MDPs of score 3 and one of two of score 2: 3·2 sets.
    EXPECT_EQ(valid_mdp_set_count(std::vector{pts(3), pts(2), pts(3), pts(3), pts(2)}, std::vector{pts(3), pts(2)}),
              Count(6));
    // C(130, 65) fits in 128 bits; C(132, 66) does not.
    EXPECT_FALSE(valid_mdp_set_count(std::vector(130, pts(3)), std::vector(65, pts(3))).is_overflowed());
    // C(132, 66) is about 3.97 times C(130, 65) and lands just above 2^128, so these two sizes sit
    // on either side of the limit.
    EXPECT_TRUE(valid_mdp_set_count(std::vector(132, pts(3)), std::vector(66, pts(3))).is_overflowed());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::mdp_sets
