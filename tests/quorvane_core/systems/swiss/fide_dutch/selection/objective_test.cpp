#include "quorvane_core/systems/swiss/fide_dutch/selection/objective.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/floating_round_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::objective {
namespace {

using namespace testing_support;

// The shapes in criterion order: C5 at 0, C6 at 1, ... C21 at 16.
constexpr std::size_t kC5 = 0, kC6 = 1, kC7 = 2, kC8 = 3, kC9 = 4, kC15 = 10, kC17 = 12, kC18 = 13;

Board board_of(const BracketContext& context) {
    auto built = Board::build(context);
    if (!built.ok()) throw Defect("board refused: " + built.error().message());
    if (!built.value()) throw Defect("no board");
    return *built.value();
}

template <class S>
const S& shape(const Board& board, std::size_t criterion) {
    const auto* found = std::get_if<S>(&board.shapes.at(criterion).which);
    if (found == nullptr) throw Defect("the criterion has another shape");
    return *found;
}

TEST(ObjectiveBoard, EvenStrictRoundHasNoByeAndNoDepartures) {
    // One group of four, the last one: a homogeneous bracket without next group.
    const TableRound round(plain_rows(1, 4));
    const TableBracket bracket(round, 0);
    const Board board = board_of(bracket.context);
    EXPECT_EQ(board.vertex_count(), 4u);
    EXPECT_EQ(std::count(board.vertex_kinds.begin(), board.vertex_kinds.end(), VertexKind::ByeSlot), 0);
    EXPECT_TRUE(board.unmatched_allowed.empty());
    EXPECT_FALSE(board.departure_components);
    ASSERT_EQ(board.shapes.size(), 17u);
    EXPECT_EQ(shape<Shape::Fixed>(board, kC5).measure, CriterionMeasure::points(pts(0)));
    EXPECT_EQ(shape<Shape::Fixed>(board, kC8).measure, criteria::lookahead::following_bracket_measure(0, {}));
    EXPECT_EQ(shape<Shape::Fixed>(board, kC9).measure, CriterionMeasure::count(0));
    // Homogeneous: C7 counts residents only; nobody moved down to float or be met.
    EXPECT_TRUE(shape<Shape::DownfloaterScores>(board, kC7).items.empty());
    for (const std::size_t c : {kC15, kC17}) {
        const Component& component = board.components.at(shape<Shape::Counted>(board, c).component);
        EXPECT_TRUE(component.entries.empty());
        EXPECT_EQ(component.range, 0u);
    }
    for (std::size_t c = kC18; c < 17; ++c) EXPECT_TRUE(shape<Shape::ScoreDifferences>(board, c).items.empty());
    // C6: -2 on every bracket pair, from N = 4.
    const Component& c6 = board.components.at(shape<Shape::Counted>(board, kC6).component);
    EXPECT_EQ(c6.base, 4);
    EXPECT_EQ(c6.range, 4u);
    EXPECT_EQ(c6.entries.size(), 6u);
}

TEST(ObjectiveBoard, OddStrictRoundLeavesTheByeCandidatesUnmatched) {
    // Five on one point; 2 already had a bye and may not receive another. C9 is counted: the
    // bracket's optimum leaves exactly one of its players for the bye.
    const TableRound round({row(1, pts(1)), row(2, pts(1), "", {earlier_bye(1)}), row(3, pts(1), "W-W"),
                            row(4, pts(1)), row(5, pts(1))});
    const TableBracket bracket(round, 0);
    const Board board = board_of(bracket.context);
    EXPECT_EQ(board.vertex_count(), 5u);
    EXPECT_EQ(board.unmatched_allowed.size(), 4u);
    for (const std::size_t v : board.unmatched_allowed) EXPECT_NE(v, board.vertex_of[1]) << "player 2";
    EXPECT_FALSE(board.departure_components);
    const Component& c9 = board.components.at(shape<Shape::Counted>(board, kC9).component);
    EXPECT_EQ(c9.base, 1) << "player 3 missed one round";
    EXPECT_EQ(c9.range, 1u);
}

TEST(ObjectiveBoard, OddRelaxedRoundHasAByeSlot) {
    // Three players; 1 and 2 already had a bye, which the profile lets them have again as a
    // departure from C2.
    const TableRound round({row(1, pts(1), "", {earlier_bye(1)}), row(2, pts(1), "", {earlier_bye(2)}), row(3, pts(1))},
                           {}, byes_permitted());
    const TableBracket bracket(round, 0);
    const Board board = board_of(bracket.context);
    ASSERT_EQ(board.vertex_count(), 4u);
    EXPECT_EQ(board.vertex_kinds[3], VertexKind::ByeSlot);
    EXPECT_TRUE(board.unmatched_allowed.empty());
    std::vector<std::size_t> byes;
    for (std::size_t e = 0; e < board.edges.size(); ++e)
        if (board.edges[e].kind == EdgeKind::Bye) {
            EXPECT_EQ(board.edges[e].v, 3u);
            byes.push_back(e);
        }
    EXPECT_EQ(byes.size(), 3u);
    EXPECT_EQ(board.incident[3], byes);
    ASSERT_TRUE(board.departure_components);
    // The ineligible byes: one on the bye edge of each of 1 and 2; a matching holds one bye.
    const Component& ineligible = board.components.at((*board.departure_components)[2]);
    ASSERT_EQ(ineligible.entries.size(), 2u);
    EXPECT_EQ(ineligible.range, 1u);
    for (const auto& [edge, count] : ineligible.entries) {
        EXPECT_EQ(board.edges[edge].kind, EdgeKind::Bye);
        EXPECT_NE(board.edges[edge].u, board.vertex_of[2]);
        EXPECT_EQ(count, 1);
    }
}

TEST(ObjectiveBoard, EvenBracketHasNoCountedC9) {
    const TableRound round(plain_rows(1, 6));
    const TableBracket bracket(round, 0);
    EXPECT_EQ(shape<Shape::Fixed>(board_of(bracket.context), kC9).measure, CriterionMeasure::count(0));
}

TEST(ObjectiveBoard, MovedDownPlayerWhoFloatedDownGivesHisTwoScoreDifferences) {
    // Player 1 on 3 points moves down into the bracket of 2 points, having floated down in the
    // previous round: paired there he is 1 point above his opponent, floating on 2 points.
    const FloatingRound round({row(1, pts(3)), row(2, pts(2)), row(3, pts(2)), row(4, pts(2)), row(5, pts(1)),
                               row(6, pts(1))},
                              {{1, {level(), level(), down(9)}}});
    const auto bracket = round.groups.bracket(1, pids({1}));
    const auto parameters = *brackets::parameters::BracketParameters::of(round.compatibility, bracket).value();
    const auto context = BracketContext::make(round.compatibility, round.groups, bracket, parameters).value();
    const Board board = board_of(context);
    const auto& c18 = shape<Shape::ScoreDifferences>(board, kC18);
    ASSERT_EQ(c18.items.size(), 2u);
    EXPECT_EQ(c18.items[0].first, pts(2));
    EXPECT_EQ(c18.items[1].first, pts(1));
    const Component& two = board.components.at(c18.items[0].second);
    const Component& one = board.components.at(c18.items[1].second);
    EXPECT_EQ(two.base, 1);
    EXPECT_EQ(one.base, 0);
    const std::size_t mdp = board.vertex_of[0];
    std::size_t internal_at_mdp = 0;
    for (const std::size_t e : board.incident[mdp])
        if (board.edges[e].kind == EdgeKind::Internal) ++internal_at_mdp;
    EXPECT_EQ(internal_at_mdp, 3u);
    ASSERT_EQ(two.entries.size(), internal_at_mdp);
    ASSERT_EQ(one.entries.size(), internal_at_mdp);
    for (const auto& [edge, value] : two.entries) EXPECT_EQ(value, -1);
    for (const auto& [edge, value] : one.entries) EXPECT_EQ(value, 1);
    // A next group follows: C8 is a lookahead, its total over the bracket and the group below.
    const auto& c8 = shape<Shape::Lookahead>(board, kC8);
    EXPECT_EQ(board.components.at(c8.total).range, 6u);
    EXPECT_EQ(c8.default_score, pts(1));
    // Every pair with the next group belongs to the following bracket; the MDP's others are
    // the bracket's own.
    for (const BoardEdge& edge : board.edges) {
        const bool mdp_end = edge.u == mdp || edge.v == mdp;
        const bool lower_end = board.vertex_kinds[edge.u] == VertexKind::NextGroup ||
                               board.vertex_kinds[edge.v] == VertexKind::NextGroup;
        if (lower_end) {
            EXPECT_EQ(edge.kind, EdgeKind::Following);
        } else if (mdp_end) {
            EXPECT_EQ(edge.kind, EdgeKind::Internal);
        }
    }
}

TEST(ObjectiveConstraints, ForcingAnEdgeClosesEveryOtherEdgeAtItsEnds) {
    const TableRound round(plain_rows(1, 4));
    const TableBracket bracket(round, 0);
    const Board board = board_of(bracket.context);
    Constraints constraints = Constraints::of(board);
    constraints.force(board, 0);  // 0-1
    EXPECT_EQ(constraints.settled, (std::vector<std::uint8_t>{1, 1, 0, 0}));
    for (std::size_t e = 0; e < board.edges.size(); ++e) {
        const bool touches = board.edges[e].u <= 1 || board.edges[e].v <= 1;
        EXPECT_EQ(constraints.forbidden[e] != 0, e != 0 && touches) << "edge " << e;
    }
    EXPECT_THROW(constraints.force(board, board.edges.size()), Defect);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::objective
