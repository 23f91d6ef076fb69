/*
 * Checks the five downfloater criteria, C5 to C9, which measure(k) and fulfils(k) index from 0 to
 * 4. The first tests build a table round, take one score group as a bracket and evaluate a
 * candidate's pairs, reading the measures of what stays unpaired. The next derive the bracket's
 * bounds from its context, with no candidate involved. The last skip the tables and fill in values
 * and bounds by hand, so that the comparison between the two is tested alone.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/downfloaters.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::downfloaters {
namespace {

using namespace quorvane_core::testing_support;
using procedures::relaxation_profile::RelaxationProfile;

// Builds the expected C7 measure. Callers pass the scores already highest first, so the
// expectation itself never leans on any sorting.
CriterionMeasure vector(const std::vector<Points>& scores) {
    return CriterionMeasure::vector(
        evaluation::measure::PointsVector::make(evaluation::kind::VectorOrder::SortedDescending, scores));
}

// Unwraps the evaluation for tests that expect one. A refusal becomes a thrown Defect, which fails
// the test with the error's message instead of reading a value that is not there. Tests that want
// the error must call DownfloaterEvaluation::of themselves.
DownfloaterEvaluation evaluate(const TableBracket& bracket, const RawPairs& pairs) {
    auto evaluation = DownfloaterEvaluation::of(bracket.candidate(pairs));
    if (!evaluation.ok()) throw Defect("evaluation refused: " + evaluation.error().message());
    return std::move(evaluation).value();
}

// ---- Values of a candidate ----------------------------------------------------------------------

TEST(DownfloaterEvaluation, CandidatePairingEveryoneLeavesNothing) {
    // Players 5 and 6 below form an even following bracket.
    const TableRound round({row(1, pts(2)), row(2, pts(2)), row(3, pts(2)), row(4, pts(2)), row(5, pts(1), "--"),
                            row(6, pts(1))});
    // Index 0 is the highest score group, here players 1 to 4 on 2 points.
    const TableBracket bracket(round, 0);
    const DownfloaterEvaluation evaluation = evaluate(bracket, {{1, 2}, {3, 4}});
    // With six players nobody needs a bye, and a missing bye score is measured as zero points.
    EXPECT_EQ(evaluation.measure(0), CriterionMeasure::points(pts(0)));
    EXPECT_EQ(evaluation.measure(1), CriterionMeasure::count(0));
    EXPECT_EQ(evaluation.measure(2), vector({}));
    // Players 5 and 6 can play each other, so nobody floats out of the next group either.
    EXPECT_EQ(evaluation.measure(3), lookahead::following_bracket_measure(0, {}));
    EXPECT_EQ(evaluation.measure(4), CriterionMeasure::count(0));
    EXPECT_TRUE(evaluation.fulfils_all(DownfloaterBounds::of(bracket.context)));
}

TEST(DownfloaterEvaluation, ScoresHighestFirstWhateverTheBracketOrder) {
    // MDPs moved down as 1 (2), 2 (3/2), 3 (2); residents 4 and 5 on 1; 6 on 0 below.
    const TableRound round({row(1, pts(2)), row(2, pts(3, 2)), row(3, pts(2)), row(4, pts(1)), row(5, pts(1)),
                            row(6, pts(0))});
    // Groups are indexed by descending score: 2, 3/2, 1, 0. Index 2 is therefore the group on 1
    // point, and the players of both groups above it are moved down into it.
    const TableBracket bracket(round, 2, {1, 2, 3});
    const context::CandidateContext candidate = bracket.candidate({{4, 5}});
    EXPECT_EQ(downfloater_scores(candidate), (std::vector<Points>{pts(2), pts(2), pts(3, 2)}));
    const DownfloaterEvaluation evaluation = evaluate(bracket, {{4, 5}});
    // The players stay in bracket order, with scores 2, 3/2, 2, while the score list is sorted
    // separately to 2, 2, 3/2. The two lists must not be matched up by index.
    EXPECT_EQ(evaluation.downfloaters, pids({1, 2, 3}));
    EXPECT_EQ(evaluation.measure(2), vector({pts(2), pts(2), pts(3, 2)}));
    // The following bracket: the three MDPs with player 6.
    ASSERT_TRUE(evaluation.following);
    EXPECT_EQ(evaluation.following->bracket.moved_down, pids({1, 2, 3}));
    // The expected measure is built from the evaluation's own following bracket, so this only
    // checks that criterion 3 is derived from it. The line above is what checks its content.
    EXPECT_EQ(evaluation.measure(3), FollowingBracket::measure(evaluation.following));
}

struct PabCase {
    const char* name;
    std::vector<PlayerRow> rows;
    std::optional<RelaxationProfile> profile;
    RawPairs pairs;
    // The lowest score at which the bye can still be given once the pairs are fixed. It can be
    // known while the receiver, and so the field below, is not.
    std::optional<Points> lowest_pab_score;
    std::optional<std::uint64_t> unplayed;  // the C9 value when determined
};
// GoogleTest finds this overload through the type's namespace and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const PabCase& c, std::ostream* os) { *os << c.name; }

// Each '-' in a history is a round not played, so "-W-" counts 2. In the first case pairs 1-2 and
// 3-4 leave only player 5, who takes the bye on 2 points with C9 value 2. With 1-2 alone several
// players on 2 are left, so the bye score is still 2 but no receiver is determined.
std::vector<PabCase> pab_cases() {
    const std::vector<PlayerRow> five = {row(1, pts(2)), row(2, pts(2)), row(3, pts(2)), row(4, pts(2)),
                                         row(5, pts(2), "-W-")};
    std::vector<PlayerRow> five_barred = five;
    five_barred[4].byes = {earlier_bye(2)};
    // After 1-2, player 3 meets 4 or 5 and the other one gets the bye on 1 point. Player 3 has two
    // unplayed rounds, so counting him by mistake would show up as 2 instead of no value.
    const std::vector<PlayerRow> three_and_two = {row(1, pts(2)), row(2, pts(2)), row(3, pts(2), "--"),
                                                  row(4, pts(1)), row(5, pts(1))};
    return {
        {"OneDownfloaterTakesTheBye", five, std::nullopt, {{1, 2}, {3, 4}}, pts(2), 2},
        {"TwoDownfloatersNoReceiver", five, std::nullopt, {{1, 2}}, pts(2), std::nullopt},
        // The bye goes lower: 3 floats but does not receive it.
        {"ByeBelowTheDownfloater", three_and_two, std::nullopt, {{1, 2}}, pts(1), std::nullopt},
        // Barred, but the profile admits his bye, and the whole round needs it.
        {"RelaxedReceiverAdmittedForTheBye",
         {row(1, pts(2), "", {earlier_bye(1)}), row(2, pts(2), "", {earlier_bye(1)}),
          row(3, pts(2), "-", {earlier_bye(1)})},
         byes_permitted(), {{1, 2}}, pts(2), 1},
    };
}

class DownfloaterPab : public ::testing::TestWithParam<PabCase> {};

TEST_P(DownfloaterPab, C5AndC9OfTheCandidate) {
    const PabCase& c = GetParam();
    const TableRound round(c.rows, {}, c.profile);
    const TableBracket bracket(round, 0);
    const DownfloaterEvaluation evaluation = evaluate(bracket, c.pairs);
    EXPECT_EQ(evaluation.lowest_pab_score, c.lowest_pab_score);
    EXPECT_EQ(evaluation.pab_unplayed_rounds, c.unplayed);
    // An undetermined value is measured as zero, the least possible, so it can never exceed a
    // bound.
    EXPECT_EQ(evaluation.measure(0), CriterionMeasure::points(c.lowest_pab_score.value_or(pts(0))));
    EXPECT_EQ(evaluation.measure(4), CriterionMeasure::count(c.unplayed.value_or(0)));
}
// The lambda turns each case name into the test's suffix, so names must be unique within the table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Candidates, DownfloaterPab, ::testing::ValuesIn(pab_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DownfloaterEvaluation, LookaheadErrorsPassThrough) {
    const TableRound round({row(1, pts(2)), row(2, pts(2)), row(3, pts(1)), row(4, pts(1))});
    const TableBracket bracket(round, 0);
    context::CandidateContext candidate = bracket.candidate({{1, 2}});
    // The pairs are swapped after the context was built from a legal pairing, which lets player 3
    // of the lower group reach the evaluation. The error must come back as a value naming him,
    // which is why the evaluate helper is not used here.
    candidate.pairs = pairs_of({{1, 3}});
    auto evaluation = DownfloaterEvaluation::of(candidate);
    ASSERT_FALSE(evaluation.ok());
    EXPECT_EQ(evaluation.error(), DutchError(error::NotInBracket{pid(3)}));
}

// ---- Bounds of a bracket ------------------------------------------------------------------------

TEST(DownfloaterBounds, SevenPlayersLeaveOne) {
    std::vector<PlayerRow> rows;
    for (std::uint64_t id = 1; id <= 7; ++id) rows.push_back(row(id, pts(2)));
    rows.push_back(row(8, pts(1)));
    const TableRound round(rows);
    const TableBracket bracket(round, 0);
    // Seven players make at most three pairs, so the least number of downfloaters is 7 - 2 * 3 =
    // 1. The checks below rest on this, hence the assertion.
    ASSERT_EQ(bracket.parameters.max_pairs, 3u);
    const DownfloaterBounds bounds = DownfloaterBounds::of(bracket.context);
    EXPECT_EQ(bounds.measure(1), CriterionMeasure::count(1));

    // Two pairs leave 5, 6 and 7, and three downfloaters exceed the bound of one.
    const DownfloaterEvaluation three = evaluate(bracket, {{1, 2}, {3, 4}});
    EXPECT_FALSE(three.fulfils(1, bounds));
    const DownfloaterEvaluation one = evaluate(bracket, {{1, 2}, {3, 4}, {5, 6}});
    EXPECT_TRUE(one.fulfils(1, bounds));
    EXPECT_TRUE(one.fulfils_all(bounds));
    EXPECT_FALSE(three.fulfils_all(bounds));
}

struct C9Case {
    const char* name;
    std::vector<PlayerRow> rows;
    Meetings met;
    std::optional<RelaxationProfile> profile;
    // Zero also stands for a bracket without a single possible receiver on its score. A
    // candidate's undetermined C9 value is measured as zero too, so it still meets that bound.
    std::uint64_t bound;
};

// The bound is the minimum over those who may receive the bye. In BarredPlayerNotCounted the
// counts are 2, 1 and 0, but the 0 belongs to a player with an earlier bye, which leaves 1. When
// all three are barred and the profile permits byes, the counts 2, 1 and 3 all compete and the
// bound is again 1.
std::vector<C9Case> c9_cases() {
    return {
        // Three residents on 2, nobody below: one floats and takes the bye.
        {"EligibleResidentsZeroAndTwo",
         {row(1, pts(2), "--"), row(2, pts(2), "WB"), row(3, pts(2), "W-", {scored_unplayed(2)})}, {}, std::nullopt,
         0},
        // A barred player's count does not lower the bound.
        {"BarredPlayerNotCounted",
         {row(1, pts(2), "--"), row(2, pts(2), "-B"), row(3, pts(2), "WB", {earlier_bye(1)})}, {}, std::nullopt, 1},
        // Two downfloater scores: no single receiver.
        {"TwoDownfloaterScores", {row(1, pts(2), "--"), row(2, pts(2), "--"), row(3, pts(1)), row(4, pts(1))},
         {{{1, 2}, {1}}}, std::nullopt, 0},
        // 1 and 2 have met and 3 below may not take the bye: the lowest bye score is that of
        // both downfloaters, but two scores leave no single receiver.
        {"TwoDownfloaterScoresAtTheByeScore",
         {row(1, pts(2), "-B"), row(2, pts(2), "--"), row(3, pts(1), "", {earlier_bye(1)})}, {{{1, 2}, {1}}},
         std::nullopt, 0},
        // The bye goes to a lower player, not at the downfloater's score.
        {"ByeBelowTheBracket",
         {row(1, pts(2), "--"), row(2, pts(2), "--"), row(3, pts(2), "--"), row(4, pts(1)), row(5, pts(1))},
         {}, std::nullopt, 0},
        // Every player is barred: the least departure gives the bye to an admitted one.
        {"RelaxedByeToAnAdmittedPlayer",
         {row(1, pts(2), "--", {earlier_bye(1)}), row(2, pts(2), "-B", {earlier_bye(1)}),
          row(3, pts(2), "---", {earlier_bye(1)})},
         {}, byes_permitted(), 1},
        // Relaxed without a bye departure: only eligible players count.
        {"RelaxedEligibleOnly",
         {row(1, pts(2), "WB", {earlier_bye(1)}), row(2, pts(2), "-B"), row(3, pts(2), "--")}, {}, byes_permitted(),
         1},
    };
}

void PrintTo(const C9Case& c, std::ostream* out) { *out << c.name; }
class DownfloaterC9Bound : public ::testing::TestWithParam<C9Case> {};

TEST_P(DownfloaterC9Bound, FewestUnplayedRoundsOfAPossibleReceiver) {
    const C9Case& c = GetParam();
    // The meetings matter here: two players who have met cannot be paired, which forces both to
    // float in the cases that use them.
    const TableRound round(c.rows, c.met, c.profile);
    const TableBracket bracket(round, 0);
    const DownfloaterBounds bounds = DownfloaterBounds::of(bracket.context);
    EXPECT_EQ(bounds.min_unplayed_rounds, c.bound);
    EXPECT_EQ(bounds.measure(4), CriterionMeasure::count(c.bound));
}
INSTANTIATE_TEST_SUITE_P(Brackets, DownfloaterC9Bound, ::testing::ValuesIn(c9_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DownfloaterBounds, FromTheParametersAndTheLookahead) {
    // MDPs 1 (4) and 2 (7/2) and resident 3 (3) have all met; 4 alone on 2, 5 and 6 on 1.
    Meetings met = {{{1, 2}, {1}}, {{1, 3}, {2}}, {{2, 3}, {3}}};
    const TableRound round({row(1, pts(4)), row(2, pts(7, 2)), row(3, pts(3)), row(4, pts(2)), row(5, pts(1)),
                            row(6, pts(1))},
                           met);
    // Index 2 is the group of player 3 alone, below the groups on 4 and 7/2. Since 1, 2 and 3 have
    // all met, no pair is possible and all three must float.
    const TableBracket bracket(round, 2, {1, 2});
    const DownfloaterBounds bounds = DownfloaterBounds::of(bracket.context);
    EXPECT_EQ(bounds.measure(0), CriterionMeasure::points(pts(0)));
    EXPECT_EQ(bounds.measure(1), CriterionMeasure::count(3));
    EXPECT_EQ(bounds.measure(2), vector({pts(4), pts(7, 2), pts(3)}));
    // Three downfloaters meet one resident, player 4, so at least two float on. The scores 3 and 2
    // are a lower limit that need not be attainable by an actual candidate.
    EXPECT_EQ(bounds.measure(3), lookahead::following_bracket_measure(2, std::vector<Points>{pts(3), pts(2)}));
    EXPECT_EQ(bounds.measure(4), CriterionMeasure::count(0));

    // The last group: no lookahead, the measure of an empty following bracket.
    const TableRound last_round({row(1, pts(2)), row(2, pts(2)), row(3, pts(2))});
    const TableBracket last(last_round, 0);
    const DownfloaterBounds last_bounds = DownfloaterBounds::of(last.context);
    EXPECT_FALSE(last_bounds.lookahead);
    // Three players on 2 and nobody below: one of them has to take the bye, so its score cannot be
    // less than 2.
    EXPECT_EQ(last_bounds.measure(0), CriterionMeasure::points(pts(2)));
    EXPECT_EQ(last_bounds.measure(3), lookahead::following_bracket_measure(0, {}));
    // Valid indices end at 4, and one past them is a programming error that throws rather than
    // returning a measure.
    EXPECT_THROW((void)last_bounds.measure(5), Defect);
}

// ---- Meeting the bounds -------------------------------------------------------------------------

DownfloaterBounds bounds_of(std::optional<Points> pab, std::vector<Points> scores, std::int64_t floaters,
                            std::uint64_t unplayed) {
    // Fields are filled by position, so this depends on their declared order. The empty lookahead
    // matches the empty following bracket in value_of, which keeps criterion 3 met in each case.
    // Note that scores come before the floater count here, but after it in value_of.
    return DownfloaterBounds{pab, std::move(scores), std::nullopt, floaters, unplayed};
}

DownfloaterEvaluation value_of(std::optional<Points> pab, std::size_t floaters, std::vector<Points> scores,
                               std::optional<std::uint64_t> unplayed) {
    std::vector<ParticipantId> downfloaters;
    for (std::size_t i = 1; i <= floaters; ++i) downfloaters.push_back(pid(i));
    return DownfloaterEvaluation{pab, std::move(downfloaters), std::move(scores), std::nullopt, unplayed};
}

struct FulfilCase {
    const char* name;
    DownfloaterEvaluation value;
    DownfloaterBounds bounds;
    // Entry k is the expected answer for criterion C(5 + k). Each case needs kDownfloaterCriteria
    // entries, because the test indexes the vector without a range check.
    std::vector<bool> fulfilled;  // per criterion
};
void PrintTo(const FulfilCase& c, std::ostream* os) { *os << c.name; }

// Meeting a bound means not exceeding it, so equality passes and lower values pass as well. Each
// failing case breaks exactly one criterion: in MoreUnplayedRounds only 2 against 1 fails, and the
// other four are equal.
std::vector<FulfilCase> fulfil_cases() {
    return {
        {"AllAtTheirBounds", value_of(pts(1, 2), 1, {pts(2)}, 3), bounds_of(pts(1, 2), {pts(2)}, 1, 3),
         {true, true, true, true, true}},
        // 1/2 against 1/3, compared exactly.
        {"HigherByeScore", value_of(pts(1, 2), 1, {pts(2)}, std::nullopt), bounds_of(pts(1, 3), {pts(2)}, 1, 0),
         {false, true, true, true, true}},
        {"NoByeScoreIsZero", value_of(std::nullopt, 0, {}, std::nullopt), bounds_of(pts(0), {}, 0, 0),
         {true, true, true, true, true}},
        // (2, 2, 3/2) is greater than (2, 3/2); and so is a longer vector on a common prefix.
        {"HigherScoreVector", value_of(std::nullopt, 3, {pts(2), pts(3, 2), pts(2)}, std::nullopt),
         bounds_of(std::nullopt, {pts(2), pts(3, 2)}, 3, 0), {true, true, false, true, true}},
        {"LongerScoreVector", value_of(std::nullopt, 3, {pts(2), pts(3, 2), pts(1)}, std::nullopt),
         bounds_of(std::nullopt, {pts(2), pts(3, 2)}, 3, 0), {true, true, false, true, true}},
        {"BelowTheBoundsIsFine", value_of(std::nullopt, 1, {pts(1)}, 0), bounds_of(pts(1), {pts(2)}, 3, 2),
         {true, true, true, true, true}},
        {"MoreUnplayedRounds", value_of(pts(1), 1, {pts(1)}, 2), bounds_of(pts(1), {pts(1)}, 1, 1),
         {true, true, true, true, false}},
    };
}

class DownfloaterFulfils : public ::testing::TestWithParam<FulfilCase> {};

TEST_P(DownfloaterFulfils, ValueNotAboveItsBound) {
    const FulfilCase& c = GetParam();
    // The expected overall result is the conjunction of the table's entries, so fulfils_all is
    // checked against the table and not against fulfils.
    bool all = true;
    for (std::size_t k = 0; k < kDownfloaterCriteria; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(c.value.fulfils(k, c.bounds), c.fulfilled[k]);
        all = all && c.fulfilled[k];
    }
    EXPECT_EQ(c.value.fulfils_all(c.bounds), all);
}
INSTANTIATE_TEST_SUITE_P(Values, DownfloaterFulfils, ::testing::ValuesIn(fulfil_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DownfloaterFulfils, StopsAtTheFirstUnmetCriterion) {
    // The C6 bound cannot even be measured; a candidate missing C5 never gets there.
    const DownfloaterBounds broken = bounds_of(pts(1), {}, -1, 0);
    // C5 fails first, 2 against 1, so the answer is false before the floater bound of -1 is turned
    // into a count.
    EXPECT_FALSE(value_of(pts(2), 0, {}, std::nullopt).fulfils_all(broken));
    // Here C5 holds with 1 against 1, so the check moves on to C6, where measuring the negative
    // bound throws.
    EXPECT_THROW((void)value_of(pts(1), 0, {}, std::nullopt).fulfils_all(broken), Defect);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::downfloaters
