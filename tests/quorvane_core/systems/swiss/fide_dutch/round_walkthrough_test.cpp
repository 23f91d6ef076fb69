// One realistic round worked through by hand: twenty players after four rounds of a five-round
// tournament (win 1, draw 1/2, loss 0), paired for the last round. Every expected value below was
// worked out from the tables in the comments, not read back from the engine.

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/common/rematch.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/downfloaters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch {
namespace {

using namespace quorvane_core::testing_support;
using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using brackets::scoregroup::ScoreGroups;
using chess::result::PlayedResult;
using procedures::relaxation::PabIneligibility;
using common::rematch::PlayedPairs;
using compatibility::PairCompatibility;
using domain::ids::ParticipantId;
using domain::points::Points;
using evaluation::measure::CriterionMeasure;
using facts::PlayerFacts;
using facts::RoundFacts;
using facts::colour::PreferenceStrength;
using facts::floats::Float;
using facts::floats::NoFloat;
using facts::floats::PairingAllocatedBye;
using facts::floats::RoundFloat;
using facts::floats::ScoredWithoutPlaying;

constexpr PlayedResult W = PlayedResult::WhiteWins;
constexpr PlayedResult B = PlayedResult::BlackWins;
constexpr PlayedResult D = PlayedResult::Draw;

// Players 1 to 20, pairing numbers equal to their identifiers. Boards as white-black result.
//
//   round 1: 1-11 1-0, 12-2 0-1, 3-13 1-0, 14-4 ½, 5-15 1-0, 16-6 0-1, 7-17 0-1, 18-8 0-1,
//            9-19 ½, 20-10 0-1
//   round 2: 6-1 0-1, 2-8 ½, 10-3 0-1, 17-5 1-0, 4-9 1-0, 19-14 ½, 11-7 ½, 15-12 0-1, 13-16 1-0;
//            18 the pairing-allocated bye (1 point), 20 absent (0)
//   round 3: 1-17 ½, 8-3 ½, 4-2 0-1, 5-13 1-0, 14-6 0-1, 12-18 1-0, 19-10 ½, 9-11 1-0, 7-15 1-0,
//            16-20 0-1
//   round 4: 3-1 ½, 2-17 ½, 8-5 1-0, 6-12 ½, 10-4 1-0, 9-7 ½, 13-19 0-1, 18-14 1-0, 11-20 ½;
//            15-16 won by 15 by forfeit
//
// Scores before each round (needed for the floats):
//   before 3: 1, 3, 17: 2; 2, 4, 8: 1½; 5, 6, 10, 12, 13, 14, 18, 19: 1; 7, 9, 11: ½; 15, 16, 20: 0
//   before 4: 1, 2, 3, 17: 2½; 5, 6, 8, 12: 2; 4, 7, 9, 10, 19: 1½; 13, 14, 18, 20: 1; 11: ½;
//             15, 16: 0
// Every game of rounds 1 and 2 is between equal scores. In round 3, 3 (2) met 8 (1½) and 7 (½)
// met 15 (0); in round 4, 19 (1½) met 13 (1) and 20 (1) met 11 (½).
ChessState before_round_five() {
    return derived(
        builder()
            .participants(enrolments(20))
            .round(games(1, {{1, 11, W}, {12, 2, B}, {3, 13, W}, {14, 4, D}, {5, 15, W}, {16, 6, B}, {7, 17, B},
                             {18, 8, B}, {9, 19, D}, {20, 10, B}}))
            .round(games(2,
                         {{6, 1, B}, {2, 8, D}, {10, 3, B}, {17, 5, W}, {4, 9, W}, {19, 14, D}, {11, 7, D}, {15, 12, B},
                          {13, 16, W}},
                         {pairing_bye(18), record(20, domain::participation::ParticipationKind::absence())}))
            .round(games(3, {{1, 17, D}, {8, 3, D}, {4, 2, B}, {5, 13, W}, {14, 6, B}, {12, 18, W}, {19, 10, D},
                             {9, 11, W}, {7, 15, W}, {16, 20, B}}))
            .round(games(4, {{3, 1, D}, {2, 17, D}, {8, 5, W}, {6, 12, D}, {10, 4, W}, {9, 7, D}, {13, 19, B},
                             {18, 14, W}, {11, 20, D}})
                       .encounter(board(410, 15, 16).forfeit(Colour::White, scoring()).value())),
        5);
}

PlayedPairs played_pairs(const ChessState& state, const RoundFacts& facts) {
    auto played = PlayedPairs::among(state, players_of(facts));
    if (!played.ok()) throw std::runtime_error(played.error().message());
    return std::move(played).value();
}

using Pairs = std::vector<std::pair<ParticipantId, ParticipantId>>;

class RoundWalkthrough : public ::testing::Test {
protected:
    const ChessState state = before_round_five();
    // Round 5 of 5 is the last: the topscorers are the players above half of the 4 points
    // possible so far (C.04.3 Art. 1.8), that is above 2.
    const RoundFacts facts = round_facts(state, 5);
    const PairCompatibility compatibility{std::nullopt, facts, played_pairs(state, facts)};
    const ScoreGroups groups = ScoreGroups::of(facts);

    // The top bracket, 1, 2, 3, 8 and 17 on 3 points, has met in 1-17, 1-3, 2-8, 2-17 and 3-8,
    // which leaves the five-cycle 1-2, 2-3, 3-17, 17-8, 8-1: two pairs at most, one player
    // floats. The hand-made candidate pairs 1-2 and 8-17 and floats 3, who floated down in round
    // 3 (against 8) but not in round 4.
    const Pairs candidate = pairs_of({{1, 2}, {8, 17}});
};

struct FactsRow {
    std::uint64_t id;
    Points score;
    bool topscorer;
    std::optional<Colour> preference;
    PreferenceStrength strength;
    std::int64_t difference;
    std::vector<RoundFloat> floats;
};

TEST_F(RoundWalkthrough, RoundFacts) {
    using enum PreferenceStrength;
    const std::optional<Colour> w = Colour::White;
    const std::optional<Colour> b = Colour::Black;
    const RoundFloat n = NoFloat{};
    auto down = [](std::uint64_t opponent) { return RoundFloat(Float{pid(opponent), false}); };
    auto up = [](std::uint64_t opponent) { return RoundFloat(Float{pid(opponent), true}); };
    // Colours of rounds 1 to 4 in the comments ('-': no game). A difference of 0 gives a mild
    // preference for the colour other than the last, unless the last two were equal (absolute);
    // +1/-1 a strong one; beyond that an absolute one.
    const FactsRow rows[] = {
        {1, pts(3), true, w, Mild, 0, {n, n, n, n}},                                  // WBWB
        {2, pts(3), true, b, Mild, 0, {n, n, n, n}},                                  // BWBW
        {3, pts(3), true, b, Mild, 0, {n, n, down(8), n}},                            // WBBW
        {8, pts(3), true, b, Absolute, 0, {n, n, up(3), n}},                          // BBWW
        {17, pts(3), true, w, Absolute, -2, {n, n, n, n}},                            // BWBB
        {6, pts(5, 2), true, b, Mild, 0, {n, n, n, n}},                               // BWBW
        {10, pts(5, 2), true, b, Mild, 0, {n, n, n, n}},                              // BWBW
        {12, pts(5, 2), true, w, Mild, 0, {n, n, n, n}},                              // WBWB
        {19, pts(5, 2), true, w, Mild, 0, {n, n, n, down(13)}},                       // BWWB
        {5, pts(2), false, w, Mild, 0, {n, n, n, n}},                                 // WBWB
        {7, pts(2), false, w, Mild, 0, {n, n, down(15), n}},                          // WBWB
        {9, pts(2), false, b, Absolute, 2, {n, n, n, n}},                             // WBWW
        {18, pts(2), false, b, Strong, 1, {n, PairingAllocatedBye{}, n, n}},          // W-BW
        {4, pts(3, 2), false, w, Mild, 0, {n, n, n, n}},                              // BWWB
        {20, pts(3, 2), false, w, Absolute, -1, {n, n, n, down(11)}},                 // W-BB
        {11, pts(1), false, b, Mild, 0, {n, n, n, up(20)}},                           // BWBW
        {13, pts(1), false, b, Mild, 0, {n, n, n, up(19)}},                           // BWBW
        {14, pts(1), false, w, Mild, 0, {n, n, n, n}},                                // WBWB
        {15, pts(1), false, w, Strong, -1, {n, n, up(7), ScoredWithoutPlaying{}}},    // BWB-
        {16, pts(0), false, b, Strong, 1, {n, n, n, n}},                              // WBW-
    };
    ASSERT_EQ(facts.players.size(), std::size(rows));
    EXPECT_EQ(facts.topscorer_threshold, pts(2));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const FactsRow& row = rows[i];
        SCOPED_TRACE(row.id);
        // The rows are in round order: score descending, then pairing number.
        const PlayerFacts& player = facts.players[i];
        EXPECT_EQ(player.participant, pid(row.id));
        EXPECT_EQ(player.tpn, row.id);
        EXPECT_EQ(player.score, row.score);
        EXPECT_EQ(player.topscorer, row.topscorer);
        EXPECT_EQ(player.colour.preference, row.preference);
        EXPECT_EQ(player.colour.strength, row.strength);
        EXPECT_EQ(player.colour.difference, row.difference);
        EXPECT_EQ(player.floats.rounds, row.floats);
    }

    // 18 had the pairing-allocated bye in round 2; 15 scored a win without playing in round 4.
    // The zero-point absence of 20 and the forfeit loss of 16 bar nothing.
    for (const PlayerFacts& player : facts.players) {
        SCOPED_TRACE(player.participant.value());
        std::vector<PabIneligibility> expected;
        if (player.participant == pid(18)) expected = {{false, rnd(2)}};
        if (player.participant == pid(15)) expected = {{true, rnd(4)}};
        EXPECT_EQ(player.bye_ineligibilities, expected);
    }
}

TEST_F(RoundWalkthrough, PlayedPairsLeaveOutTheForfeit) {
    const PlayedPairs& played = compatibility.played();
    ASSERT_NE(played.rounds(pid(3), pid(1)), nullptr);
    EXPECT_EQ(*played.rounds(pid(3), pid(1)), std::vector{rnd(4)});
    // 15 and 16 never played: the forfeit of round 4 is no game, so they may meet.
    EXPECT_EQ(played.rounds(pid(15), pid(16)), nullptr);
    // 18's bye round and 20's absence are no meetings either.
    EXPECT_EQ(played.rounds(pid(18), pid(20)), nullptr);
}

TEST_F(RoundWalkthrough, ScoreGroupsAndBrackets) {
    ASSERT_EQ(groups.groups.size(), 6u);
    const std::vector<std::pair<Points, std::vector<std::uint64_t>>> expected = {
        {pts(3), {1, 2, 3, 8, 17}}, {pts(5, 2), {6, 10, 12, 19}}, {pts(2), {5, 7, 9, 18}},
        {pts(3, 2), {4, 20}},       {pts(1), {11, 13, 14, 15}},   {pts(0), {16}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(groups.groups[i].score, expected[i].first);
        EXPECT_EQ(groups.groups[i].members, pids(expected[i].second));
    }

    const std::optional<Bracket> first = groups.first_bracket();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (Bracket{{}, pids({1, 2, 3, 8, 17}),
                               pids({6, 10, 12, 19, 5, 7, 9, 18, 4, 20, 11, 13, 14, 15, 16}), pts(3), 1}));

    // The candidate floats 3 into the bracket of 2½.
    auto second = groups.next_bracket(*first, candidate);
    ASSERT_TRUE(second.ok()) << second.error().message();
    ASSERT_TRUE(second.value().has_value());
    EXPECT_EQ(*second.value(), (Bracket{pids({3}), pids({6, 10, 12, 19}),
                                        pids({5, 7, 9, 18, 4, 20, 11, 13, 14, 15, 16}), pts(5, 2), 2}));
}

TEST_F(RoundWalkthrough, BracketParameters) {
    // Top bracket: the five-cycle gives two pairs and one downfloater on 3 points; the other
    // fifteen players can still all be paired (for instance 3-6, 10-12, 19-5, 7-18, 9-20, 4-11,
    // 13-14, 15-16), and twenty players need no bye.
    const Bracket first = *groups.first_bracket();
    auto top = BracketParameters::of(compatibility, first);
    ASSERT_TRUE(top.ok()) << top.error().message();
    ASSERT_TRUE(top.value().has_value());
    const BracketParameters expected_top{std::nullopt, std::nullopt, {}, {}, 0, 2, 0, 5, pts(3)};
    EXPECT_EQ(*top.value(), expected_top);
    EXPECT_EQ(top.value()->downfloater_scores(), std::vector{pts(3)});

    // Second bracket after the candidate: MDP 3 has met 10, so he may play 6, 12 or 19; among the
    // residents 6-12 and 10-19 have met. Two pairs, one of them with 3 (for instance 3-6 and
    // 10-12), leave one resident of 2½ to float.
    const Bracket second = *groups.next_bracket(first, candidate).value();
    auto next = BracketParameters::of(compatibility, second);
    ASSERT_TRUE(next.ok()) << next.error().message();
    ASSERT_TRUE(next.value().has_value());
    const BracketParameters expected_next{std::nullopt, std::nullopt, {pts(3)}, {}, 1, 2, 1, 5, pts(5, 2)};
    EXPECT_EQ(*next.value(), expected_next);
    EXPECT_EQ(next.value()->downfloater_scores(), std::vector{pts(5, 2)});
}

TEST_F(RoundWalkthrough, FloatCriteriaOfTheCandidate) {
    const Bracket first = *groups.first_bracket();
    const criteria::floats::FloatCriteria floats{first, facts};
    auto evaluation = floats.evaluate(candidate);
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    const CriterionMeasure none = criteria::floats::vector({});
    // Only 3 floats down, a resident: not down in round 4 (C14 0), down in round 3 (C16 1). No
    // MDPs, so nothing for C15 and C17 to C21.
    const std::array<CriterionMeasure, criteria::floats::kFloatCriteria> expected = {
        CriterionMeasure::count(0), CriterionMeasure::count(0), CriterionMeasure::count(1), CriterionMeasure::count(0),
        none, none, none, none};
    EXPECT_EQ(evaluation.value().measures, expected);

    // Floating 2 instead (1-8, 3-17) would meet every ideal.
    auto other = floats.evaluate(pairs_of({{1, 8}, {3, 17}}));
    ASSERT_TRUE(other.ok());
    for (std::size_t k = 0; k < criteria::floats::kFloatCriteria; ++k) {
        SCOPED_TRACE(k);
        auto ideal = floats.ideal(k);
        ASSERT_TRUE(ideal.ok());
        EXPECT_EQ(other.value().measures[k], ideal.value());
    }
}

TEST_F(RoundWalkthrough, ColoursOfTheCandidateAndOfAnAlternative) {
    using colour::allocation::ColourAllocation;
    using colour::allocation::ColourRule;
    using colour::allocation::PairColours;
    struct Row {
        std::uint64_t first, second, white, black;
        ColourRule rule;
    };
    const Row rows[] = {
        // The candidate's boards: 1 (WBWB) wants White mildly and 2 (BWBW) Black; 17 (BWBB)
        // must have White and 8 (BBWW) Black. Both pairs grant both preferences.
        {1, 2, 1, 2, ColourRule::BothPreferences},
        {8, 17, 17, 8, ColourRule::BothPreferences},
        // 2 (BWBW) and 3 (WBBW) both want Black mildly. Going back from round 4, their colours
        // first differ in round 2 (2 White, 3 Black), so each gets the other colour from then.
        {2, 3, 3, 2, ColourRule::Alternation},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first << "-" << row.second);
        auto allocation =
            colour::allocation::allocate_colours(*facts.player(pid(row.first)), *facts.player(pid(row.second)));
        ASSERT_TRUE(allocation.ok()) << allocation.error().message();
        EXPECT_EQ(allocation.value(),
                  PairColours(PairColours::Decided{ColourAllocation{pid(row.white), pid(row.black), row.rule}}));
    }
}

TEST_F(RoundWalkthrough, ColourCriteriaOfTheCandidate) {
    // Every player of the candidate gets his preference, nobody passes a difference of 2 or gets
    // a third colour in a row.
    auto evaluation = criteria::colour::evaluate_colours(facts, candidate);
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    EXPECT_EQ(evaluation.value(), criteria::colour::ColourEvaluation{});

    // Pairing 1-8 and 2-3 instead: 3 gets White by alternation against his mild wish for Black
    // (C12 only: a mild preference), and his last two games were Black and White, so no third
    // White in a row.
    auto other = criteria::colour::evaluate_colours(facts, pairs_of({{1, 8}, {2, 3}}));
    ASSERT_TRUE(other.ok()) << other.error().message();
    EXPECT_EQ(other.value(), (criteria::colour::ColourEvaluation{{{{}, {}, pids({3}), {}}}}));
}

TEST_F(RoundWalkthrough, CandidateContextAndLookahead) {
    const Bracket first = *groups.first_bracket();
    const BracketParameters parameters = *BracketParameters::of(compatibility, first).value();
    auto made = criteria::context::BracketContext::make(compatibility, groups, first, parameters);
    ASSERT_TRUE(made.ok()) << made.error().message();
    const criteria::context::BracketContext context = made.value();

    auto judged = context.candidate(candidate);
    ASSERT_TRUE(judged.ok()) << judged.error().message();
    ASSERT_TRUE(judged.value().has_value()) << "the candidate leaves a round that can be completed";
    const criteria::context::CandidateContext& left = *judged.value();
    EXPECT_EQ(left.downfloaters, pids({3}));
    // Sixteen players are left, an even number: no bye, so no lowest PAB score and no assignee.
    EXPECT_EQ(left.left.vertices, pids({3, 6, 10, 12, 19, 5, 7, 9, 18, 4, 20, 11, 13, 14, 15, 16}));
    EXPECT_EQ(left.lowest_pab_score, std::nullopt);
    EXPECT_EQ(left.departures, std::nullopt);
    EXPECT_EQ(criteria::pab::pab_assignee_unplayed_games(left), std::nullopt);

    // C8: 3 joins the 2½ group; its optimum pairs him and one more pair of residents, and one
    // resident of 2½ floats on.
    auto following = criteria::lookahead::following_bracket(left);
    ASSERT_TRUE(following.ok()) << following.error().message();
    ASSERT_TRUE(following.value().has_value());
    EXPECT_EQ(following.value()->bracket, *groups.next_bracket(first, candidate).value());
    EXPECT_EQ(following.value()->parameters.m1, 1u);
    EXPECT_EQ(criteria::lookahead::FollowingBracket::measure(following.value()),
              criteria::lookahead::following_bracket_measure(1, std::vector{pts(5, 2)}));
    // The bound: the top bracket always leaves one player (f = 5 - 2·2), the next group has four
    // (e = 4), so one player of the next group must float (f + e odd), at the group's score.
    EXPECT_EQ(criteria::lookahead::following_bracket_bound(context),
              (criteria::lookahead::LookaheadBound{1, {pts(5, 2)}}));

    // C5 to C9: no bye (0), one downfloater on 3 points, the following bracket above, no bye
    // receiver (0). The bracket's bounds are the same values, so the candidate meets them all;
    // it falls behind the best candidates only on C16.
    auto evaluation = criteria::downfloaters::DownfloaterEvaluation::of(left);
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    const auto bounds = criteria::downfloaters::DownfloaterBounds::of(context);
    const std::vector<Points> three = {pts(3)};
    using evaluation::kind::VectorOrder;
    using evaluation::measure::PointsVector;
    const CriterionMeasure expected[] = {
        CriterionMeasure::points(pts(0)),
        CriterionMeasure::count(1),
        CriterionMeasure::vector(PointsVector::make(VectorOrder::SortedDescending, three)),
        criteria::lookahead::following_bracket_measure(1, std::vector{pts(5, 2)}),
        CriterionMeasure::count(0),
    };
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(evaluation.value().measure(k), expected[k]);
        EXPECT_EQ(bounds.measure(k), expected[k]);
    }
    EXPECT_TRUE(evaluation.value().fulfils_all(bounds));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch
