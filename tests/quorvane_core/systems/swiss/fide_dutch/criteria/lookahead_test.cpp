#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::lookahead {
namespace {

using namespace quorvane_core::testing_support;

std::vector<PlayerRow> rows_of(const std::vector<std::pair<std::uint64_t, Points>>& players) {
    std::vector<PlayerRow> rows;
    for (const auto& [id, score] : players) rows.push_back(row(id, score));
    return rows;
}

/// Every two of the players have met.
Meetings all_met(const std::vector<std::uint64_t>& players) {
    Meetings meetings;
    for (std::size_t i = 0; i < players.size(); ++i)
        for (std::size_t j = i + 1; j < players.size(); ++j) meetings.push_back({{players[i], players[j]}, {1}});
    return meetings;
}

CriterionMeasure measure(std::uint64_t count, const std::vector<Points>& scores) {
    return following_bracket_measure(count, scores);
}

// ---- The bound ---------------------------------------------------------------------------------

struct BoundCase {
    const char* name;
    std::vector<PlayerRow> rows;
    Meetings met;
    std::size_t group;
    std::vector<std::uint64_t> moved_down;
    std::optional<LookaheadBound> bound;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

std::vector<BoundCase> bound_cases() {
    return {
        // Five residents, MaxPairs 2: f = 1 meets e = 4; the odd total makes one float, a resident
        // of the next group on its score.
        {"OneDownfloaterIntoFour",
         rows_of({{1, pts(3)}, {2, pts(3)}, {3, pts(3)}, {4, pts(3)}, {5, pts(3)},
                  {6, pts(2)}, {7, pts(2)}, {8, pts(2)}, {9, pts(2)}}),
         {}, 0, {}, LookaheadBound{1, {pts(2)}}},
        // MDPs on 4 and 7/2 and the resident on 3 have all met: f = 3 against e = 1, so two float
        // on: the lowest of the three downfloater scores, then the next group's.
        {"ThreeDownfloatersIntoOne",
         rows_of({{1, pts(4)}, {2, pts(7, 2)}, {3, pts(3)}, {4, pts(2)}, {5, pts(1)}, {6, pts(1)}}),
         all_met({1, 2, 3}), 2, {1, 2}, LookaheadBound{2, {pts(3), pts(2)}}},
        // f = 0 and e = 3: the odd resident floats.
        {"NoDownfloaterIntoThree",
         rows_of({{1, pts(3)}, {2, pts(3)}, {3, pts(2)}, {4, pts(2)}, {5, pts(2)}}),
         {}, 0, {}, LookaheadBound{1, {pts(2)}}},
        // f = 2 and e = 2: everybody can be paired.
        {"TwoDownfloatersIntoTwo",
         rows_of({{1, pts(3)}, {2, pts(3)}, {3, pts(2)}, {4, pts(2)}}),
         all_met({1, 2}), 0, {}, LookaheadBound{0, {}}},
        {"LastGroupHasNone", rows_of({{1, pts(3)}, {2, pts(3)}, {3, pts(2)}, {4, pts(2)}}), {}, 1, {},
         std::nullopt},
    };
}

class LookaheadBoundOf : public ::testing::TestWithParam<BoundCase> {};

TEST_P(LookaheadBoundOf, IsTheLeastAnyCandidateCanLeave) {
    const BoundCase& c = GetParam();
    const TableRound round(c.rows, c.met);
    const TableBracket bracket(round, c.group, c.moved_down);
    EXPECT_EQ(following_bracket_bound(bracket.context), c.bound);
}
INSTANTIATE_TEST_SUITE_P(Brackets, LookaheadBoundOf, ::testing::ValuesIn(bound_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A candidate's following bracket ------------------------------------------------------------

TEST(FollowingBracket, LastGroupHasNoneAndMeasuresNothing) {
    const TableRound round(rows_of({{1, pts(3)}, {2, pts(3)}, {3, pts(2)}, {4, pts(2)}, {5, pts(2)}}));
    const TableBracket last(round, 1, {});
    auto following = following_bracket(last.candidate({{3, 4}}));
    ASSERT_TRUE(following.ok()) << following.error().message();
    EXPECT_FALSE(following.value());
    EXPECT_EQ(FollowingBracket::measure(following.value()), measure(0, {}));
    EXPECT_EQ(following_bracket_measure(0, {}),
              CriterionMeasure::tuple({CriterionMeasure::count(0),
                                       CriterionMeasure::vector(evaluation::measure::PointsVector::make(
                                           evaluation::kind::VectorOrder::SortedDescending, {}))}));
}

TEST(FollowingBracket, DownfloatersMoveIntoTheNextGroup) {
    // MDPs 1 (4) and 2 (7/2) and resident 3 (3) have all met; 4 is alone on 2, 5 and 6 on 1.
    const TableRound round(rows_of({{1, pts(4)}, {2, pts(7, 2)}, {3, pts(3)}, {4, pts(2)}, {5, pts(1)}, {6, pts(1)}}),
                           all_met({1, 2, 3}));
    const TableBracket bracket(round, 2, {1, 2});

    auto following = following_bracket(bracket.candidate({}));
    ASSERT_TRUE(following.ok()) << following.error().message();
    ASSERT_TRUE(following.value());
    const FollowingBracket& next = *following.value();
    EXPECT_EQ(next.bracket, round.groups.bracket(3, pids({1, 2, 3})));
    // 4 plays the highest MDP; 2 and 3 float on.
    EXPECT_EQ(next.parameters.max_pairs, 1u);
    EXPECT_EQ(FollowingBracket::measure(following.value()), measure(2, {pts(7, 2), pts(3)}));
    // Worse than the bound, which no candidate of this bracket reaches.
    EXPECT_EQ(following_bracket_bound(bracket.context), (LookaheadBound{2, {pts(3), pts(2)}}));
}

TEST(FollowingBracket, MeasureComparesCountThenScoresHighestFirst) {
    using Ordering = std::optional<std::strong_ordering>;
    EXPECT_EQ(CriterionMeasure::cmp_same_kind(measure(1, {pts(5)}), measure(2, {pts(1), pts(1)})),
              Ordering(std::strong_ordering::less));
    // Sorted highest first whatever the order given: (3, 1) against (2, 2).
    EXPECT_EQ(CriterionMeasure::cmp_same_kind(measure(2, {pts(1), pts(3)}), measure(2, {pts(2), pts(2)})),
              Ordering(std::strong_ordering::greater));
    EXPECT_EQ(CriterionMeasure::cmp_same_kind(measure(0, {}), measure(0, {})), Ordering(std::strong_ordering::equal));
}

TEST(FollowingBracket, ErrorsAndBrokenCompletionOfAHandMadeCandidate) {
    const TableRound round(rows_of({{1, pts(3)}, {2, pts(3)}, {3, pts(3)}, {4, pts(3)}, {5, pts(2)}, {6, pts(2)}}),
                           {{{5, 6}, {1}}});
    const TableBracket bracket(round, 0);
    context::CandidateContext candidate = bracket.candidate({{1, 2}});

    candidate.pairs = pairs_of({{1, 5}, {2, 6}});
    auto stranger = following_bracket(candidate);
    ASSERT_FALSE(stranger.ok());
    EXPECT_EQ(stranger.error(), DutchError(error::NotInBracket{pid(5)}));

    // Pairs after which 5 and 6, who have met, are left alone: no context would ever hold them.
    candidate.pairs = pairs_of({{1, 2}, {3, 4}});
    EXPECT_THROW((void)following_bracket(candidate), Defect);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::lookahead
