/*
 * Exercises a comparator that goes through an ordered list of criteria and lets the first
 * differing measure decide. Measures are matched to criteria by position, so both sides must
 * supply one per criterion and agree in kind at each position. The cases cover the direction flag,
 * ties, and the errors returned for wrong counts, mixed kinds and repeated criteria.
 */
#include "quorvane_core/evaluation/comparator.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::evaluation::comparator {
namespace {

using M = CriterionMeasure;
using kind::MeasureKind;

constexpr CriterionId kC5{"c5"};
constexpr CriterionId kC6{"c6"};
constexpr CriterionId kC7{"c7"};

// Gives each criterion the flag false, under which the smaller measure wins. The criteria must be
// distinct, because make refuses repeats and the result is unwrapped here without a check.
LexicographicComparator minimising(std::vector<CriterionId> criteria) {
    std::vector<ComparatorEntry> entries;
    for (CriterionId id : criteria) entries.push_back({id, false});
    return LexicographicComparator::make(std::move(entries)).value();
}

TEST(LexicographicComparator, DirectionDecidesWhichSideIsBetter) {
    std::vector<M> three = {M::count(3)};
    std::vector<M> five = {M::count(5)};
    auto smaller_wins = LexicographicComparator::make({{kC5, false}}).value();
    auto greater_wins = LexicographicComparator::make({{kC5, true}}).value();
    // The second argument of decided tells whether the left side is the better one, so swapping
    // the sides flips it while the criterion stays c5.
    EXPECT_EQ(smaller_wins.compare(three, five).value(), Comparison::decided(kC5, true));
    EXPECT_EQ(greater_wins.compare(three, five).value(), Comparison::decided(kC5, false));
    EXPECT_EQ(smaller_wins.compare(five, three).value(), Comparison::decided(kC5, false));
    EXPECT_EQ(greater_wins.compare(five, three).value(), Comparison::decided(kC5, true));
}

TEST(LexicographicComparator, FirstDifferingCriterionDecidesAfterCheckingAllKinds) {
    auto comparator = minimising({kC5, kC6, kC7});
    std::vector<M> left = {M::count(1), M::count(4), M::boolean(false)};
    std::vector<M> right = {M::count(1), M::count(2), M::boolean(true)};
    // c5 ties at 1, then c6 has 4 on the left against 2 on the right. Smaller wins, so the left
    // side loses at c6 and c7 has no say.
    EXPECT_EQ(comparator.compare(left, right).value(), Comparison::decided(kC6, false));

    // The same sides with a kind mismatch at the third criterion: the decision at c6 does not
    // hide it.
    std::vector<M> mismatched = {M::count(1), M::count(2), M::count(0)};
    auto refused = comparator.compare(left, mismatched);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              EvaluationError(error::MeasureKindMismatch{kC7, MeasureKind::boolean(), MeasureKind::count()}));
}

TEST(LexicographicComparator, EqualSidesAndEmptyComparator) {
    auto comparator = minimising({kC5, kC6});
    std::vector<M> side = {M::boolean(true), M::count(7)};
    EXPECT_TRUE(comparator.compare(side, side).value().is_equal());
    auto empty = LexicographicComparator::make({}).value();
    EXPECT_EQ(empty.compare({}, {}).value(), Comparison::equal());
}

TEST(LexicographicComparator, RefusesWrongMeasureCounts) {
    auto comparator = minimising({kC5, kC6, kC7});
    std::vector<M> two = {M::count(0), M::count(0)};
    std::vector<M> three = {M::count(0), M::count(0), M::count(0)};
    // The error gives the number expected and then the number found, 3 and 2, whichever side is
    // the short one.
    EXPECT_EQ(comparator.compare(two, three).error(), EvaluationError(error::MeasureCountMismatch{3, 2}));
    EXPECT_EQ(comparator.compare(three, two).error(), EvaluationError(error::MeasureCountMismatch{3, 2}));
}

TEST(LexicographicComparator, RefusesARepeatedCriterion) {
    // The third entry asks for the opposite direction, yet it still counts as a repeat: the
    // identifier alone makes a criterion a duplicate.
    auto made = LexicographicComparator::make({{kC5, false}, {kC6, false}, {CriterionId("c5"), true}});
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), EvaluationError(error::DuplicateCriterion{kC5}));
}

}  // namespace
}  // namespace quorvane_core::evaluation::comparator
