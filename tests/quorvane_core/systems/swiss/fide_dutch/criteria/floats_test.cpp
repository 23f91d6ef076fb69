#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <variant>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::floats {
namespace {

using namespace quorvane_core::testing_support;
using evaluation::kind::VectorOrder;
using facts::floats::RoundFloat;
using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The fixture round: MDPs 1 (score 3) and 2 (score 5/2) over residents 3 to 7 (score 2).
const std::map<std::uint64_t, Points> kScores = {{1, pts(3)}, {2, pts(5, 2)}, {3, pts(2)}, {4, pts(2)},
                                                 {5, pts(2)},  {6, pts(2)},    {7, pts(2)}};

/// One letter per earlier round: 'D' a downfloat, 'U' an upfloat, 'B' a pairing-allocated bye,
/// 'S' points scored without playing, '-' no float.
RoundFloat round_float(char letter) {
    switch (letter) {
        case 'D': return facts::floats::Float{pid(99), false};
        case 'U': return facts::floats::Float{pid(99), true};
        case 'B': return facts::floats::PairingAllocatedBye{};
        case 'S': return facts::floats::ScoredWithoutPlaying{};
        default: return facts::floats::NoFloat{};
    }
}

/// The facts of `round` for players 1 to 7 (TPN = identifier), with the fixture's scores unless
/// overridden, and the given float histories.
RoundFacts round_of(std::uint32_t round, const std::map<std::uint64_t, const char*>& floats,
                    const std::map<std::uint64_t, Points>& scores = {}) {
    std::vector<PlayerRow> rows;
    for (const auto& [id, score] : kScores) {
        const auto changed = scores.find(id);
        rows.push_back({id, static_cast<std::uint32_t>(id), changed == scores.end() ? score : changed->second});
    }
    RoundFacts facts = table(round, rows);
    for (const auto& [id, letters] : floats) {
        auto& history = facts.players[facts.index.at(pid(id))].floats.rounds;
        for (const char* c = letters; *c != '\0'; ++c) history.push_back(round_float(*c));
    }
    return facts;
}

Bracket bracket_of(const std::vector<std::uint64_t>& mdps, const std::vector<std::uint64_t>& residents,
                   Points score = pts(2)) {
    return Bracket{pids(mdps), pids(residents), {}, score, 1};
}

std::uint64_t count_of(const CriterionMeasure& measure) {
    return std::get<CriterionMeasure::Count>(measure.which()).value;
}

/// The values of a points-vector measure, which must be sorted descending.
std::vector<Points> values_of(const CriterionMeasure& measure) {
    const auto& vector = std::get<CriterionMeasure::Vector>(measure.which()).value;
    EXPECT_EQ(vector.order(), VectorOrder::SortedDescending);
    return vector.values();
}

struct EvaluationCase {
    const char* name;
    std::uint32_t round;
    std::vector<std::uint64_t> mdps;
    std::vector<std::uint64_t> residents;
    std::map<std::uint64_t, const char*> floats;
    Pairs pairs;
    std::array<std::uint64_t, 4> counts;           // C14 to C17
    std::array<std::vector<Points>, 4> differences;  // C18 to C21, largest first
};
void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << c.name; }

// Float letters are rounds 1, 2, ...; in round 4 the last of three letters is the previous round
// and the middle one two rounds before.
const EvaluationCase kEvaluations[] = {
    // Paired residents and upfloats do not count for C14 and C16; without MDPs nothing else can.
    {"WithoutMdpsOnlyDownfloatingResidentsCount", 4, {}, {3, 4, 5, 6},
     {{3, "UUU"}, {4, "DDD"}, {5, "-DD"}, {6, "DD-"}}, {{4, 6}}, {1, 0, 1, 0}, {}},
    {"WithoutMdpsResidentsUpfloatsNeverCount", 4, {}, {3, 4, 5, 6},
     {{3, "UUU"}, {4, "UUU"}, {5, "UUU"}, {6, "UUU"}}, {{3, 4}, {5, 6}}, {0, 0, 0, 0}, {}},
    {"ByeAndUnplayedPointsAreDownfloats", 4, {}, {3, 4, 5, 6}, {{5, "-BS"}, {6, "---"}}, {{3, 4}}, {1, 0, 1, 0}, {}},
    // Round 2 looks at history element 0 only, whatever follows it.
    {"RoundTwoHasNoTwoRoundsBefore", 2, {}, {3, 4, 5, 6}, {{5, "DD"}, {6, "DD"}}, {{3, 4}}, {2, 0, 0, 0}, {}},
    {"RoundOneHasNoEarlierFloat", 1, {}, {3, 4, 5, 6}, {{5, "DD"}, {6, "DD"}}, {{3, 4}}, {0, 0, 0, 0}, {}},
    {"HistoryShorterThanTheRound", 4, {}, {3, 4, 5, 6}, {{5, "D"}, {6, "DD"}}, {{3, 4}}, {0, 0, 1, 0}, {}},
    // An MDP is no downfloating resident, whatever its history.
    {"MdpPairedWithResident", 4, {1}, {3, 4, 5}, {{1, "--D"}}, {{1, 3}, {4, 5}}, {0, 0, 0, 0}, {{{pts(1)}, {}, {}, {}}}},
    {"MdpLeftUnpairedMeetsBracketScoreLessOne", 4, {1}, {3, 4, 5, 6}, {{1, "DDD"}}, {{3, 4}, {5, 6}},
     {0, 0, 0, 0}, {{{pts(2)}, {}, {pts(2)}, {}}}},
    {"MdpWithPreviousByeFloatedDown", 4, {1}, {3, 4, 5, 6}, {{1, "--B"}}, {{3, 4}, {5, 6}}, {0, 0, 0, 0},
     {{{pts(2)}, {}, {}, {}}}},
    {"MdpUpfloatIsNoDownfloat", 4, {1}, {3, 4, 5}, {{1, "UUU"}}, {{1, 3}, {4, 5}}, {0, 0, 0, 0}, {}},
    // Differences 1/2 and 1 in MDP order come out largest first.
    {"TwoMdpsLargestDifferenceFirst", 4, {2, 1}, {3, 4, 5, 6}, {{1, "--D"}, {2, "--D"}}, {{2, 3}, {1, 4}, {5, 6}},
     {0, 0, 0, 0}, {{{pts(1), pts(1, 2)}, {}, {}, {}}}},
    {"TwoRoundsBeforeMdps", 4, {1, 2}, {3, 4, 5}, {{1, "-D-"}, {2, "DD-"}}, {{1, 3}, {4, 5}}, {0, 0, 0, 0},
     {{{}, {}, {pts(3, 2), pts(1)}, {}}}},
    // Residents 3 and 4 meet MDPs; 5, paired with a resident, is not looked at.
    {"ResidentsFloatingUpAgainstMdps", 4, {1, 2}, {3, 4, 5, 6}, {{3, "--U"}, {4, "-U-"}, {5, "UUU"}},
     {{1, 3}, {2, 4}, {5, 6}}, {0, 1, 0, 1}, {{{}, {pts(1)}, {}, {pts(1, 2)}}}},
    // The MDP may be named second in its pair.
    {"MdpNamedSecond", 4, {1, 2}, {3, 4, 5, 6}, {{3, "UUU"}, {4, "UUU"}}, {{3, 2}, {4, 1}, {5, 6}}, {0, 2, 0, 2},
     {{{}, {pts(1), pts(1, 2)}, {}, {pts(1), pts(1, 2)}}}},
    {"ResidentDownfloatBesideMdpFloats", 4, {1}, {3, 4, 5, 6}, {{1, "--D"}, {3, "--U"}, {6, "--D"}},
     {{1, 3}, {4, 5}}, {1, 1, 0, 0}, {{{pts(1)}, {pts(1)}, {}, {}}}},
};

class FloatEvaluationTable : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(FloatEvaluationTable, MeasuresC14ToC21) {
    const EvaluationCase& c = GetParam();
    const RoundFacts facts = round_of(c.round, c.floats);
    const Bracket bracket = bracket_of(c.mdps, c.residents);
    auto evaluation = FloatCriteria{bracket, facts}.evaluate(pairs_of(c.pairs));
    ASSERT_TRUE(evaluation.ok()) << evaluation.error().message();
    const auto& measures = evaluation.value().measures;
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(fmt::format("c{}", 14 + k));
        EXPECT_EQ(count_of(measures[k]), c.counts[k]);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(fmt::format("c{}", 18 + k));
        EXPECT_EQ(values_of(measures[4 + k]), c.differences[k]);
    }
}
INSTANTIATE_TEST_SUITE_P(Candidates, FloatEvaluationTable, ::testing::ValuesIn(kEvaluations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloatMembershipOf, SortsPlayersIntoTheirRoles) {
    const Bracket bracket = bracket_of({2, 1}, {3, 4, 5, 6});
    auto membership = FloatMembership::of(bracket, pairs_of({{4, 1}, {3, 5}}));
    ASSERT_TRUE(membership.ok()) << membership.error().message();
    // MDP 2 floats on but is no resident; resident 3 meets a resident, 4 an MDP.
    const FloatMembership expected{pids({6}),
                                   {{pid(4), pid(1)}},
                                   {{pid(2), std::nullopt}, {pid(1), pid(4)}}};
    EXPECT_EQ(membership.value(), expected);
}

struct FailureCase {
    const char* name;
    std::vector<std::uint64_t> mdps;
    std::map<std::uint64_t, const char*> floats;
    std::map<std::uint64_t, Points> scores;
    Points bracket_score;
    Pairs pairs;
    std::string_view code;
    std::uint64_t participant;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    {"PlayerOutsideTheBracket", {1}, {}, {}, pts(2), {{1, 3}, {4, 7}}, "DUT_NOT_IN_BRACKET", 7},
    {"PlayerNamedTwice", {1}, {}, {}, pts(2), {{1, 3}, {3, 4}}, "DUT_DUPLICATE_PLAYER", 3},
    {"C18DifferenceOverflows", {1}, {{1, "--D"}}, {{1, pts(kMax)}, {3, pts(-1)}}, pts(2), {{1, 3}, {4, 5}},
     "SWS_SCORE_OVERFLOW", 1},
    {"C18BracketScoreLessOneOverflows", {1}, {{1, "--D"}}, {}, pts(kMin), {{3, 4}, {5, 6}}, "SWS_SCORE_OVERFLOW", 1},
    // C19 names the MDP of the pair, not the resident who floated.
    {"C19DifferenceOverflows", {1}, {{3, "--U"}}, {{1, pts(kMax)}, {3, pts(-1)}}, pts(2), {{1, 3}, {4, 5}},
     "SWS_SCORE_OVERFLOW", 1},
    // C18 already holds a difference when C19 overflows: the error alone comes back.
    {"C19OverflowsAfterAMeasuredC18", {1, 2}, {{2, "--D"}, {3, "--U"}}, {{1, pts(kMax)}, {3, pts(-1)}}, pts(2),
     {{1, 3}, {2, 4}, {5, 6}}, "SWS_SCORE_OVERFLOW", 1},
    {"C21DifferenceOverflows", {2}, {{3, "-U-"}}, {{2, pts(kMin)}, {3, pts(1)}}, pts(2), {{3, 2}, {4, 5}},
     "SWS_SCORE_OVERFLOW", 2},
};

class FloatEvaluationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FloatEvaluationFailure, NamesTheParticipant) {
    const FailureCase& c = GetParam();
    const RoundFacts facts = round_of(4, c.floats, c.scores);
    const Bracket bracket = bracket_of(c.mdps, {3, 4, 5, 6}, c.bracket_score);
    auto evaluation = FloatCriteria{bracket, facts}.evaluate(pairs_of(c.pairs));
    ASSERT_FALSE(evaluation.ok());
    EXPECT_EQ(evaluation.error().code(), c.code);
    EXPECT_EQ(evaluation.error().arguments(),
              std::vector<arguments::Argument>{arguments::Argument::participant("participant", c.participant)});
}
INSTANTIATE_TEST_SUITE_P(Candidates, FloatEvaluationFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloatCriteriaIdeal, PairsEveryDownfloatedMdpWithAResident) {
    // MDP 1 (3 points) floated down last round, MDP 2 (5/2) two rounds before; the bracket has 2.
    const RoundFacts facts = round_of(4, {{1, "--D"}, {2, "-D-"}, {3, "DDD"}});
    const Bracket bracket = bracket_of({1, 2}, {3, 4, 5, 6});
    const FloatCriteria criteria{bracket, facts};
    for (std::size_t k : {0, 1, 2, 3}) EXPECT_EQ(criteria.ideal(k).value(), CriterionMeasure::count(0)) << k;
    EXPECT_EQ(values_of(criteria.ideal(4).value()), std::vector<Points>{pts(1)});
    EXPECT_EQ(values_of(criteria.ideal(5).value()), std::vector<Points>{});
    EXPECT_EQ(values_of(criteria.ideal(6).value()), std::vector<Points>{pts(1, 2)});
    EXPECT_EQ(values_of(criteria.ideal(7).value()), std::vector<Points>{});
    EXPECT_THROW((void)criteria.ideal(8), Defect);

    // The ideal is what pairing MDP 1 with a resident attains; leaving him unpaired costs more.
    const auto paired = criteria.evaluate(pairs_of({{1, 3}, {2, 4}, {5, 6}})).value();
    const auto unpaired = criteria.evaluate(pairs_of({{2, 3}, {4, 5}})).value();
    EXPECT_EQ(paired.measures[4], criteria.ideal(4).value());
    EXPECT_EQ(values_of(unpaired.measures[4]), std::vector<Points>{pts(2)});
}

TEST(FloatCriteriaIdeal, OverflowNamesTheMdp) {
    const RoundFacts facts = round_of(4, {{1, "--D"}}, {{1, pts(kMax)}});
    const Bracket bracket = bracket_of({1}, {3, 4}, pts(-1));
    auto ideal = FloatCriteria{bracket, facts}.ideal(4);
    ASSERT_FALSE(ideal.ok());
    EXPECT_EQ(ideal.error(), DutchError(common::error::ScoreOverflow{pid(1)}));
    EXPECT_TRUE((FloatCriteria{bracket, facts}.ideal(6).ok()));  // no float two rounds before
}

TEST(FloatVector, SortsLargestFirstAndComparesFromTheLargest) {
    const auto measure = vector(std::vector<Points>{pts(1, 2), pts(-1), pts(1), pts(1, 2)});
    EXPECT_EQ(values_of(measure), (std::vector<Points>{pts(1), pts(1, 2), pts(1, 2), pts(-1)}));
    // Compared from the largest value: two differences of 1/2 are better than one of 1.
    const auto smaller = vector(std::vector<Points>{pts(1, 2), pts(1, 2)});
    const auto larger = vector(std::vector<Points>{pts(1)});
    EXPECT_EQ(CriterionMeasure::cmp_same_kind(smaller, larger), std::strong_ordering::less);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::floats
