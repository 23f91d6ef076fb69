#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::scoregroup {
namespace {

using namespace testing_support;
using bracket::Bracket;
using domain::participation::ParticipationKind;
using Pairs = std::vector<std::pair<ParticipantId, ParticipantId>>;

/// The facts of round 2 after a first round that gave participants 1, 2, ... the listed points.
facts::RoundFacts after_first_round(const std::vector<Points>& scores) { return round_facts(scored(scores, 2), 9); }

Pairs pairs(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ids) {
    Pairs result;
    for (const auto& [a, b] : ids) result.emplace_back(pid(a), pid(b));
    return result;
}

// Scores 2 (6), 3 (1), 2 (4), 5/2 (3), 3 (2), 2 (5), listed by participant: the groups are
// {1, 2} at 3, {3} at 5/2 and {4, 5, 6} at 2, each in pairing-number order.
ScoreGroups six() {
    return ScoreGroups::of(after_first_round({pts(3), pts(3), pts(5, 2), pts(2), pts(2), pts(2)}));
}

TEST(ScoreGroups, MaximalRunsOfEqualScore) {
    const ScoreGroups groups = six();
    ASSERT_EQ(groups.groups.size(), 3u);
    EXPECT_EQ(groups.groups[0], (ScoreGroup{pids({1, 2}), pts(3)}));
    EXPECT_EQ(groups.groups[1], (ScoreGroup{pids({3}), pts(5, 2)}));
    EXPECT_EQ(groups.groups[2], (ScoreGroup{pids({4, 5, 6}), pts(2)}));

    EXPECT_EQ(groups.bracket(0, {}), (Bracket{{}, pids({1, 2}), pids({3, 4, 5, 6}), pts(3), 1}));
    EXPECT_EQ(groups.bracket(1, pids({2})), (Bracket{pids({2}), pids({3}), pids({4, 5, 6}), pts(5, 2), 2}));
    EXPECT_EQ(groups.bracket(2, pids({3, 1})), (Bracket{pids({3, 1}), pids({4, 5, 6}), {}, pts(2), 3}));
    EXPECT_THROW((void)groups.bracket(3, {}), Defect);
}

TEST(ScoreGroups, ResidentsFollowTheRoundOrder) {
    // Equal scores in lowest terms form one group, listed by pairing number; 1 is the lowest.
    const ScoreGroups groups = ScoreGroups::of(after_first_round({pts(1), pts(2, 4), pts(1, 2), pts(3, 2), pts(1, 2)}));
    ASSERT_EQ(groups.groups.size(), 3u);
    EXPECT_EQ(groups.groups[0].members, pids({4}));
    EXPECT_EQ(groups.groups[1].members, pids({1}));
    EXPECT_EQ(groups.groups[2], (ScoreGroup{pids({2, 3, 5}), pts(1, 2)}));
}

TEST(ScoreGroups, OneScoreMeansOneBracketWithNobodyBelow) {
    const ScoreGroups groups = ScoreGroups::of(round_facts(derived(builder().participants(enrolments(4)), 1), 9));
    ASSERT_EQ(groups.groups.size(), 1u);
    const std::optional<Bracket> first = groups.first_bracket();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Bracket{{}, pids({1, 2, 3, 4}), {}, pts(0), 1}));
    auto next = groups.next_bracket(*first, pairs({{1, 2}, {3, 4}}));
    ASSERT_TRUE(next.ok());
    EXPECT_FALSE(next.value());
}

TEST(ScoreGroups, NoPlayersNoGroupsNoBracket) {
    const auto state = derived(builder().participants(enrolments(2)), 1);
    const auto facts = facts::RoundFacts::derive(state, eligible(state, {1, 2}), swiss_scoring(), 9).value();
    const ScoreGroups empty = ScoreGroups::of(facts);
    EXPECT_TRUE(empty.groups.empty());
    EXPECT_FALSE(empty.first_bracket());
}

TEST(ScoreGroups, DownfloatersMoveIntoTheNextBracketInTheirOrder) {
    const ScoreGroups groups = six();
    const Bracket first = *groups.first_bracket();

    // Nobody paired in bracket 1: both move down, in bracket order.
    auto second = groups.next_bracket(first, {});
    ASSERT_TRUE(second.ok()) << second.error().message();
    ASSERT_TRUE(second.value());
    EXPECT_EQ(*second.value(), (Bracket{pids({1, 2}), pids({3}), pids({4, 5, 6}), pts(5, 2), 2}));

    // The MDPs given out of order keep that order; 3 and 1 are paired, 2 floats on.
    const Bracket shuffled = groups.bracket(1, pids({2, 1}));
    auto third = groups.next_bracket(shuffled, pairs({{3, 1}}));
    ASSERT_TRUE(third.ok());
    ASSERT_TRUE(third.value());
    EXPECT_EQ(*third.value(), (Bracket{pids({2}), pids({4, 5, 6}), {}, pts(2), 3}));

    // The last bracket has no successor, even when it leaves a player unpaired.
    auto after_last = groups.next_bracket(*third.value(), pairs({{2, 4}}));
    ASSERT_TRUE(after_last.ok());
    EXPECT_FALSE(after_last.value());

    // A bad pairing of the previous bracket is refused, the last bracket's too.
    auto refused = groups.next_bracket(*third.value(), pairs({{2, 1}}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), DutchError(error::NotInBracket{pid(1)}));
}

// ---- Downfloaters of a bracket ---------------------------------------------------------------

struct DownfloaterCase {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    std::optional<std::vector<std::uint64_t>> downfloaters;  // empty: refused with `error`
    std::optional<DutchError> error;
};
void PrintTo(const DownfloaterCase& c, std::ostream* os) { *os << c.name; }

// MDPs 9 and 2, residents 5, 3, 7.
const std::vector<DownfloaterCase>& downfloater_cases() {
    static const std::vector<DownfloaterCase> cases = {
        {"NoPairsEveryoneFloatsMdpsFirst", {}, std::vector<std::uint64_t>{9, 2, 5, 3, 7}, std::nullopt},
        {"OneLeftOver", {{9, 3}, {7, 2}}, std::vector<std::uint64_t>{5}, std::nullopt},
        {"EveryonePaired", {{2, 9}, {5, 3}}, std::vector<std::uint64_t>{7}, std::nullopt},
        // The smallest stranger is named, whatever order the pairs list them in.
        {"StrangersSmallestFirst", {{9, 12}, {5, 4}}, std::nullopt, DutchError(error::NotInBracket{pid(4)})},
        // The first repeated player in bracket order (2 is an MDP, before resident 5).
        {"RepeatedInBracketOrder", {{5, 3}, {5, 7}, {2, 9}, {2, 7}}, std::nullopt,
         DutchError(error::DuplicatePlayer{pid(2)})},
        // MDP 9 comes before resident 3 in the bracket, though his number is larger.
        {"RepeatedMdpBeforeSmallerResident", {{3, 9}, {5, 3}, {9, 7}}, std::nullopt,
         DutchError(error::DuplicatePlayer{pid(9)})},
        {"PairedWithItself", {{3, 3}}, std::nullopt, DutchError(error::DuplicatePlayer{pid(3)})},
        // A stranger is reported before a repetition.
        {"StrangerBeforeRepetition", {{5, 5}, {3, 8}}, std::nullopt, DutchError(error::NotInBracket{pid(8)})},
    };
    return cases;
}

class Downfloaters : public ::testing::TestWithParam<DownfloaterCase> {};

TEST_P(Downfloaters, AreTheUnpairedPlayersInBracketOrder) {
    const DownfloaterCase& c = GetParam();
    const Bracket bracket{pids({9, 2}), pids({5, 3, 7}), pids({1}), pts(2), 2};
    auto downfloaters = bracket.downfloaters(pairs(c.pairs));
    if (c.error) {
        ASSERT_FALSE(downfloaters.ok());
        EXPECT_EQ(downfloaters.error(), *c.error) << downfloaters.error().message();
        return;
    }
    ASSERT_TRUE(downfloaters.ok()) << downfloaters.error().message();
    EXPECT_EQ(downfloaters.value(), pids(*c.downfloaters));
}
INSTANTIATE_TEST_SUITE_P(Pairs, Downfloaters, ::testing::ValuesIn(downfloater_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Trace ---------------------------------------------------------------------------------

TEST(ScoreGroups, TraceNamesEachGroupByItsScore) {
    using diagnostics::trace::context::GroupNumber;
    using diagnostics::trace::context::GroupScore;
    using diagnostics::trace::context::TraceContext;
    using diagnostics::trace::level::TraceLevel;
    using diagnostics::trace::payload::ScoreGroupFormed;
    using diagnostics::trace::sink::InMemoryTrace;

    const ScoreGroups groups = six();
    TraceContext given = TraceContext::of_round(rnd(2)).about(pid(7));
    given.bracket = GroupNumber{4};  // replaced in every event
    given.decision = procedures::decision::kRoundFeasibility;
    given.rule = procedures::decision::RuleReference{"C.04.3", "2.2.1"};
    given.note = "kept";

    InMemoryTrace sink(std::nullopt, TraceLevel::Decisions);
    groups.trace(sink, given);
    ASSERT_EQ(sink.events().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& event = sink.events()[i];
        TraceContext expected = given;
        expected.bracket = GroupScore{groups.groups[i].score};
        expected.rule = procedures::decision::RuleReference{"C.04.3", "1.3.1"};
        EXPECT_EQ(event.context, expected);
        EXPECT_EQ(std::get<ScoreGroupFormed>(event.payload.which()),
                  (ScoreGroupFormed{groups.groups[i].score, groups.groups[i].members}));
    }

    // Below the decisions level no score-group event is kept, nor built.
    InMemoryTrace summary(std::nullopt, TraceLevel::Summary);
    groups.trace(summary, given);
    EXPECT_TRUE(summary.events().empty());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::scoregroup
