#include "quorvane_core/systems/swiss/fide_dutch/compatibility/relaxed.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::systems::swiss::fide_dutch::compatibility::relaxed {
namespace {

using Byes = std::vector<std::optional<DepartureMeasure>>;

constexpr DepartureMeasure kZero{};
constexpr DepartureMeasure kRepeat{1, 1, 0, 0, 0};
constexpr DepartureMeasure kConflict{0, 0, 0, 0, 1};
const __int128 kLimit = static_cast<__int128>(1) << 100;

std::vector<VertexPair> pairs_of(const std::vector<MeasuredPair>& measured) {
    std::vector<VertexPair> pairs;
    for (const auto& m : measured) pairs.emplace_back(m.u, m.v);
    return pairs;
}

std::vector<std::size_t> every_vertex(std::size_t n) {
    std::vector<std::size_t> all(n);
    for (std::size_t v = 0; v < n; ++v) all[v] = v;
    return all;
}

GraphRelaxation made(std::size_t n, const std::vector<MeasuredPair>& pairs, Byes byes) {
    auto relaxation = GraphRelaxation::make(n, pairs, std::move(byes));
    if (!relaxation.ok()) throw std::runtime_error("weights overflow");
    return std::move(relaxation).value();
}

// Four players, no bye: one pair repeats a game, two pairs have colour conflicts, the rest are
// clean. The repeat must be avoided even at the price of two colour conflicts.
const std::vector<MeasuredPair> kFour = {
    {0, 1, kRepeat}, {2, 3, kZero}, {0, 2, kConflict}, {1, 3, kConflict}, {0, 3, kZero},
};

TEST(GraphRelaxation, MixedRadixWeightsOfTheFourPlayerExample) {
    GraphRelaxation relaxation = made(4, kFour, Byes(4));
    // E = 2 and the maxima (1, 1, 0, 0, 1) give the radices 3, 3, 1, 1, 3.
    EXPECT_EQ(relaxation.place_values(), (std::array<__int128, 5>{9, 3, 3, 3, 1}));
    EXPECT_EQ(relaxation.range(), 27);
    EXPECT_EQ(relaxation.encode(kRepeat), 12);
    EXPECT_EQ(relaxation.encode(kConflict), 1);
    // The zero pairs are edges but not stored.
    EXPECT_EQ(relaxation.pair_measures().size(), 3u);
    EXPECT_EQ(relaxation.measure_of(3, 1), kConflict);
    EXPECT_EQ(relaxation.measure_of(2, 3), kZero);
    // 0-2 and 1-3 (two conflicts, -2) beat 0-1 with 2-3 (-12); 0-3 leaves 1-2, which is no edge.
    EXPECT_EQ(relaxation.least(), (DepartureMeasure{0, 0, 0, 0, 2}));
    auto least = relaxation.least_matching(pairs_of(kFour), {});
    ASSERT_TRUE(least.ok());
    ASSERT_TRUE(least.value());
    EXPECT_EQ(least.value()->pairs, (std::vector<VertexPair>{{0, 2}, {1, 3}}));
    EXPECT_EQ(least.value()->bye, std::nullopt);
    EXPECT_EQ(least.value()->measure, (DepartureMeasure{0, 0, 0, 0, 2}));
}

TEST(GraphRelaxation, NoPlayersGiveTheEmptyMatching) {
    GraphRelaxation relaxation = made(0, {}, {});
    EXPECT_EQ(relaxation.least(), kZero);
    EXPECT_EQ(relaxation.range(), 1);
    auto least = relaxation.least_matching({}, {});
    ASSERT_TRUE(least.ok() && least.value());
    EXPECT_EQ(*least.value(), (LeastMatching{std::nullopt, {}, kZero}));
}

TEST(GraphRelaxation, OddCountWithoutAdmissibleByeHasNoCompleteMatching) {
    std::vector<MeasuredPair> pairs = {{0, 1, kZero}, {1, 2, kZero}, {0, 2, kZero}};
    GraphRelaxation relaxation = made(3, pairs, Byes(3));
    EXPECT_EQ(relaxation.least(), std::nullopt);
    auto least = relaxation.least_matching(pairs_of(pairs), every_vertex(3));
    ASSERT_TRUE(least.ok());
    EXPECT_EQ(least.value(), std::nullopt);
    WeightSource zero{[](std::size_t, std::size_t) -> __int128 { return 0; }, 5};
    auto weighted = relaxation.least_matching(pairs_of(pairs), every_vertex(3), zero);
    ASSERT_TRUE(weighted.ok());
    EXPECT_EQ(weighted.value(), std::nullopt);
}

TEST(GraphRelaxation, AllZeroMeasuresHaveUnitRadices) {
    std::vector<MeasuredPair> pairs = {{0, 1, kZero}, {1, 2, kZero}, {0, 2, kZero}};
    GraphRelaxation relaxation = made(3, pairs, Byes{kZero, std::nullopt, kZero});
    EXPECT_EQ(relaxation.place_values(), (std::array<__int128, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(relaxation.range(), 1);
    EXPECT_EQ(relaxation.least(), kZero);
    EXPECT_TRUE(relaxation.pair_measures().empty());
}

TEST(GraphRelaxation, TheByeCarriesItsMeasure) {
    // Three players: 1 may take the bye with an earlier bye behind him, 2 without any.
    const DepartureMeasure earlier_bye{0, 0, 1, 1, 0};
    std::vector<MeasuredPair> pairs = {{0, 1, kZero}, {0, 2, kZero}, {1, 2, kZero}};
    GraphRelaxation relaxation = made(3, pairs, Byes{std::nullopt, earlier_bye, kZero});
    EXPECT_EQ(relaxation.least(), kZero);
    auto free_bye = relaxation.least_matching(pairs_of(pairs), every_vertex(3));
    ASSERT_TRUE(free_bye.ok() && free_bye.value());
    EXPECT_EQ(free_bye.value()->bye, 2u);
    EXPECT_EQ(free_bye.value()->pairs, (std::vector<VertexPair>{{0, 1}}));
    // Restricted to the player with the earlier bye, the least departure is out of reach.
    const std::vector<std::size_t> only_one = {1};
    auto costly = relaxation.least_matching(pairs_of(pairs), only_one);
    ASSERT_TRUE(costly.ok());
    EXPECT_EQ(costly.value(), std::nullopt);
    // Vertices out of range or without an admissible bye are ignored, repeats are harmless.
    const std::vector<std::size_t> noisy = {7, 0, 2, 2};
    auto tolerant = relaxation.least_matching(pairs_of(pairs), noisy);
    ASSERT_TRUE(tolerant.ok() && tolerant.value());
    EXPECT_EQ(tolerant.value()->bye, 2u);
}

TEST(GraphRelaxation, RestrictionReachingOnlyALargerDepartureAnswersNone) {
    GraphRelaxation relaxation = made(4, kFour, Byes(4));
    // Without the pair 0-2 the only complete matching is 0-1 with 2-3, which repeats a game.
    const std::vector<VertexPair> without = {{0, 1}, {2, 3}, {1, 3}, {0, 3}};
    auto least = relaxation.least_matching(without, {});
    ASSERT_TRUE(least.ok());
    EXPECT_EQ(least.value(), std::nullopt);
}

TEST(GraphRelaxation, BaseWeightsChooseOnlyAmongLeastDepartures) {
    // Base weights favour 0-3 with 1-2 most, but 1-2 is a colour conflict, so that matching
    // loses whatever the base weights say; among the clean matchings they pick 0-2 with 1-3.
    std::vector<MeasuredPair> pairs = {{0, 1, kZero}, {2, 3, kZero}, {0, 2, kZero},
                                       {1, 3, kZero}, {0, 3, kZero}, {1, 2, kConflict}};
    GraphRelaxation relaxation = made(4, pairs, Byes(4));
    WeightSource source{[](std::size_t u, std::size_t v) -> __int128 {
                            if (u == 0 && v == 3) return 100;
                            if (u == 1 && v == 2) return 100;
                            if (u == 0 && v == 2) return 40;
                            if (u == 1 && v == 3) return 40;
                            return 0;
                        },
                        100};
    auto least = relaxation.least_matching(pairs_of(pairs), {}, source);
    ASSERT_TRUE(least.ok() && least.value());
    EXPECT_EQ(least.value()->pairs, (std::vector<VertexPair>{{0, 2}, {1, 3}}));
    EXPECT_EQ(least.value()->measure, kZero);
}

TEST(GraphRelaxation, BaseWeightsAreAddedAsGiven) {
    GraphRelaxation relaxation = made(4, kFour, Byes(4));
    using Weight = std::function<__int128(std::size_t, std::size_t)>;
    auto constant = [](__int128 value) -> Weight { return [value](std::size_t, std::size_t) { return value; }; };
    // Only the repeated pair 0-1 gets a base weight.
    auto on_repeat = [](__int128 value) -> Weight {
        return [value](std::size_t u, std::size_t v) -> __int128 { return u == 0 && v == 1 ? value : 0; };
    };
    enum class Answer { Least, None, Overflow };
    struct Case {
        const char* name;
        Weight weight;
        __int128 largest;
        Answer answer;
    };
    const Case cases[] = {
        // With no bound (0, or negative) K = 1 and the base weights are added to the unscaled
        // departure weights.
        {"ZeroWeightsUnderZeroBound", constant(0), 0, Answer::Least},
        {"ZeroWeightsUnderNegativeBound", constant(0), -5, Answer::Least},
        {"PositiveWeightUnderZeroBound", constant(1), 0, Answer::Least},
        {"WeightAboveItsBound", constant(8), 7, Answer::Least},
        {"NegativeWeight", constant(-1), 7, Answer::Least},
        {"AtTheBound", constant(7), 7, Answer::Least},
        // Under no bound, 100 on the repeat (-12) outweighs two colour conflicts (-2): the
        // matching found repeats a game, which is not the least departure, so there is no answer.
        {"UnboundedWeightWinsARepeat", on_repeat(100), 0, Answer::None},
        // Under a bound that covers it, K = 2·100 + 1 keeps the departure first.
        {"BoundedWeightCannot", on_repeat(100), 100, Answer::Least},
        // A base weight that drives a clean pair's weight beyond 2^100.
        {"WeightBeyondTheRange", constant(kLimit + 1), 0, Answer::Overflow},
        // T·K + W beyond 2^100: the scaled departure would leave the exact range.
        {"BoundBeyondTheRange", constant(0), kLimit / 27, Answer::Overflow},
        // E·W + 1 itself leaves the signed 128-bit range.
        {"ScaleOverflows", constant(0), std::numeric_limits<__int128>::max() / 2 + 1, Answer::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto least = relaxation.least_matching(pairs_of(kFour), {}, WeightSource{c.weight, c.largest});
        if (c.answer == Answer::Overflow) {
            ASSERT_FALSE(least.ok());
            EXPECT_EQ(least.error(), WeightOverflow{});
            continue;
        }
        ASSERT_TRUE(least.ok());
        if (c.answer == Answer::None) {
            EXPECT_EQ(least.value(), std::nullopt);
            continue;
        }
        ASSERT_TRUE(least.value());
        EXPECT_EQ(least.value()->measure, (DepartureMeasure{0, 0, 0, 0, 2}));
    }
}

TEST(GraphRelaxation, WeightsBeyondTheRangeAreRefused) {
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        std::size_t n;
        DepartureMeasure pair;
        DepartureMeasure bye;
        bool overflow;
    };
    const Case cases[] = {
        // 2^20 meetings on one pair of 4 players: radices 3, 2^21 + 1, 1, 1, 1 fit easily.
        {"Fits", 4, {1, 1u << 20, 0, 0, 0}, kZero, false},
        // Each radix alone is below 2^100 but their product is not.
        {"ProductBeyond2To100", 4, {1u << 20, 1u << 20, 1u << 20, 1u << 20, 1u << 20}, kZero, true},
        // A count total that does not fit 64 bits: E·M + Y wraps as a 64-bit count.
        {"TotalBeyond64Bits", 4, {0, 0, 0, 0, huge / 2 + 1}, kZero, true},
        {"ByeTotalBeyond64Bits", 3, {0, 0, 0, 0, huge}, {0, 0, 0, 0, 1}, true},
        // Radices of 2^64 each: the unchecked product wraps 128 bits to a small number.
        {"ProductWrapsInt128", 3, {huge, huge, huge, huge, huge}, kZero, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeasuredPair> pairs = {{0, 1, c.pair}};
        Byes byes(c.n);
        if (c.n % 2 == 1) byes[2] = c.bye;
        auto relaxation = GraphRelaxation::make(c.n, pairs, byes);
        EXPECT_EQ(!relaxation.ok(), c.overflow);
        if (relaxation.ok()) {
            EXPECT_LE(relaxation.value().range(), kLimit);
        }
    }
}

// An independent oracle: every complete matching of a small graph, the least measure among them.
void complete_matchings(std::size_t n, const std::vector<std::vector<std::optional<DepartureMeasure>>>& pair,
                        const Byes& byes, std::vector<bool>& used, bool bye_taken, DepartureMeasure so_far,
                        std::optional<DepartureMeasure>& best) {
    std::size_t first = 0;
    while (first < n && used[first]) ++first;
    if (first == n) {
        if ((n % 2 == 0 || bye_taken) && (!best || so_far < *best)) best = so_far;
        return;
    }
    auto add = [](DepartureMeasure a, const DepartureMeasure& b) {
        return DepartureMeasure{a.repeated_games + b.repeated_games, a.earlier_meetings + b.earlier_meetings,
                                a.ineligible_byes + b.ineligible_byes,
                                a.ineligibility_reasons + b.ineligibility_reasons,
                                a.colour_conflicts + b.colour_conflicts};
    };
    used[first] = true;
    if (n % 2 == 1 && !bye_taken && byes[first])
        complete_matchings(n, pair, byes, used, true, add(so_far, *byes[first]), best);
    for (std::size_t other = first + 1; other < n; ++other) {
        if (used[other] || !pair[first][other]) continue;
        used[other] = true;
        complete_matchings(n, pair, byes, used, bye_taken, add(so_far, *pair[first][other]), best);
        used[other] = false;
    }
    used[first] = false;
}

TEST(GraphRelaxation, LeastDepartureAgreesWithEnumeration) {
    std::mt19937_64 random(20260201);
    for (int round = 0; round < 300; ++round) {
        const std::size_t n = random() % 9;
        std::vector<std::vector<std::optional<DepartureMeasure>>> table(n, std::vector<std::optional<DepartureMeasure>>(n));
        std::vector<MeasuredPair> pairs;
        auto small_measure = [&]() {
            auto digit = [&]() -> std::uint64_t { return random() % 4 == 0 ? random() % 3 : 0; };
            return DepartureMeasure{digit(), digit(), digit(), digit(), digit()};
        };
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v) {
                if (random() % 3 == 0) continue;
                DepartureMeasure m = small_measure();
                table[u][v] = m;
                pairs.push_back({u, v, m});
            }
        Byes byes(n);
        for (std::size_t v = 0; v < n; ++v)
            if (random() % 2 == 0) byes[v] = small_measure();

        std::vector<bool> used(n, false);
        std::optional<DepartureMeasure> expected;
        complete_matchings(n, table, byes, used, false, {}, expected);

        GraphRelaxation relaxation = made(n, pairs, byes);
        SCOPED_TRACE(round);
        ASSERT_EQ(relaxation.least(), expected);
        auto least = relaxation.least_matching(pairs_of(pairs), every_vertex(n));
        ASSERT_TRUE(least.ok());
        ASSERT_EQ(least.value().has_value(), expected.has_value());
        if (!expected) continue;
        // The matching returned is a complete matching of that measure.
        const LeastMatching& found = *least.value();
        EXPECT_EQ(found.measure, *expected);
        EXPECT_EQ(found.bye.has_value(), n % 2 == 1);
        EXPECT_EQ(found.pairs.size(), n / 2);
        std::vector<int> seen(n, 0);
        for (auto [u, v] : found.pairs) {
            EXPECT_LT(u, v);
            EXPECT_TRUE(table[u][v].has_value());
            ++seen[u];
            ++seen[v];
        }
        if (found.bye) {
            EXPECT_TRUE(byes[*found.bye].has_value());
            ++seen[*found.bye];
        }
        for (std::size_t v = 0; v < n; ++v) EXPECT_EQ(seen[v], 1);
    }
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility::relaxed
