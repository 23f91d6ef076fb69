/*
 * Tests the building of weighted graphs, the matching solver and the two complete-matching
 * functions. Tables of small cases pin exact answers as text, including which of several equal
 * optima comes back. Random graphs are then solved and compared with the exhaustive searches in
 * `testing`, where the returned matching is first checked for faults and its weight then set
 * against the best one. The random tests share one generator and use fixed seeds, so the same
 * library draws the same graphs on each run.
 */
#include "quorvane_core/algorithms/matching/weighted.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/algorithms/matching/matching_support.hpp"
#include "quorvane_core/algorithms/matching/weighted_solver.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::algorithms::matching::weighted {
namespace {

using error::DuplicateEdge;
using error::SelfLoop;
using error::VertexOutOfRange;
using error::WeightOutOfRange;
using testing::text;

constexpr __int128 kBound = kWeightBound;
// All 128 bits set and shifted right by one leaves the sign bit clear, which is 2^127 - 1. The
// smallest value is written below as `-kLargest - 1`, since negating it directly would overflow.
constexpr __int128 kLargest = static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1);

// Throws when the graph is refused, so a mistake in a test's own edges shows up as such and not as
// a wrong matching.
WeightedGraph graph_of(std::size_t vertex_count, const std::vector<WeightedEdge>& edges) {
    auto made = WeightedGraph::make(vertex_count, edges);
    if (!made.ok()) throw std::runtime_error("bad test graph: " + made.error().debug());
    return std::move(made).value();
}

// The solver's matching as "0-3 1-2 unmatched 4".
std::string solved(const WeightedGraph& graph, bool maximum_cardinality) {
    const Solver solver = Solver::solve(graph, maximum_cardinality);
    Matching matching;
    for (std::size_t v = 0; v < graph.vertex_count(); ++v) {
        matching.partner.push_back(solver.partner(v));
        if (solver.partner(v)) ++matching.pairs;
    }
    // The loop counted every matched vertex, so two per pair; halving gives the pairs. For 0-3 1-2
    // it counted 4, which becomes 2.
    matching.pairs /= 2;
    return matching.debug();
}

// "none" when no complete matching exists, else the matching's pairs.
std::string completed(const WeightedGraph& graph, const std::vector<std::size_t>& eligible) {
    // Three outcomes become one string: a refused argument gives the error, a valid question
    // without an answer gives "none", and otherwise the matching is printed. The outer result must
    // be checked before the inner optional is read.
    auto result = maximum_weight_complete_matching(graph, eligible);
    if (!result.ok()) return result.error().debug();
    if (!result.value()) return "none";
    return result.value()->debug();
}

// Each pair is listed once with the lower vertex first, so n vertices give n(n-1)/2 edges: 4
// vertices give 6. All weights are equal, which makes these graphs pure tie-breaking cases.
std::vector<WeightedEdge> complete_graph(std::size_t vertex_count, __int128 weight) {
    std::vector<WeightedEdge> edges;
    for (std::size_t u = 0; u < vertex_count; ++u)
        for (std::size_t v = u + 1; v < vertex_count; ++v) edges.push_back({u, v, weight});
    return edges;
}

// ---------------------------------------------------------------------------------------------
// Building a graph

struct BuildCase {
    const char* name;
    std::size_t vertex_count;
    std::vector<WeightedEdge> edges;
    std::string expected;  // the stored edges as "u-v:w", or the error's debug form
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name for
// the parameter.
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

// Gives the stored edges in the order the graph holds them, so the expected text checks both the
// order of the endpoints and the sorting of the list.
std::string built(const BuildCase& c) {
    auto made = WeightedGraph::make(c.vertex_count, c.edges);
    if (!made.ok()) return made.error().debug();
    std::string stored;
    for (const WeightedEdge& e : made.value().edges())
        stored += fmt::format("{}{}-{}:{}", stored.empty() ? "" : " ", e.u, e.v, e.weight);
    return stored;
}

// The cases also fix the order of the checks. An edge 3-3 in a graph of 3 vertices is reported as
// out of range, not as a loop, and the first bad edge in the list decides. Errors that name a pair
// give it with the lower vertex first, so 5-2 and 2-5 clash as 2-5. Weights equal to the bound
// pass on both sides, and one step beyond is refused.
const BuildCase kBuilds[] = {
    {"EndpointsNormalisedAndSorted", 6, {{5, 2, 7}, {1, 0, -3}, {0, 4, 1}}, "0-1:-3 0-4:1 2-5:7"},
    {"DuplicateNamesNormalisedPair", 6, {{5, 2, 7}, {2, 5, 1}}, "DuplicateEdge { u: 2, v: 5 }"},
    {"WeightBoundsAccepted", 3, {{0, 1, kBound}, {1, 2, -kBound}},
     fmt::format("0-1:{} 1-2:{}", text(kBound), text(-kBound))},
    {"WeightAboveBound", 3, {{2, 1, kBound + 1}},
     fmt::format("WeightOutOfRange {{ u: 1, v: 2, weight: {} }}", text(kBound + 1))},
    {"WeightBelowBound", 3, {{1, 0, -kBound - 1}},
     fmt::format("WeightOutOfRange {{ u: 0, v: 1, weight: {} }}", text(-kBound - 1))},
    {"LargestInt128NotWrapped", 3, {{0, 1, kLargest}},
     "WeightOutOfRange { u: 0, v: 1, weight: 170141183460469231731687303715884105727 }"},
    {"SmallestInt128NotWrapped", 3, {{1, 2, -kLargest - 1}},
     "WeightOutOfRange { u: 1, v: 2, weight: -170141183460469231731687303715884105728 }"},
    {"FirstEndpointOutOfRange", 3, {{0, 1, 1}, {3, 0, 1}}, "VertexOutOfRange { vertex: 3, vertex_count: 3 }"},
    {"SecondEndpointOutOfRange", 3, {{0, 4, 1}}, "VertexOutOfRange { vertex: 4, vertex_count: 3 }"},
    {"LoopBeyondCountIsOutOfRange", 3, {{3, 3, 1}}, "VertexOutOfRange { vertex: 3, vertex_count: 3 }"},
    {"SelfLoop", 3, {{2, 2, 1}}, "SelfLoop { vertex: 2 }"},
    {"FirstBadEdgeWins", 3, {{0, 0, 1}, {0, 9, 1}}, "SelfLoop { vertex: 0 }"},
    // Duplicates are found only after every edge passed its own checks.
    {"BadWeightBeforeDuplicate", 3, {{0, 1, 1}, {0, 1, 2}, {1, 2, kBound * 2}},
     fmt::format("WeightOutOfRange {{ u: 1, v: 2, weight: {} }}", text(kBound * 2))},
};
class WeightedGraphMake : public ::testing::TestWithParam<BuildCase> {};

TEST_P(WeightedGraphMake, StoresCanonicalEdgesOrRefuses) {
    EXPECT_EQ(built(GetParam()), GetParam().expected);
}
// The case's name becomes part of the test's name, so names must be unique within the table and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Edges, WeightedGraphMake, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeightedGraphMake, ErrorCarriesTheExactFields) {
    auto made = WeightedGraph::make(6, {{5, 2, -kBound - 1}});
    ASSERT_FALSE(made.ok());
    // The edge was given as 5-2, yet the error holds 2 and 5. Comparing the error value itself
    // checks the fields directly, not just their printed form.
    EXPECT_EQ(made.error(), MatchingError(WeightOutOfRange{2, 5, -kBound - 1}));
}

// ---------------------------------------------------------------------------------------------
// Complete matchings: existence, the odd case, and which optimum is returned

struct CompleteCase {
    const char* name;
    std::size_t vertex_count;
    std::vector<WeightedEdge> edges;
    std::vector<std::size_t> eligible;
    std::string expected;  // "none", the matching, or the error's debug form
};

void PrintTo(const CompleteCase& c, std::ostream* out) { *out << c.name; }

// Leaving 0 over gives 5 + 2, leaving 2 over 1 + 2, leaving 4 over 1 + 3.
const std::vector<WeightedEdge> kPathOfFive = {{0, 1, 1}, {1, 2, 5}, {2, 3, 3}, {3, 4, 2}};

// Where several optima exist, the expected text names the one the solver picks, so a changed scan
// order breaks these cases even if the weights stay right. In HeavierPairsWin, 0-1 with 2-3 gives
// 100 - 50 = 50 and beats 0-2 with 1-3, which gives 2. An eligible vertex out of range is refused
// even for an even count, where nobody stays over, and a repeated one counts once.
const CompleteCase kCompletes[] = {
    {"NoVertices", 0, {}, {}, ""},
    {"TwoVerticesNoEdge", 2, {}, {}, "none"},
    {"OneEligibleVertex", 1, {}, {0}, "unmatched 0"},
    {"OneVertexNoneEligible", 1, {}, {}, "none"},
    {"OddWithoutEligible", 3, complete_graph(3, 5), {}, "none"},
    // Leaving 1 over needs the pair 0-2, which is no edge; 0 and 2 may not stay over.
    {"PathCentreEligible", 3, {{0, 1, 1}, {1, 2, 1}}, {1}, "none"},
    {"PathEndEligible", 3, {{0, 1, 1}, {1, 2, 1}}, {2}, "0-1 unmatched 2"},
    {"EligibleAtCountEvenIfEven", 4, complete_graph(4, 1), {4},
     "VertexOutOfRange { vertex: 4, vertex_count: 4 }"},
    {"FirstBadEligibleReported", 3, complete_graph(3, 1), {0, 7, 5},
     "VertexOutOfRange { vertex: 7, vertex_count: 3 }"},
    {"RepeatedEligibleOnce", 5, complete_graph(5, 0), {3, 3, 3}, "0-4 1-2 unmatched 3"},
    {"HeavierPairsWin", 4, {{0, 1, 100}, {2, 3, -50}, {0, 2, 1}, {1, 3, 1}}, {}, "0-1 2-3"},
    // Completeness comes before weight: the single edge 0-1 weighs more than 0-2 with 1-3.
    {"CompleteBeforeHeavy", 4, {{0, 1, 100}, {0, 2, 1}, {1, 3, 1}}, {}, "0-2 1-3"},
    {"NegativeWeightsStillMatched", 2, {{0, 1, -kBound}}, {}, "0-1"},
    {"OddLeavesTheBestEligible", 5, kPathOfFive, {4, 2, 0}, "1-2 3-4 unmatched 0"},
    {"OddLeavesOnlyAnEligible", 5, kPathOfFive, {4, 2}, "0-1 2-3 unmatched 4"},
    // Ties, settled by the solver's fixed scan orders.
    {"EqualSquareOfFour", 4, complete_graph(4, 7), {}, "0-3 1-2"},
    {"EqualTriangleAllEligible", 3, complete_graph(3, 7), {0, 1, 2}, "0-2 unmatched 1"},
    {"ZeroFiveAllEligible", 5, complete_graph(5, 0), {4, 0, 2, 1, 3}, "1-4 2-3 unmatched 0"},
    {"ZeroFiveOnlyThreeEligible", 5, complete_graph(5, 0), {3}, "0-4 1-2 unmatched 3"},
};
class CompleteMatching : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteMatching, ReturnsTheFixedOptimum) {
    const CompleteCase& c = GetParam();
    // The comparison is on the whole matching, not only its weight, so ties must be settled the
    // same way every time.
    EXPECT_EQ(completed(graph_of(c.vertex_count, c.edges), c.eligible), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, CompleteMatching, ::testing::ValuesIn(kCompletes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompleteMatching, ResultFieldsOfTheOddCase) {
    auto result = maximum_weight_complete_matching(graph_of(3, complete_graph(3, 7)),
                                                   std::vector<std::size_t>{0, 1, 2});
    ASSERT_TRUE(result.ok() && result.value());
    const Matching& matching = *result.value();
    EXPECT_EQ(matching.pairs, 1u);
    // Vertices 0 and 2 name each other and 1 has no partner, so the table keeps one entry per
    // vertex, including the one left over.
    EXPECT_EQ(matching.partner, (std::vector<std::optional<std::size_t>>{2, std::nullopt, 0}));
}

// ---------------------------------------------------------------------------------------------
// The solver itself

struct SolverCase {
    const char* name;
    std::size_t vertex_count;
    bool maximum_cardinality;
    std::string expected;
    std::vector<WeightedEdge> edges;
};

void PrintTo(const SolverCase& c, std::ostream* out) { *out << c.name; }

// Each triangle has three vertices and so cannot be matched within itself. A matching of all six
// needs the bridge 2-3, which gives 2 + 1 + 2 = 5.
const std::vector<WeightedEdge> kTwoTriangles = {{0, 1, 2}, {0, 2, 2}, {1, 2, 2}, {2, 3, 1},
                                                 {3, 4, 2}, {3, 5, 2}, {4, 5, 2}};

// The flag decides between weight and size. On the path with weights 1, 5, 1 the middle edge alone
// gives 5 against 1 + 1 = 2, so it wins without the flag; with it, two pairs win although they
// weigh less. In the same way an edge of weight -5 is used only when the flag asks for most pairs.
const SolverCase kSolverCases[] = {
    {"NoVertices", 0, true, "", {}},
    {"NoEdges", 3, true, "unmatched 0 1 2", {}},
    {"NegativeEdgeInCardinalityMode", 2, true, "0-1", {{0, 1, -5}}},
    {"NegativeEdgeLeftOtherwise", 2, false, "unmatched 0 1", {{0, 1, -5}}},
    {"HeavyPairBeatsTwoLight", 4, false, "1-2 unmatched 0 3", {{0, 1, 1}, {1, 2, 5}, {2, 3, 1}}},
    {"TwoLightWithCardinality", 4, true, "0-1 2-3", {{0, 1, 1}, {1, 2, 5}, {2, 3, 1}}},
    // Vertex 3, queued last, is scanned first and takes its smallest neighbour 0.
    {"EqualCycleOfFour", 4, true, "0-3 1-2", {{0, 1, 3}, {1, 2, 3}, {2, 3, 3}, {0, 3, 3}}},
    {"EqualCompleteFour", 4, true, "0-3 1-2", complete_graph(4, 3)},
    {"EqualCompleteSix", 6, true, "0-5 1-4 2-3", complete_graph(6, 3)},
    // A blossom is made, dissolved at the end of its stage and made again in the same slot.
    {"TwoTrianglesJoined", 6, true, "0-1 2-3 4-5", kTwoTriangles},
    // Graphs with one optimum each, whose runs make, nest, relabel and expand S- and T-blossoms,
    // in mid-stage and at the end of a stage.
    {"SBlossom", 4, false, "0-1 2-3",
     {{0, 1, 8}, {0, 2, 9}, {1, 2, 10}, {2, 3, 7}}},
    {"SBlossomThenAugment", 6, false, "0-5 1-2 3-4",
     {{0, 1, 8}, {0, 2, 9}, {1, 2, 10}, {2, 3, 7}, {0, 5, 5}, {3, 4, 6}}},
    {"TBlossom", 6, false, "0-5 1-2 3-4",
     {{0, 1, 9}, {0, 2, 8}, {1, 2, 10}, {0, 3, 5}, {3, 4, 4}, {0, 5, 3}}},
    {"NestedS", 6, false, "0-2 1-3 4-5",
     {{0, 1, 9}, {0, 2, 9}, {1, 2, 10}, {1, 3, 8}, {2, 4, 8}, {3, 4, 10}, {4, 5, 6}}},
    {"RelabelNestedS", 8, false, "0-1 2-3 4-5 6-7",
     {{0, 1, 10}, {0, 6, 10}, {1, 2, 12}, {2, 3, 20}, {2, 4, 20}, {3, 4, 25}, {4, 5, 10}, {5, 6, 10},
      {6, 7, 8}}},
    {"ExpandNestedS", 8, false, "0-1 2-4 3-5 6-7",
     {{0, 1, 8}, {0, 2, 8}, {1, 2, 10}, {1, 3, 12}, {2, 4, 12}, {3, 4, 14}, {3, 5, 12}, {4, 6, 12},
      {5, 6, 14}, {6, 7, 12}}},
    {"ExpandSThenT", 8, false, "0-5 1-2 3-7 4-6",
     {{0, 1, 23}, {0, 4, 22}, {0, 5, 15}, {1, 2, 25}, {2, 3, 22}, {3, 4, 25}, {3, 7, 14}, {4, 6, 13}}},
    {"NestedSExpandT", 8, false, "0-7 1-2 3-6 4-5",
     {{0, 1, 19}, {0, 2, 20}, {0, 7, 8}, {1, 2, 25}, {1, 3, 18}, {2, 4, 18}, {3, 4, 13}, {3, 6, 7},
      {4, 5, 7}}},
    {"ExpandTNasty", 10, false, "0-5 1-2 3-7 4-6 8-9",
     {{0, 1, 45}, {0, 4, 45}, {1, 2, 50}, {2, 3, 45}, {3, 4, 50}, {0, 5, 30}, {2, 8, 35}, {3, 7, 35},
      {4, 6, 26}, {8, 9, 5}}},
    {"ExpandTNastyOther", 10, false, "0-5 1-2 3-7 4-6 8-9",
     {{0, 1, 45}, {0, 4, 45}, {1, 2, 50}, {2, 3, 45}, {3, 4, 50}, {0, 5, 30}, {2, 8, 35}, {3, 7, 26},
      {4, 6, 40}, {8, 9, 5}}},
    {"ExpandTLeastSlack", 10, false, "0-5 1-2 3-7 4-6 8-9",
     {{0, 1, 45}, {0, 4, 45}, {1, 2, 50}, {2, 3, 45}, {3, 4, 50}, {0, 5, 30}, {2, 8, 35}, {3, 7, 28},
      {4, 6, 26}, {8, 9, 5}}},
    {"ExpandNestedTNasty", 12, false, "0-7 1-2 3-5 4-8 6-9 10-11",
     {{0, 1, 45}, {0, 6, 45}, {1, 2, 50}, {2, 3, 45}, {3, 4, 95}, {3, 5, 94}, {4, 5, 94}, {5, 6, 50},
      {0, 7, 30}, {2, 10, 35}, {4, 8, 36}, {6, 9, 26}, {10, 11, 5}}},
    {"RelabelExpandNested", 10, false, "0-1 2-4 3-8 5-6 7-9",
     {{0, 1, 40}, {0, 2, 40}, {1, 2, 60}, {1, 3, 55}, {2, 4, 55}, {3, 4, 50}, {0, 7, 15}, {4, 6, 30},
      {6, 5, 10}, {7, 9, 10}, {3, 8, 30}}},
};
class WeightedSolver : public ::testing::TestWithParam<SolverCase> {};

TEST_P(WeightedSolver, MatchesAsFixed) {
    const SolverCase& c = GetParam();
    // `solved` reads the solver directly, without the layer that handles eligible vertices, so a
    // failure here points at the solver or at the graph.
    EXPECT_EQ(solved(graph_of(c.vertex_count, c.edges), c.maximum_cardinality), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, WeightedSolver, ::testing::ValuesIn(kSolverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Properties over many random graphs, against an exhaustive oracle

struct RandomGraph {
    // `random_graph` fills this with each edge's lower vertex first and the eligible vertices
    // ascending without repeats. The tests that reorder the input start from this form.
    std::size_t vertex_count;
    std::vector<WeightedEdge> edges;
    std::vector<std::size_t> eligible;
};

// Weights come in four flavours: few distinct small values (many ties), small mixed, wide, and
// near the bounds of the exact range.
RandomGraph random_graph(std::mt19937_64& random, std::size_t max_vertices) {
    RandomGraph g;
    // Zero is a possible count, so the empty graph is among the cases. Odd and even counts both
    // occur.
    g.vertex_count = std::uniform_int_distribution<std::size_t>(0, max_vertices)(random);
    const double density = std::uniform_real_distribution<double>(0.2, 1.0)(random);
    // Drawn once per graph, so all its weights come from the same range. Mixing them would let the
    // large weights drown the small ones and hide their ties.
    const int flavour = std::uniform_int_distribution<int>(0, 3)(random);
    auto pick = [&](std::int64_t low, std::int64_t high) {
        // The value is widened here so that the shift by 30 in the wide flavour happens in 128
        // bits. The results reach 2^93 in magnitude, which 64 bits could not hold.
        return static_cast<__int128>(std::uniform_int_distribution<std::int64_t>(low, high)(random));
    };
    auto weight = [&]() -> __int128 {
        switch (flavour) {
        case 0: return pick(0, 2);
        case 1: return pick(-20, 20);
        case 2: return pick(INT64_MIN, INT64_MAX) << 30;
        // Gives the bound, or one or two less, with either sign. A solver that rounded such
        // weights would lose the small differences that decide between matchings.
        default: return (pick(0, 1) == 0 ? 1 : -1) * (kBound - pick(0, 2));
        }
    };
    for (std::size_t u = 0; u < g.vertex_count; ++u)
        for (std::size_t v = u + 1; v < g.vertex_count; ++v)
            if (std::bernoulli_distribution(density)(random)) g.edges.push_back({u, v, weight()});
    // Each vertex is eligible with even odds, so the list may be empty. With an odd count no
    // complete matching exists then, and the tests expect none.
    for (std::size_t v = 0; v < g.vertex_count; ++v)
        if (std::bernoulli_distribution(0.5)(random)) g.eligible.push_back(v);
    return g;
}

// The largest shift that keeps every weight within the bound.
int headroom(const std::vector<WeightedEdge>& edges) {
    int shift = 0;
    // The bound is shifted down instead of the weight up, so the test itself cannot overflow. With
    // a bound of 100 and a weight of 12, 100 >> 3 is 12 and fits, while 100 >> 4 is 6 and does
    // not, so the answer is 3; indeed 12 * 8 = 96 stays within 100.
    auto fits = [&](int s) {
        return std::all_of(edges.begin(), edges.end(), [&](const WeightedEdge& e) {
            const __int128 magnitude = e.weight < 0 ? -e.weight : e.weight;
            return magnitude <= (kBound >> s);
        });
    };
    while (shift < 100 && fits(shift + 1)) ++shift;
    // When a shift fails, larger ones fail too, so counting up finds the largest. The limit of 100
    // ends the loop when there are no edges or all weights are zero, and keeps 1 << shift within
    // 128 bits.
    return shift;
}

// Each graph is solved three times: as drawn, with scaled weights, and with its input reordered.
// The first answer is checked against the exhaustive search, and the other two must then equal it
// exactly.
TEST(CompleteMatchingProperty, OptimalCompleteAndStableUnderScalingAndOrder) {
    std::mt19937_64 random(20260201);
    for (int round = 0; round < 1500; ++round) {
        RandomGraph g = random_graph(random, 12);
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, g.vertex_count));
        const WeightedGraph graph = graph_of(g.vertex_count, g.edges);
        auto result = maximum_weight_complete_matching(graph, g.eligible);
        ASSERT_TRUE(result.ok());
        const std::optional<__int128> best = testing::heaviest_complete(g.vertex_count, g.edges, g.eligible);
        // Both sides must agree on whether a complete matching exists before either is read.
        // Graphs without one end here, as there is nothing further to compare.
        ASSERT_EQ(result.value().has_value(), best.has_value());
        if (!best) continue;

        const Matching& matching = *result.value();
        std::string fault;
        const __int128 weight = testing::weight_of(matching, g.vertex_count, g.edges, fault);
        // This comes before the weight is compared, because a faulty matching makes `weight_of`
        // return early with 0, which says nothing about the optimum.
        ASSERT_EQ(fault, "");
        // Both weights are compared as decimal text, so a failure shows them as readable numbers.
        EXPECT_EQ(text(weight), text(*best));
        EXPECT_EQ(matching.pairs, g.vertex_count / 2);
        // With pairs equal to n / 2, an even count has no single vertex and an odd one exactly
        // one, which must be in the eligible list.
        for (std::size_t v = 0; v < g.vertex_count; ++v) {
            if (matching.partner[v]) continue;
            EXPECT_NE(std::find(g.eligible.begin(), g.eligible.end(), v), g.eligible.end())
                << v << " left over";
        }

        // Scaling every weight by a power of two changes no decision.
        const int shift = std::uniform_int_distribution<int>(0, headroom(g.edges))(random);
        std::vector<WeightedEdge> scaled = g.edges;
        // The shift is at most the headroom, so every scaled weight stays within the bound and
        // `graph_of` accepts the graph. A draw of 0 simply solves the same graph again.
        for (WeightedEdge& e : scaled) e.weight *= static_cast<__int128>(1) << shift;
        auto rescaled = maximum_weight_complete_matching(graph_of(g.vertex_count, scaled), g.eligible);
        ASSERT_TRUE(rescaled.ok() && rescaled.value());
        EXPECT_EQ(rescaled.value()->debug(), matching.debug()) << "scaled by 2^" << shift;

        // Neither the order of the edges, nor of their endpoints, nor of the eligible list counts.
        std::vector<WeightedEdge> shuffled = g.edges;
        // Only the listing changes; the vertices keep their numbers. Renumbering them could change
        // which of several equal optima is picked, so the exact comparison below would no longer
        // hold.
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (WeightedEdge& e : shuffled)
            if (std::bernoulli_distribution(0.5)(random)) std::swap(e.u, e.v);
        std::vector<std::size_t> eligible = g.eligible;
        std::shuffle(eligible.begin(), eligible.end(), random);
        // Repeats one entry to check that duplicates in the eligible list make no difference.
        if (!eligible.empty()) eligible.push_back(eligible.front());
        auto reordered = maximum_weight_complete_matching(graph_of(g.vertex_count, shuffled), eligible);
        ASSERT_TRUE(reordered.ok() && reordered.value());
        EXPECT_EQ(reordered.value()->debug(), matching.debug());
    }
}

// Graphs where most edges weigh nothing, as a bracket's field below it: a few weighted edges
// among the first vertices, zero elsewhere. Any optimum will do, so only the weight and
// completeness are compared.
TEST(SomeCompleteMatchingProperty, WeighsAsTheFixedOptimum) {
    std::mt19937_64 random(20260213);
    for (int round = 0; round < 1500; ++round) {
        RandomGraph g = random_graph(random, 12);
        const std::size_t weighed = std::uniform_int_distribution<std::size_t>(0, g.vertex_count)(random);
        // The generator puts the lower vertex in `u`, so testing `v` alone shows whether both ends
        // lie among the first `weighed` vertices. With 4 weighed, 1-3 may keep its weight and 1-4
        // becomes 0. Of the edges that pass, about three in ten are zeroed as well.
        for (WeightedEdge& e : g.edges)
            if (e.v >= weighed || std::bernoulli_distribution(0.3)(random)) e.weight = 0;
        SCOPED_TRACE(fmt::format("graph {} with {} vertices, {} weighed", round, g.vertex_count, weighed));
        const WeightedGraph graph = graph_of(g.vertex_count, g.edges);
        auto some = some_maximum_weight_complete_matching(graph, g.eligible);
        ASSERT_TRUE(some.ok());
        const std::optional<__int128> best = testing::heaviest_complete(g.vertex_count, g.edges, g.eligible);
        ASSERT_EQ(some.value().has_value(), best.has_value());
        if (!best) continue;
        const Matching& matching = *some.value();
        std::string fault;
        EXPECT_EQ(text(testing::weight_of(matching, g.vertex_count, g.edges, fault)), text(*best));
        // `fault` is filled by the call inside the comparison above, so it can be read only after
        // that line.
        ASSERT_EQ(fault, "");
        EXPECT_EQ(matching.pairs, g.vertex_count / 2);
        for (std::size_t v = 0; v < g.vertex_count; ++v) {
            if (matching.partner[v]) continue;
            EXPECT_NE(std::find(g.eligible.begin(), g.eligible.end(), v), g.eligible.end()) << v << " left over";
        }
    }
}

// Holds the best weight instead of a matching as text, because this function may return any of the
// equal optima.
struct SomeCompleteCase {
    const char* name;
    std::size_t vertex_count;
    std::vector<WeightedEdge> edges;
    std::vector<std::size_t> eligible;
    /// The optimum's weight, or none without a complete matching.
    std::optional<__int128> weight;
};
void PrintTo(const SomeCompleteCase& c, std::ostream* os) { *os << c.name; }

// In OddWithoutAnEligibleRest only 0 may stay over, but 1 has no other neighbour, so nothing
// complete exists. In CompletedThroughABlossom vertex 5 can only take 4, which leaves 2-3 and 0-1
// for a total of 7. In CompletenessBeforeWeight the edge 1-2 weighs 6 but strands 0 and 3, so the
// answer is -4 - 1 = -5.
const SomeCompleteCase kSomeCompletes[] = {
    // The heavy pair 0-1 leaves 2 and 3 without a pair: the whole graph is solved instead.
    {"HeaviestPairCannotBeCompleted", 4, {{0, 1, 5}, {0, 3, 0}, {1, 2, 0}}, {}, __int128{0}},
    // The heavy pair is completed by the zero edges around it, through a blossom: 2-3-4 is an
    // odd cycle that the path from 5 must pass.
    {"CompletedThroughABlossom", 6, {{0, 1, 7}, {2, 3, 0}, {3, 4, 0}, {2, 4, 0}, {4, 5, 0}}, {}, __int128{7}},
    // Odd: the one left over must be eligible.
    {"OddLeavesAnEligibleVertex", 5, {{0, 1, 3}, {2, 3, 0}, {3, 4, 0}}, {2}, __int128{3}},
    {"OddWithoutAnEligibleRest", 5, {{0, 1, 3}, {2, 3, 0}, {3, 4, 0}}, {0}, std::nullopt},
    // No weighted edge at all.
    {"NothingWeighs", 4, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}}, {}, __int128{0}},
    // Negative weights: completeness first.
    {"CompletenessBeforeWeight", 4, {{0, 1, -4}, {2, 3, -1}, {1, 2, 6}}, {}, __int128{-5}},
};

class SomeCompleteMatching : public ::testing::TestWithParam<SomeCompleteCase> {};

TEST_P(SomeCompleteMatching, FindsAnOptimumOrNone) {
    const SomeCompleteCase& c = GetParam();
    auto result = some_maximum_weight_complete_matching(graph_of(c.vertex_count, c.edges), c.eligible);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.value().has_value(), c.weight.has_value());
    if (!c.weight) return;
    std::string fault;
    // `weight_of` confirms that the pairs are real edges and that partners are mutual; without
    // that, a matching weight alone would prove little.
    EXPECT_EQ(text(testing::weight_of(*result.value(), c.vertex_count, c.edges, fault)), text(*c.weight));
    EXPECT_EQ(fault, "");
}
INSTANTIATE_TEST_SUITE_P(Cases, SomeCompleteMatching, ::testing::ValuesIn(kSomeCompletes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SomeCompleteMatching, RefusesAnEligibleVertexOutOfRange) {
    const std::vector<std::size_t> eligible{7};
    auto result = some_maximum_weight_complete_matching(graph_of(3, {{0, 1, 1}}), eligible);
    ASSERT_FALSE(result.ok());
    // The error carries the offending vertex and the count, here 7 in a graph of 3.
    EXPECT_EQ(result.error(), MatchingError(VertexOutOfRange{7, 3}));
}

// Runs the solver on each graph with and without the preference for most pairs. The limit is 10
// vertices, lower than elsewhere, since this exhaustive search may leave any vertex single and so
// has more branches than the one for complete matchings.
TEST(WeightedSolverProperty, BothModesOptimal) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 600; ++round) {
        RandomGraph g = random_graph(random, 10);
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, g.vertex_count));
        const WeightedGraph graph = graph_of(g.vertex_count, g.edges);
        for (bool maximum_cardinality : {false, true}) {
            const Solver solver = Solver::solve(graph, maximum_cardinality);
            Matching matching;
            for (std::size_t v = 0; v < g.vertex_count; ++v) {
                matching.partner.push_back(solver.partner(v));
                if (solver.partner(v)) ++matching.pairs;
            }
            matching.pairs /= 2;
            std::string fault;
            const __int128 weight = testing::weight_of(matching, g.vertex_count, g.edges, fault);
            ASSERT_EQ(fault, "");
            const testing::Best best =
                testing::heaviest_matching(g.vertex_count, g.edges, maximum_cardinality);
            EXPECT_EQ(text(weight), text(best.weight)) << "cardinality mode " << maximum_cardinality;
            // The pairs are compared only in this mode. Without it, matchings of equal weight may
            // differ in size, for instance by an edge of weight 0, and either is a right answer.
            if (maximum_cardinality) {
                EXPECT_EQ(matching.pairs, best.pairs);
            }
        }
    }
}

// The greedy start matches tight edges before the stages; one solver then solves graph after
// graph in the buffers of the earlier ones, larger and smaller, with blossoms left over from the
// last run. Every answer must still be a heaviest matching.
TEST(WeightedSolverProperty, GreedyStartInReusedBuffersOptimal) {
    std::mt19937_64 random(11);
    // Lives outside the loop on purpose: the first round creates the solver and each later one
    // solves in it again, so state left from the previous graph would show as a wrong answer.
    std::optional<Solver> reused;
    for (int round = 0; round < 600; ++round) {
        RandomGraph g = random_graph(random, 12);
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, g.vertex_count));
        const WeightedGraph graph = graph_of(g.vertex_count, g.edges);
        if (reused)
            reused->solve_again_from_greedy(graph);
        else
            reused = Solver::solve_from_greedy(graph);
        Matching matching;
        for (std::size_t v = 0; v < g.vertex_count; ++v) {
            matching.partner.push_back(reused->partner(v));
            if (reused->partner(v)) ++matching.pairs;
        }
        matching.pairs /= 2;
        std::string fault;
        const __int128 weight = testing::weight_of(matching, g.vertex_count, g.edges, fault);
        ASSERT_EQ(fault, "");
        // The plain optimum is the measure here, with no preference for size. Only the weight is
        // compared, because the greedy start may settle ties differently.
        EXPECT_EQ(text(weight), text(testing::heaviest_matching(g.vertex_count, g.edges, false).weight));
    }
}

// A list given up to the graph is checked and ordered as a copied one, and can be taken back.
TEST(WeightedGraphMake, GivenUpListIsCheckedOrderedAndGivenBack) {
    // The list is out of order and its first edge has the higher vertex first, so both sorting and
    // the swap of endpoints are needed to reach the expected list.
    std::vector<WeightedEdge> edges{{2, 1, 5}, {0, 1, -3}};
    auto made = WeightedGraph::make(3, std::move(edges));
    ASSERT_TRUE(made.ok());
    const std::vector<WeightedEdge> expected{{0, 1, -3}, {1, 2, 5}};
    EXPECT_EQ(std::vector<WeightedEdge>(made.value().edges().begin(), made.value().edges().end()), expected);
    // Releasing the edges consumes the graph, so this must come after the check that reads them in
    // place. The list comes back in its sorted form, not as it was given.
    EXPECT_EQ(std::move(made).value().release_edges(), expected);
    auto refused = WeightedGraph::make(3, std::vector<WeightedEdge>{{0, 1, 1}, {1, 1, 2}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), WeightedGraph::make(3, {{0, 1, 1}, {1, 1, 2}}).error());
}

TEST(CompleteMatchingProperty, ExtremeWeightsInDenseGraphsStayExact) {
    std::mt19937_64 random(99);
    for (int round = 0; round < 40; ++round) {
        // Alternates between 12 and 11 vertices, so both the even case and the one with a vertex
        // left over are covered.
        const std::size_t n = 12 - static_cast<std::size_t>(round % 2);
        std::vector<WeightedEdge> edges;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                edges.push_back({u, v, std::bernoulli_distribution(0.5)(random) ? kBound : -kBound});
        std::vector<std::size_t> everyone(n);
        for (std::size_t v = 0; v < n; ++v) everyone[v] = v;
        auto result = maximum_weight_complete_matching(graph_of(n, edges), everyone);
        // Every pair is joined and every vertex is eligible, so a complete matching must exist and
        // a missing one is a failure.
        ASSERT_TRUE(result.ok() && result.value());
        std::string fault;
        const __int128 weight = testing::weight_of(*result.value(), n, edges, fault);
        ASSERT_EQ(fault, "");
        EXPECT_EQ(text(weight), text(*testing::heaviest_complete(n, edges, everyone)));
    }
}

// The solver keeps the weights of a graph whose weights all lie less than 2^64 below its largest
// one as 64-bit distances, and the others at full width. Spreads on both sides of that line, and
// of the signed 64-bit one, must give the optimum all the same.
TEST(CompleteMatchingProperty, WeightSpreadsAroundSixtyFourBitsStayExact) {
    constexpr __int128 kTwo64 = static_cast<__int128>(1) << 64;
    constexpr __int128 kTwo63 = static_cast<__int128>(1) << 63;
    // Distances below the top weight, grouped around 0, 2^63 and 2^64. Neighbours differ by one,
    // so a distance that wraps or is read as signed would change the order of the weights.
    const __int128 distances[] = {0, 1, 2, kTwo63 - 1, kTwo63, kTwo63 + 1, kTwo64 - 2, kTwo64 - 1, kTwo64};
    std::mt19937_64 random(64);
    // The tops are the upper bound, a small number that puts most weights below zero, and the
    // lowest value that still has room: -kBound + 2^64 less the largest distance is exactly
    // -kBound.
    for (const __int128 top : {kBound, static_cast<__int128>(5), -kBound + kTwo64}) {
        for (int round = 0; round < 150; ++round) {
            const std::size_t n = std::uniform_int_distribution<std::size_t>(2, 10)(random);
            // Without the last distance the spread stays within 2^64 - 1.
            const std::size_t choices = round % 2 == 0 ? std::size(distances) - 1 : std::size(distances);
            std::vector<WeightedEdge> edges;
            for (std::size_t u = 0; u < n; ++u)
                for (std::size_t v = u + 1; v < n; ++v) {
                    // About one edge in five is missing, so some graphs have no complete matching
                    // and existence is compared as well.
                    if (!std::bernoulli_distribution(0.8)(random)) continue;
                    // Even rounds draw from the first eight distances and odd rounds from all
                    // nine, so only odd rounds can produce a spread of 2^64.
                    const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, choices - 1)(random);
                    edges.push_back({u, v, top - distances[pick]});
                }
            std::vector<std::size_t> everyone(n);
            for (std::size_t v = 0; v < n; ++v) everyone[v] = v;
            SCOPED_TRACE(fmt::format("top {} round {} with {} vertices", text(top), round, n));
            auto result = maximum_weight_complete_matching(graph_of(n, edges), everyone);
            ASSERT_TRUE(result.ok());
            const std::optional<__int128> best = testing::heaviest_complete(n, edges, everyone);
            ASSERT_EQ(result.value().has_value(), best.has_value());
            if (!best) continue;
            std::string fault;
            const __int128 weight = testing::weight_of(*result.value(), n, edges, fault);
            ASSERT_EQ(fault, "");
            EXPECT_EQ(text(weight), text(*best));
        }
    }
}

// A vertex count beyond the solver's 32-bit numbering is refused as a defect before anything
// is allocated for it, never wrapped.
TEST(CompleteMatching, HugeVertexCountsAreDefectsNotCrashes) {
    // 2^32 is the first count that would wrap to 0 in 32 bits, and `SIZE_MAX` is the largest there
    // is. One is even and the other odd.
    for (std::size_t count : {std::size_t{1} << 32, SIZE_MAX}) {
        SCOPED_TRACE(count);
        // Building the graph must succeed even for such a count; the refusal is expected from the
        // matching call.
        const WeightedGraph graph = graph_of(count, {{0, 1, 1}});
        EXPECT_THROW((void)maximum_weight_complete_matching(graph, std::vector<std::size_t>{}), Defect);
    }
    // Without edges nothing needs numbering: no complete matching exists, whatever the count.
    EXPECT_EQ(completed(graph_of(std::size_t{1} << 32, {}), {}), "none");
}

// The same graph object is solved four times and must print the same matching each time, so a
// solve may neither alter the graph nor leave anything behind that steers the next one.
TEST(CompleteMatching, RepeatedCallsAgree) {
    std::mt19937_64 random(3);
    const RandomGraph g = random_graph(random, 12);
    const WeightedGraph graph = graph_of(g.vertex_count, g.edges);
    const std::string first = completed(graph, g.eligible);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(completed(graph, g.eligible), first);
}

}  // namespace
}  // namespace quorvane_core::algorithms::matching::weighted
