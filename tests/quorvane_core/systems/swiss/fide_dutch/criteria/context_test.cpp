/*
 * Tests the binding of a bracket to its round, score groups and parameters, and then what a set of
 * candidate pairs leaves behind in it. Binding compares the bracket with the groups first and with
 * the parameters second. A bound context takes candidate pairs and answers in one of three ways:
 * an error for pairs that do not fit the bracket, an empty value when the rest cannot be completed
 * as required, or the downfloaters and remaining graph. The last part repeats this in rounds that
 * permit repeated games, where the least departure must also be kept.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::context {
namespace {

using namespace quorvane_core::testing_support;

// ---- Binding a bracket ----------------------------------------------------------------------

// Groups {1, 2} on 3, {3} on 2 and {4, 5, 6} on 1.
std::vector<PlayerRow> three_groups() {
    return {row(1, pts(3)), row(2, pts(3)), row(3, pts(2)), row(4, pts(1)), row(5, pts(1)), row(6, pts(1))};
}

struct BindCase {
    const char* name;
    Bracket bracket;
    // Runs on a copy of correctly computed parameters, so a case can spoil a single field and
    // leave the others matching.
    std::function<void(BracketParameters&)> change;  // applied to the parameters of the bracket
    std::optional<DutchError> error;
};
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

std::vector<BindCase> bind_cases() {
    // Cases with this change keep the correct parameters, so an error they expect can only come
    // from the bracket itself.
    const auto keep = [](BracketParameters&) {};
    const DutchError other_groups = error::BracketOfOtherScoreGroups{};
    const DutchError other_bracket = error::ParametersOfAnotherBracket{};
    // A bracket lists its moved-down players, residents, lower players, score and number, counted
    // from 1. LastGroupWithMdps, for example, moves 3 down to the residents 4, 5 and 6 of group 3,
    // with nobody below.
    return {
        {"FirstGroup", Bracket{{}, pids({1, 2}), pids({3, 4, 5, 6}), pts(3), 1}, keep, std::nullopt},
        {"LastGroupWithMdps", Bracket{pids({3}), pids({4, 5, 6}), {}, pts(1), 3}, keep, std::nullopt},
        {"NumberZero", Bracket{{}, pids({1, 2}), pids({3, 4, 5, 6}), pts(3), 0}, keep, other_groups},
        {"NumberBeyondTheGroups", Bracket{{}, pids({4, 5, 6}), {}, pts(1), 4}, keep, other_groups},
        {"ResidentsOfAnotherGroup", Bracket{{}, pids({3}), pids({3, 4, 5, 6}), pts(3), 1}, keep, other_groups},
        {"ResidentsReordered", Bracket{{}, pids({2, 1}), pids({3, 4, 5, 6}), pts(3), 1}, keep, other_groups},
        {"ResidentMissing", Bracket{{}, pids({1}), pids({3, 4, 5, 6}), pts(3), 1}, keep, other_groups},
        {"LowerPlayerMissing", Bracket{{}, pids({1, 2}), pids({3, 4, 5}), pts(3), 1}, keep, other_groups},
        {"LowerPlayerTooMany", Bracket{{}, pids({1, 2}), pids({3, 4, 5, 6, 7}), pts(3), 1}, keep, other_groups},
        {"LowerPlayersReordered", Bracket{{}, pids({1, 2}), pids({3, 5, 4, 6}), pts(3), 1}, keep, other_groups},
        {"LowerPlayersBelowTheLastGroup", Bracket{{}, pids({4, 5, 6}), pids({1}), pts(1), 3}, keep, other_groups},
        // The groups are checked before the parameters.
        {"BothWrongGroupsFirst", Bracket{{}, pids({2, 1}), pids({3, 4, 5, 6}), pts(3), 1},
         [](BracketParameters& p) { p.score = pts(2); }, other_groups},
        {"AnotherScore", Bracket{{}, pids({1, 2}), pids({3, 4, 5, 6}), pts(3), 1},
         [](BracketParameters& p) { p.score = pts(2); }, other_bracket},
        {"AnotherMdpCount", Bracket{pids({3}), pids({4, 5, 6}), {}, pts(1), 3},
         [](BracketParameters& p) { p.m0 = 0; }, other_bracket},
        {"AnotherPlayerCount", Bracket{pids({3}), pids({4, 5, 6}), {}, pts(1), 3},
         [](BracketParameters& p) { p.players = 3; }, other_bracket},
        {"RelaxedParametersStrictRound", Bracket{{}, pids({1, 2}), pids({3, 4, 5, 6}), pts(3), 1},
         [](BracketParameters& p) { p.least_departure = procedures::relaxation::DepartureMeasure{}; }, other_bracket},
    };
}

class BracketContextMake : public ::testing::TestWithParam<BindCase> {};

TEST_P(BracketContextMake, ChecksTheBracketBelongsToItsGroupsAndParameters) {
    const BindCase& c = GetParam();
    const TableRound round(three_groups());
    // The parameters of the round's own bracket of that number and those MDPs, then changed.
    const std::uint32_t number = std::min<std::uint32_t>(std::max<std::uint32_t>(c.bracket.number, 1), 3);
    // The groups are indexed from 0 here, while bracket numbers start at 1. The residents and
    // lower players come from the round, not from the case, so faults in those lists do not affect
    // the parameters.
    auto computed = BracketParameters::of(round.compatibility, round.groups.bracket(number - 1, c.bracket.moved_down));
    ASSERT_TRUE(computed.ok() && computed.value());
    BracketParameters parameters = *computed.value();
    c.change(parameters);

    auto context = BracketContext::make(round.compatibility, round.groups, c.bracket, parameters);
    if (c.error) {
        ASSERT_FALSE(context.ok());
        EXPECT_EQ(context.error(), *c.error) << context.error().message();
        return;
    }
    ASSERT_TRUE(context.ok()) << context.error().message();
    // Comparing addresses shows that the context refers to the caller's objects and holds no
    // copies. Bracket, parameters, groups and compatibility must therefore outlive it.
    EXPECT_EQ(&context.value().bracket(), &c.bracket);
    EXPECT_EQ(&context.value().parameters(), &parameters);
    EXPECT_EQ(&context.value().groups(), &round.groups);
    EXPECT_EQ(&context.value().compatibility(), &round.compatibility);
}
INSTANTIATE_TEST_SUITE_P(Brackets, BracketContextMake, ::testing::ValuesIn(bind_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BracketContextMake, StrictParametersInARelaxedRound) {
    const TableRound strict(three_groups());
    const TableRound relaxed(three_groups(), {}, repeats_permitted());
    // Both rounds have the same players and scores, so this bracket also fits the relaxed groups.
    // The check gets past them and fails on the parameters, which were computed without a
    // relaxation profile.
    const Bracket bracket = strict.groups.bracket(0, {});
    auto parameters = BracketParameters::of(strict.compatibility, bracket);
    ASSERT_TRUE(parameters.ok() && parameters.value());
    auto context = BracketContext::make(relaxed.compatibility, relaxed.groups, bracket, *parameters.value());
    ASSERT_FALSE(context.ok());
    EXPECT_EQ(context.error(), DutchError(error::ParametersOfAnotherBracket{}));
}

// ---- Candidates -----------------------------------------------------------------------------

struct Expected {
    // The bracket's players whom the candidate leaves unpaired, in bracket order.
    std::vector<std::uint64_t> downfloaters;
    std::vector<std::uint64_t> left;  // the graph's vertices
    // Runs parallel to left, with one score for each vertex in the same order.
    std::vector<Points> scores;
    // Empty where an even number of players is left, since no bye is then needed.
    std::optional<Points> lowest_pab_score;
};

struct CandidateCase {
    const char* name;
    std::vector<PlayerRow> rows;
    Meetings met;
    // Index of the score group, counted from 0 as in TableBracket, not the bracket number.
    std::size_t group;
    std::vector<std::uint64_t> moved_down;
    RawPairs pairs;
    std::optional<Expected> expected;  // none: the candidate fails C4
};
void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

std::vector<PlayerRow> equal_rows(std::uint64_t count, Points score) {
    std::vector<PlayerRow> rows;
    for (std::uint64_t id = 1; id <= count; ++id) rows.push_back(row(id, score));
    return rows;
}

std::vector<PlayerRow> five_and_one_barred() {
    std::vector<PlayerRow> rows = equal_rows(5, pts(2));
    // Index 4 is player 5, whose earlier bye keeps him from taking another.
    rows[4].byes = {earlier_bye(2)};
    return rows;
}

std::vector<CandidateCase> candidate_cases() {
    std::vector<PlayerRow> four_and_one = equal_rows(4, pts(2));
    four_and_one.push_back(row(5, pts(1)));
    std::vector<PlayerRow> four_and_one_barred = four_and_one;
    // The copy differs from four_and_one only in player 5, who is barred by an unplayed round that
    // scored instead of by an earlier bye.
    four_and_one_barred[4].byes = {scored_unplayed(1)};
    std::vector<PlayerRow> four_and_two = equal_rows(4, pts(2));
    four_and_two.push_back(row(5, pts(1)));
    four_and_two.push_back(row(6, pts(1)));
    // Take the pair 1-2 with 5 below: 3, 4 and 5 are left, and 5 can take the bye while 3 plays 4,
    // so the lowest bye score is 1. If 5 is barred, 3 or 4 must take it and the other plays 5,
    // which raises the score to 2. If 3 and 4 are paired as well, a barred 5 is left alone and the
    // candidate fails.
    return {
        // Nobody left: an even count of zero, completed by the empty pairing.
        {"LastBracketPairsEveryone", equal_rows(4, pts(0)), {}, 0, {}, {{1, 2}, {4, 3}},
         Expected{{}, {}, {}, std::nullopt}},
        {"OneOfFiveFloatsAndMayTakeTheBye", equal_rows(5, pts(2)), {}, 0, {}, {{1, 2}, {3, 4}},
         Expected{{5}, {5}, {pts(2)}, pts(2)}},
        {"OneOfFiveFloatsButHadTheBye", five_and_one_barred(), {}, 0, {}, {{1, 2}, {3, 4}}, std::nullopt},
        {"AnotherOfFiveFloats", five_and_one_barred(), {}, 0, {}, {{1, 2}, {4, 5}},
         Expected{{3}, {3}, {pts(2)}, pts(2)}},
        // The lower player sits out: the lowest score the bye can go to.
        {"LowerPlayerTakesTheBye", four_and_one, {}, 0, {}, {{1, 2}, {3, 4}},
         Expected{{}, {5}, {pts(1)}, pts(1)}},
        {"LowerPlayerTakesTheByeBehindTwoFloaters", four_and_one, {}, 0, {}, {{1, 2}},
         Expected{{3, 4}, {3, 4, 5}, {pts(2), pts(2), pts(1)}, pts(1)}},
        // He may not take it: a downfloater must, so the lowest bye score is the bracket's.
        {"FloaterTakesTheByeForABarredLowerPlayer", four_and_one_barred, {}, 0, {}, {{1, 2}},
         Expected{{3, 4}, {3, 4, 5}, {pts(2), pts(2), pts(1)}, pts(2)}},
        {"BarredLowerPlayerAloneFailsC4", four_and_one_barred, {}, 0, {}, {{1, 2}, {3, 4}}, std::nullopt},
        // 5 and 6 have met: each needs a resident.
        {"LowerPlayersNeedResidents", four_and_two, {{{5, 6}, {1}}}, 0, {}, {{1, 2}, {3, 4}}, std::nullopt},
        {"TwoResidentsLeftForThem", four_and_two, {{{5, 6}, {1}}}, 0, {}, {{2, 1}},
         Expected{{3, 4}, {3, 4, 5, 6}, {pts(2), pts(2), pts(1), pts(1)}, std::nullopt}},
        // MDPs moved down as 2, 1: the downfloaters keep that order, the graph the round's.
        {"GraphInRoundOrderDownfloatersInBracketOrder",
         {row(1, pts(3)), row(2, pts(3)), row(3, pts(2)), row(4, pts(2)), row(5, pts(2)), row(6, pts(1))},
         {},
         1,
         {2, 1},
         {{3, 4}},
         Expected{{2, 1, 5}, {1, 2, 5, 6}, {pts(3), pts(3), pts(2), pts(1)}, std::nullopt}},
    };
}

class BracketContextCandidate : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(BracketContextCandidate, LeavesACompletableRest) {
    const CandidateCase& c = GetParam();
    const TableRound round(c.rows, c.met);
    // The context inside refers to the groups and compatibility of the round, so the round is
    // declared first and destroyed last.
    const TableBracket bracket(round, c.group, c.moved_down);
    auto candidate = bracket.context.candidate(pairs_of(c.pairs));
    // A candidate that fails C4 is still a successful call with an empty value. An error is
    // reserved for pairs that do not belong in the bracket or repeat a player.
    ASSERT_TRUE(candidate.ok()) << candidate.error().message();
    if (!c.expected) {
        EXPECT_FALSE(candidate.value().has_value());
        return;
    }
    ASSERT_TRUE(candidate.value().has_value());
    const CandidateContext& context = *candidate.value();
    const Expected& e = *c.expected;
    EXPECT_EQ(context.pairs, pairs_of(c.pairs));
    EXPECT_EQ(context.downfloaters, pids(e.downfloaters));
    EXPECT_EQ(context.left.vertices, pids(e.left));
    EXPECT_EQ(context.scores, e.scores);
    EXPECT_EQ(context.lowest_pab_score, e.lowest_pab_score);
    // The round was built without a profile, so there is no departure to measure and the remaining
    // graph is a strict one.
    EXPECT_FALSE(context.departures);
    EXPECT_FALSE(context.left.relaxation);
    EXPECT_EQ(&context.bracket.bracket(), &bracket.bracket);
}
INSTANTIATE_TEST_SUITE_P(Candidates, BracketContextCandidate, ::testing::ValuesIn(candidate_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BracketContextCandidate, RefusesPairsOutsideTheBracketOrRepeated) {
    std::vector<PlayerRow> rows = equal_rows(4, pts(2));
    rows.push_back(row(5, pts(1)));
    rows.push_back(row(6, pts(1)));
    const TableRound round(rows);
    // The bracket holds 1 to 4. Players 5 and 6 are in the round but below it, and they get the
    // same error as 7 and 9, who are not in the round at all.
    const TableBracket bracket(round, 0);

    struct Refusal {
        const char* name;
        RawPairs pairs;
        DutchError error;
    };
    const Refusal refusals[] = {
        // Two strangers: the smaller is named, whatever the pairs' order.
        {"LowerPlayers", {{1, 6}, {2, 5}}, error::NotInBracket{pid(5)}},
        {"NotInTheRound", {{9, 1}, {7, 2}}, error::NotInBracket{pid(7)}},
        {"PlayerInTwoPairs", {{1, 2}, {3, 2}}, error::DuplicatePlayer{pid(2)}},
    };
    for (const Refusal& refusal : refusals) {
        // All refusals run in one test, so the trace tells which row a failure belongs to.
        SCOPED_TRACE(refusal.name);
        auto candidate = bracket.context.candidate(pairs_of(refusal.pairs));
        ASSERT_FALSE(candidate.ok());
        EXPECT_EQ(candidate.error(), refusal.error) << candidate.error().message();
    }
}

// ---- Candidates under relaxation --------------------------------------------------------------

struct RelaxedCase {
    const char* name;
    std::vector<PlayerRow> rows;
    Meetings met;
    RawPairs pairs;
    // Measures the candidate's own pairs, not what the rest of the round will still need.
    std::optional<procedures::relaxation::DepartureMeasure> departures;  // none: fails C4
};
void PrintTo(const RelaxedCase& c, std::ostream* os) { *os << c.name; }

std::vector<RelaxedCase> relaxed_cases() {
    using procedures::relaxation::DepartureMeasure;
    const std::vector<PlayerRow> rows = {row(1, pts(2)), row(2, pts(2)), row(3, pts(1)), row(4, pts(1))};
    // Each of 1 and 2 has met both lower players and each other: the least completion repeats
    // 1-2 once, and the lower players play each other.
    const Meetings crossed = {{{1, 3}, {1}}, {{2, 4}, {1}}, {{1, 4}, {2}}, {{2, 3}, {2}}, {{1, 2}, {3}}};
    // Only 1-2 and 3-4 have met: 1-3 and 2-4 need no departure at all.
    const Meetings within = {{{1, 2}, {1}}, {{3, 4}, {2}}};
    // 1 and 2 both played White twice: the same absolute preference, which no profile here permits.
    std::vector<PlayerRow> same_colour = rows;
    same_colour[0].colours = "WW";
    same_colour[1].colours = "WW";
    // 3 and 4 below both played White twice: they can only be paired with 1 and 2.
    std::vector<PlayerRow> same_colour_below = rows;
    // The pair 3-4 is thereby ruled out, so a candidate that uses up 1-2 leaves these two without
    // opponents.
    same_colour_below[2].colours = "WW";
    same_colour_below[3].colours = "WW";
    // In crossed, 1-2 with 3-4 repeats one game and the other two pairings repeat two, so the
    // least is one. Pairing 1-2 spends it at once, while no pairs at all measure zero and leave
    // the repeat to the rest. In within the least is zero, so 1-2 already exceeds it.
    return {
        {"OwnRepeatIsTheLeastDeparture", rows, crossed, {{1, 2}}, DepartureMeasure{1, 1, 0, 0, 0}},
        {"NoPairsLeaveTheRepeatToTheRest", rows, crossed, {}, DepartureMeasure{}},
        {"RepeatBeyondTheLeastDeparture", rows, within, {{1, 2}}, std::nullopt},
        {"NoDepartureNeededNoneTaken", rows, within, {}, DepartureMeasure{}},
        {"PairNotAdmissibleEvenRelaxed", same_colour, {}, {{1, 2}}, std::nullopt},
        // The candidate's own pair departs from nothing, but the rest has no completion at all.
        {"RestWithoutAnyCompletion", same_colour_below, {}, {{1, 2}}, std::nullopt},
    };
}

class RelaxedCandidate : public ::testing::TestWithParam<RelaxedCase> {};

TEST_P(RelaxedCandidate, MustKeepTheRoundsLeastDeparture) {
    const RelaxedCase& c = GetParam();
    const TableRound round(c.rows, c.met, repeats_permitted());
    const TableBracket bracket(round, 0);
    // A round with a profile has a least departure even where it is zero, as for the rows built on
    // within. An absent value would mean strict parameters.
    ASSERT_TRUE(bracket.parameters.least_departure);
    auto candidate = bracket.context.candidate(pairs_of(c.pairs));
    ASSERT_TRUE(candidate.ok()) << candidate.error().message();
    if (!c.departures) {
        EXPECT_FALSE(candidate.value().has_value());
        return;
    }
    ASSERT_TRUE(candidate.value().has_value());
    // Both sides are optional, and the compared measure may be zero, which differs from the empty
    // value of a strict round.
    EXPECT_EQ(candidate.value()->departures, c.departures);
    EXPECT_TRUE(candidate.value()->left.relaxation);
    // Four players less whole pairs leave an even number, so none of these cases needs a bye.
    EXPECT_FALSE(candidate.value()->lowest_pab_score);
}
INSTANTIATE_TEST_SUITE_P(Candidates, RelaxedCandidate, ::testing::ValuesIn(relaxed_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::context
