#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters {
namespace {

using namespace quorvane_core::testing_support;
using procedures::relaxation_profile::RelaxationProfile;


constexpr __int128 kOne = 1;

// ---------------------------------------------------------------------------------------------
// Level weights

struct WeightsCase {
    const char* name;
    std::vector<std::uint64_t> counts;
    // Empty m and total 0: refused with DUT_PARAMETER_WEIGHT_OVERFLOW.
    std::vector<__int128> m;
    __int128 total;
};
void PrintTo(const WeightsCase& c, std::ostream* os) { *os << c.name; }

std::vector<__int128> doubling(std::size_t levels) {
    std::vector<__int128> m;
    for (std::size_t k = 0; k < levels; ++k) m.push_back(kOne << (levels - 1 - k));
    return m;
}

const WeightsCase kWeights[] = {
    {"NoMdps", {}, {}, 1},
    // MDP scores 3, 3, 2½.
    {"TwoLevels", {2, 1}, {2, 1}, 6},
    // MDP scores 3, 2½, 2½, 2, 2, 2.
    {"ThreeLevels", {1, 2, 3}, {12, 4, 1}, 24},
    // One MDP per level: m[0] = 2^98 and T = 2^99, so the heaviest pair weighs 2^99 + 2^98.
    {"NinetyNineDistinctScoresFit", std::vector<std::uint64_t>(99, 1), doubling(99), kOne << 99},
    // m[0] = 2^99 and T = 2^100: the heaviest pair would exceed 2^100.
    {"HundredDistinctScoresOverflow", std::vector<std::uint64_t>(100, 1), {}, 0},
    // 2^64 times (2^64 - 1) leaves the 128-bit range; a wrapped product could look small.
    {"HugeCountsDoNotWrap", {1, std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max()},
     {},
     0},
};

class LevelWeightsOf : public ::testing::TestWithParam<WeightsCase> {};

TEST_P(LevelWeightsOf, AreExactOrRefused) {
    const WeightsCase& c = GetParam();
    std::size_t moved_down = 0;
    for (std::uint64_t count : c.counts) moved_down += static_cast<std::size_t>(count);
    auto weights = LevelWeights::of(c.counts, moved_down);
    if (c.m.empty() && c.total == 0) {
        ASSERT_FALSE(weights.ok());
        EXPECT_EQ(weights.error(), DutchError(error::ParameterWeightOverflow{moved_down, c.counts.size()}));
        return;
    }
    ASSERT_TRUE(weights.ok()) << weights.error().message();
    EXPECT_TRUE(weights.value().m == c.m);
    EXPECT_TRUE(weights.value().total == c.total);
}
INSTANTIATE_TEST_SUITE_P(Levels, LevelWeightsOf, ::testing::ValuesIn(kWeights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelWeights, PairWeightsOfTwoLevels) {
    // MDP scores 3, 3, 2½: an MDP of 3 with a resident weighs 8, the MDP of 2½ with a resident 7,
    // two residents 6.
    auto weights = LevelWeights::of({2, 1}, 3);
    ASSERT_TRUE(weights.ok());
    EXPECT_TRUE(weights.value().mdp_with_resident(0) == 8);
    EXPECT_TRUE(weights.value().mdp_with_resident(1) == 7);
    EXPECT_TRUE(weights.value().resident_pair() == 6);
    EXPECT_TRUE(weights.value().largest() == 8);
    EXPECT_THROW((void)weights.value().mdp_with_resident(2), Defect);
}

// ---------------------------------------------------------------------------------------------
// Parameters of a bracket

struct Expected {
    std::optional<Points> lowest_pab_score;
    std::vector<Points> mdp_scores;
    std::vector<Points> limbo_scores;
    std::uint64_t max_pairs;
    std::uint64_t m1;
    std::vector<Points> downfloater_scores;
    std::optional<procedures::relaxation::DepartureMeasure> least_departure = std::nullopt;
};

struct ParametersCase {
    const char* name;
    std::vector<PlayerRow> rows;
    std::vector<std::uint64_t> moved_down;
    std::vector<std::uint64_t> residents;
    std::vector<std::uint64_t> lower;
    Meetings met;
    bool relaxed;  // repeated games permitted
    std::optional<Expected> expected;
};
void PrintTo(const ParametersCase& c, std::ostream* os) { *os << c.name; }

const Points kThree = pts(3);
const Points kTwoAndHalf = pts(5, 2);
const Points kTwo = pts(2);
const Points kOnePoint = pts(1);

const ParametersCase kParameters[] = {
    // Residents 1-4; the lower players 5 and 6 have met, so each needs a resident and only one
    // pair stays within the bracket.
    {"NoMdpsLowerPlayersTakeResidents",
     {row(1, kTwo), row(2, kTwo), row(3, kTwo), row(4, kTwo), row(5, kOnePoint), row(6, kOnePoint)},
     {},
     {1, 2, 3, 4},
     {5, 6},
     {{{5, 6}, {1}}},
     false,
     Expected{std::nullopt, {}, {}, 1, 0, {kTwo, kTwo}}},
    // Five residents, everybody compatible and free to take the bye, nobody below.
    {"FiveResidentsOneSitsOut",
     {row(1, kTwo), row(2, kTwo), row(3, kTwo), row(4, kTwo), row(5, kTwo)},
     {},
     {1, 2, 3, 4, 5},
     {},
     {},
     false,
     Expected{kTwo, {}, {}, 2, 0, {kTwo}}},
    // The lower player has had the bye: a resident must sit out and the other must play him.
    {"ByeFallsToTheBracket",
     {row(1, kTwo), row(2, kTwo), row(3, kOnePoint, "", {earlier_bye(1)})},
     {},
     {1, 2},
     {3},
     {},
     false,
     Expected{kTwo, {}, {}, 0, 0, {kTwo, kTwo}}},
    // Two residents for three MDPs: both MDPs of 3 outweigh the one of 2½ (8 + 8 against 8 + 7),
    // which pairs the lower player.
    {"HigherLevelPairedFirst",
     {row(1, kThree), row(2, kThree), row(3, kTwoAndHalf), row(4, kTwo), row(5, kTwo), row(6, kOnePoint)},
     {1, 2, 3},
     {4, 5},
     {6},
     {},
     false,
     Expected{std::nullopt, {kThree, kThree, kTwoAndHalf}, {kTwoAndHalf}, 2, 2, {kTwoAndHalf}}},
    // MDP 1 has met both residents: the MDP of 2½ takes his place.
    {"BarredMdpStaysInLimbo",
     {row(1, kThree), row(2, kThree), row(3, kTwoAndHalf), row(4, kTwo), row(5, kTwo), row(6, kOnePoint)},
     {1, 2, 3},
     {4, 5},
     {6},
     {{{1, 4}, {1}}, {{1, 5}, {2}}},
     false,
     Expected{std::nullopt, {kThree, kThree, kTwoAndHalf}, {kThree}, 2, 2, {kThree}}},
    // Both MDPs have met both residents: they pair each other or the lower players, which counts
    // for neither MaxPairs nor M1.
    {"MdpsPairedOutsideTheBracketStayInLimbo",
     {row(1, kThree), row(2, kTwoAndHalf), row(3, kTwo), row(4, kTwo), row(5, kOnePoint), row(6, kOnePoint)},
     {1, 2},
     {3, 4},
     {5, 6},
     {{{1, 3}, {1}}, {{1, 4}, {2}}, {{2, 3}, {1}}, {{2, 4}, {2}}},
     false,
     Expected{std::nullopt, {kThree, kTwoAndHalf}, {kThree, kTwoAndHalf}, 1, 0, {kThree, kTwoAndHalf}}},
    // The MDPs may meet neither the residents nor the lower players: they must play each other,
    // which is no pair within the bracket, and both stay in Limbo.
    {"MdpsPairedWithEachOther",
     {row(1, kThree), row(2, kTwoAndHalf), row(3, kTwo), row(4, kTwo), row(5, kOnePoint), row(6, kOnePoint)},
     {1, 2},
     {3, 4},
     {5, 6},
     {{{1, 3}, {1}}, {{1, 4}, {2}}, {{2, 3}, {1}}, {{2, 4}, {2}}, {{1, 5}, {3}}, {{1, 6}, {3}}, {{2, 5}, {3}},
      {{2, 6}, {3}}},
     false,
     Expected{std::nullopt, {kThree, kTwoAndHalf}, {kThree, kTwoAndHalf}, 1, 0, {kThree, kTwoAndHalf}}},
    // The MDPs moved down in an order other than the round's: level 0 is the first MDP's score
    // (2½), so he takes the one resident and the MDP of 3 stays in Limbo.
    {"LevelsFollowTheOrderOfMdps",
     {row(1, kTwoAndHalf), row(2, kThree), row(3, kTwo), row(4, kOnePoint)},
     {1, 2},
     {3},
     {4},
     {},
     false,
     Expected{std::nullopt, {kTwoAndHalf, kThree}, {kThree}, 1, 1, {kThree}}},
    {"OddWithoutByeCandidate",
     {row(1, kTwo, "", {earlier_bye(1)}), row(2, kTwo, "", {earlier_bye(2)}),
      row(3, kOnePoint, "", {scored_unplayed(3)})},
     {},
     {1, 2},
     {3},
     {},
     false,
     std::nullopt},
    {"NoCompletePairing", {row(1, kTwo), row(2, kTwo)}, {}, {1, 2}, {}, {{{1, 2}, {1}}}, false, std::nullopt},
    // The two residents have met, and the lower player can only play the MDP. Every complete
    // pairing repeats one game; among those, the ones that pair the MDP with a resident win.
    {"RelaxedLeastDepartureThenWeights",
     {row(1, kThree), row(2, kTwo), row(3, kTwo), row(4, kOnePoint)},
     {1},
     {2, 3},
     {4},
     {{{2, 3}, {1}}, {{2, 4}, {2}}, {{3, 4}, {3}}},
     true,
     Expected{std::nullopt, {kThree}, {}, 1, 1, {kTwo}, procedures::relaxation::DepartureMeasure{1, 1, 0, 0, 0}}},
    {"RelaxedWithoutDepartureNeeded",
     {row(1, kTwo), row(2, kTwo)},
     {},
     {1, 2},
     {},
     {},
     true,
     Expected{std::nullopt, {}, {}, 1, 0, {}, procedures::relaxation::DepartureMeasure{}}},
};

class BracketParametersOf : public ::testing::TestWithParam<ParametersCase> {};

TEST_P(BracketParametersOf, OptimumOfTheBracket) {
    const ParametersCase& c = GetParam();
    auto facts = table(4, c.rows);
    std::optional<RelaxationProfile> profile;
    if (c.relaxed) profile = repeats_permitted();
    compatibility::PairCompatibility compatibility(profile, facts, met(c.met));
    const Points score = facts.player(pid(c.residents[0]))->score;
    const Bracket bracket{pids(c.moved_down), pids(c.residents), pids(c.lower), score, 2};
    auto parameters = BracketParameters::of(compatibility, bracket);
    ASSERT_TRUE(parameters.ok()) << parameters.error().message();
    if (!c.expected) {
        EXPECT_FALSE(parameters.value().has_value());
        return;
    }
    ASSERT_TRUE(parameters.value().has_value());
    const BracketParameters& p = *parameters.value();
    const Expected& e = *c.expected;
    EXPECT_EQ(p.lowest_pab_score, e.lowest_pab_score);
    EXPECT_EQ(p.least_departure, e.least_departure);
    EXPECT_EQ(p.mdp_scores, e.mdp_scores);
    EXPECT_EQ(p.limbo_scores, e.limbo_scores);
    EXPECT_EQ(p.m0, c.moved_down.size());
    EXPECT_EQ(p.max_pairs, e.max_pairs);
    EXPECT_EQ(p.m1, e.m1);
    EXPECT_EQ(p.players, c.moved_down.size() + c.residents.size());
    EXPECT_EQ(p.score, bracket.score);
    EXPECT_EQ(p.downfloater_scores(), e.downfloater_scores);
}
INSTANTIATE_TEST_SUITE_P(Brackets, BracketParametersOf, ::testing::ValuesIn(kParameters),
                         [](const auto& info) { return std::string(info.param.name); });

/// `count` MDPs of distinct scores 200, 199, ... and one resident on 0 points.
struct DistinctMdps {
    facts::RoundFacts facts;
    Bracket bracket;
};
DistinctMdps distinct_mdps(std::uint64_t count) {
    std::vector<PlayerRow> rows;
    std::vector<std::uint64_t> mdps;
    for (std::uint64_t id = 1; id <= count; ++id) {
        rows.push_back(row(id, pts(static_cast<std::int64_t>(201 - id))));
        mdps.push_back(id);
    }
    rows.push_back(row(count + 1, pts(0)));
    return {table(4, rows), Bracket{pids(mdps), pids({count + 1}), {}, pts(0), 2}};
}

TEST(BracketParametersOf, NinetyNineDistinctMdpsPassAndAHundredOverflow) {
    {
        const DistinctMdps round = distinct_mdps(99);
        compatibility::PairCompatibility compatibility(std::nullopt, round.facts, met({}));
        auto parameters = BracketParameters::of(compatibility, round.bracket);
        ASSERT_TRUE(parameters.ok()) << parameters.error().message();
        ASSERT_TRUE(parameters.value().has_value());
        // The one resident plays the highest MDP; the other 98 stay in Limbo.
        EXPECT_EQ(parameters.value()->m1, 1u);
        EXPECT_EQ(parameters.value()->max_pairs, 1u);
        ASSERT_EQ(parameters.value()->limbo_scores.size(), 98u);
        EXPECT_EQ(parameters.value()->limbo_scores.front(), pts(199));
    }
    {
        const DistinctMdps round = distinct_mdps(100);
        // 101 players: the resident may sit out, so the weights are what fails.
        compatibility::PairCompatibility compatibility(std::nullopt, round.facts, met({}));
        auto parameters = BracketParameters::of(compatibility, round.bracket);
        ASSERT_FALSE(parameters.ok());
        EXPECT_EQ(parameters.error().code(), "DUT_PARAMETER_WEIGHT_OVERFLOW");
        EXPECT_EQ(parameters.error(), DutchError(error::ParameterWeightOverflow{100, 100}));
    }
}

TEST(BracketParametersOf, RelaxedLeastMatchingBeyondTheWeightRangeOverflows) {
    // The level weights of 99 distinct MDPs fit, but under relaxation they are scaled below one
    // step of departure, which leaves the exact range: the same refusal, naming the MDPs.
    const DistinctMdps round = distinct_mdps(99);
    compatibility::PairCompatibility compatibility(repeats_permitted(), round.facts, met({}));
    auto parameters = BracketParameters::of(compatibility, round.bracket);
    ASSERT_FALSE(parameters.ok());
    EXPECT_EQ(parameters.error(), DutchError(error::ParameterWeightOverflow{99, 99}));
}

TEST(BracketParametersOf, RefusalsOfTheGraphPassThrough) {
    auto facts = table(4, {row(1, kTwo), row(2, kTwo)});
    compatibility::PairCompatibility compatibility(std::nullopt, facts, met({}));
    auto stranger = BracketParameters::of(compatibility, Bracket{{}, pids({1, 2}), pids({9}), kTwo, 1});
    ASSERT_FALSE(stranger.ok());
    EXPECT_EQ(stranger.error().code(), "DUT_PLAYER_NOT_TO_BE_PAIRED");
    auto twice = BracketParameters::of(compatibility, Bracket{pids({1}), pids({1, 2}), {}, kTwo, 1});
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().code(), "DUT_DUPLICATE_PLAYER");
}

TEST(BracketParametersDownfloaterScores, InconsistentCountsAreADefect) {
    BracketParameters parameters;
    parameters.players = 2;
    parameters.max_pairs = 2;
    EXPECT_THROW((void)parameters.downfloater_scores(), Defect);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters
