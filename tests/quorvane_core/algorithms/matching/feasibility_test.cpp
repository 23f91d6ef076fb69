/*
 * Checks the search for matchings that leave nobody over, or exactly one vertex from an eligible
 * list when the count is odd, against fixed answers and an exhaustive helper. The functions that
 * take constraints answer in two layers, an error for bad input and an empty optional when no such
 * matching exists, and the tests keep these apart. The Reduced tests look at the graph left once
 * forced pairs are set aside. The random tests cover the constrained functions, the plain
 * existence check and the search driven by an adjacency test.
 */
#include "quorvane_core/algorithms/matching/feasibility.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/algorithms/matching/blossom.hpp"
#include "quorvane_core/algorithms/matching/matching_support.hpp"

namespace quorvane_core::algorithms::matching::feasibility {
namespace {

using weighted::WeightedEdge;

// These graphs must stay above kCases: that array copies them during initialisation, which runs in
// order of definition within the file.
const std::vector<VertexPair> kCycleOfFour = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
const std::vector<VertexPair> kTriangle = {{0, 1}, {1, 2}, {0, 2}};
const std::vector<VertexPair> kPathOfFive = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};

// Keeps three outcomes apart in one string: the error's text, "none" for no such matching, and the
// matching itself. A graph with no vertices has a perfect matching that prints as empty text,
// which is not the same as "none".
std::string answer(const Result<std::optional<Matching>, MatchingError>& result) {
    if (!result.ok()) return result.error().debug();
    if (!result.value()) return "none";
    return result.value()->debug();
}

// A near-perfect question when `eligible` is given, else a perfect one.
struct FeasibilityCase {
    const char* name;
    std::size_t vertex_count;
    std::vector<VertexPair> pairs;
    // No value and an empty list differ: no value asks for a perfect matching, while an empty list
    // asks for a near-perfect one in which no vertex may be left over, which
    // NearOnTriangleNoneEligible answers with "none".
    std::optional<std::vector<std::size_t>> eligible;
    EdgeConstraints constraints;
    std::string expected;
};

void PrintTo(const FeasibilityCase& c, std::ostream* out) { *out << c.name; }

using Eligible = std::vector<std::size_t>;
const EdgeConstraints kFree;

// On the path 0-1-2-3-4, leaving out 2 gives 0-1 and 3-4, but leaving out 1 strands 0, so
// NearOnPathSecond has no answer. A forced pair that is no edge, such as 0-2 on the cycle, also
// gives "none" and not an error; errors are for vertices out of range and self-loops.
const FeasibilityCase kCases[] = {
    {"PerfectOnNoVertices", 0, {}, std::nullopt, kFree, ""},
    {"PerfectOnOneVertex", 1, {}, std::nullopt, kFree, "none"},
    {"PerfectOnCycle", 4, kCycleOfFour, std::nullopt, kFree, "0-1 2-3"},
    {"PerfectOnOddCount", 3, kTriangle, std::nullopt, kFree, "none"},
    {"NearOnTriangleAllEligible", 3, kTriangle, Eligible{0, 1, 2}, kFree, "0-1 unmatched 2"},
    {"NearOnTriangleOnlyZero", 3, kTriangle, Eligible{0}, kFree, "1-2 unmatched 0"},
    {"NearOnTriangleNoneEligible", 3, kTriangle, Eligible{}, kFree, "none"},
    {"NearOnPathCentre", 5, kPathOfFive, Eligible{2}, kFree, "0-1 3-4 unmatched 2"},
    {"NearOnPathSecond", 5, kPathOfFive, Eligible{1}, kFree, "none"},
    {"NearRepeatedEligible", 5, kPathOfFive, Eligible{2, 2}, kFree, "0-1 3-4 unmatched 2"},
    {"NearOnEvenCount", 4, kCycleOfFour, Eligible{0, 1, 2, 3}, kFree, "none"},
    {"NearEligibleOutOfRange", 4, kCycleOfFour, Eligible{1, 4}, kFree,
     "VertexOutOfRange { vertex: 4, vertex_count: 4 }"},
    // Forced and forbidden pairs on the cycle 0-1-2-3-0.
    {"ForcedEdge", 4, kCycleOfFour, std::nullopt, {{{1, 2}}, {}}, "0-3 1-2"},
    {"ForcedNonEdge", 4, kCycleOfFour, std::nullopt, {{{0, 2}}, {}}, "none"},
    {"ForcedSharingAVertex", 4, kCycleOfFour, std::nullopt, {{{0, 1}, {1, 2}}, {}}, "none"},
    {"ForcedAndForbidden", 4, kCycleOfFour, std::nullopt, {{{1, 2}}, {{1, 2}}}, "none"},
    {"ForbiddenEdge", 4, kCycleOfFour, std::nullopt, {{}, {{0, 1}}}, "0-3 1-2"},
    {"ForbiddenWrittenBackwardsRemovesNothing", 4, kCycleOfFour, std::nullopt, {{}, {{1, 0}}}, "0-1 2-3"},
    {"ForcedBeyondCount", 4, kCycleOfFour, std::nullopt, {{{1, 4}}, {}},
     "VertexOutOfRange { vertex: 4, vertex_count: 4 }"},
    {"ForbiddenSelfLoop", 4, kCycleOfFour, std::nullopt, {{}, {{2, 2}}}, "SelfLoop { vertex: 2 }"},
    {"ForcedCheckedBeforeForbidden", 4, kCycleOfFour, std::nullopt, {{{0, 0}}, {{9, 1}}},
     "SelfLoop { vertex: 0 }"},
    {"ConstraintsCheckedWhateverTheParity", 3, kTriangle, Eligible{0}, {{}, {{5, 1}}},
     "VertexOutOfRange { vertex: 5, vertex_count: 3 }"},
    // A forced pair takes its vertices out of the question: the one left over is another.
    {"NearWithForcedPair", 5, kPathOfFive, Eligible{0, 1, 4}, {{{1, 2}}, {}}, "1-2 3-4 unmatched 0"},
    {"NearCoveredEligibleNotLeftOver", 3, {{0, 1}, {1, 2}}, Eligible{0, 1}, {{{0, 1}}, {}}, "none"},
    {"PerfectParityAfterForcing", 5, kPathOfFive, std::nullopt, {{{0, 1}}, {}}, "none"},
};
class Feasibility : public ::testing::TestWithParam<FeasibilityCase> {};

TEST_P(Feasibility, AnswersWithAProof) {
    const FeasibilityCase& c = GetParam();
    // The graph is unwrapped without a check because the table rows hold well-formed graphs; the
    // errors expected in the table come from the eligible list or the constraints.
    const Graph graph = Graph::make(c.vertex_count, c.pairs).value();
    if (c.eligible)
        EXPECT_EQ(answer(near_perfect_matching(graph, *c.eligible, c.constraints)), c.expected);
    else
        EXPECT_EQ(answer(perfect_matching(graph, c.constraints)), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, Feasibility, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reduced, DropsCoveredVerticesAndForbiddenPairs) {
    const Graph graph = Graph::make(5, kPathOfFive).value();
    auto reduced = Reduced::make(graph, {{{1, 2}}, {{3, 4}}});
    ASSERT_TRUE(reduced.ok() && reduced.value());
    const Reduced& r = *reduced.value();
    // Vertices 1 and 2 remain as isolated vertices, so an index means the same in the reduced
    // graph as in the original.
    EXPECT_EQ(r.graph().vertex_count(), 5u);
    EXPECT_EQ(r.graph().edge_count(), 0u);  // 0-1 and 2-3 touch the forced pair, 3-4 is forbidden
    EXPECT_EQ(r.forced(), (std::vector<VertexPair>{{1, 2}}));
    EXPECT_EQ(r.covered(), (std::vector<bool>{false, true, true, false, false}));
    // Partners beyond the given matching's length count as none.
    EXPECT_EQ(r.with_forced(Matching{}).debug(), "1-2 unmatched 0 3 4");
}

TEST(Reduced, JoinsTheSpareVerticesOutsideTheForcedPairsToOneVertexMore) {
    const Graph graph = Graph::make(5, kPathOfFive).value();
    // 4 appears twice and 1 belongs to the forced pair: the repeat must not add a second edge, and
    // 1 must not be joined to the extra vertex.
    const std::vector<std::size_t> spare = {4, 1, 0, 4};
    auto reduced = Reduced::make(graph, {{{1, 2}}, {}}, spare);
    ASSERT_TRUE(reduced.ok() && reduced.value());
    const Reduced& r = *reduced.value();
    // The extra vertex takes index 5, just past the original ones. Pairing it with a spare vertex
    // stands for leaving that vertex over, which turns the near-perfect question into a perfect
    // one.
    EXPECT_EQ(r.graph().vertex_count(), 6u);
    EXPECT_EQ(r.graph().edge_count(), 3u);  // 3-4, and 0-5 and 4-5 for the spare vertices outside 1-2
    EXPECT_TRUE(r.graph().adjacent(0, 5) && r.graph().adjacent(4, 5) && !r.graph().adjacent(1, 5));
    EXPECT_EQ(r.uncovered_count(), 3u);
    // The extra vertex is no partner in the graph itself.
    const Matching matching = blossom::maximum_matching(r.graph());
    EXPECT_EQ(matching.debug(), "0-5 3-4 unmatched 1 2");
    // Partner 5 is dropped, so 0 becomes unmatched, while the forced pair 1-2 is put back.
    EXPECT_EQ(r.with_forced(matching).debug(), "1-2 3-4 unmatched 0");
    // A spare vertex out of range is refused before the constraint pairs.
    auto refused = Reduced::make(graph, {{{7, 8}}, {}}, std::vector<std::size_t>{0, 5});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().debug(), "VertexOutOfRange { vertex: 5, vertex_count: 5 }");
}

// ---------------------------------------------------------------------------------------------
// Properties against an exhaustive oracle: the answer exists exactly when some complete matching
// holds every forced pair and no forbidden one, and the matching given proves it.

TEST(FeasibilityProperty, AnswersAgreeWithExhaustiveSearch) {
    std::mt19937_64 random(5);
    for (int round = 0; round < 1500; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 12)(random);
        const double density = std::uniform_real_distribution<double>(0.15, 0.9)(random);
        std::vector<VertexPair> pairs;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (std::bernoulli_distribution(density)(random)) pairs.emplace_back(u, v);
        // Constraints mostly on edges, now and then on non-edges; forced pairs may overlap.
        EdgeConstraints constraints;
        // Returns the smaller vertex first, as the pairs list does, because constraints are
        // compared with edges as written: a forbidden {1, 0} would remove nothing.
        auto some_pair = [&]() -> VertexPair {
            if (!pairs.empty() && std::bernoulli_distribution(0.8)(random))
                return pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(random)];
            const std::size_t a = std::uniform_int_distribution<std::size_t>(0, n - 2)(random);
            return {a, std::uniform_int_distribution<std::size_t>(a + 1, n - 1)(random)};
        };
        // some_pair needs two vertices: with fewer, its n - 2 wraps around in unsigned arithmetic.
        // For n = 2 it can only draw 0 and 1.
        if (n >= 2) {
            for (int i = std::uniform_int_distribution<int>(0, 2)(random); i > 0; --i)
                constraints.forced.insert(some_pair());
            for (int i = std::uniform_int_distribution<int>(0, 3)(random); i > 0; --i)
                constraints.forbidden.insert(some_pair());
        }
        std::vector<std::size_t> eligible;
        for (std::size_t v = 0; v < n; ++v)
            if (std::bernoulli_distribution(0.4)(random)) eligible.push_back(v);
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, n));

        // The oracle: forbidden pairs removed, forced pairs weigh 1; a constrained matching exists
        // exactly when the heaviest complete one holds all forced pairs.
        std::vector<WeightedEdge> allowed;
        // A pair both forced and forbidden is left out here, and a forced non-edge was not in
        // pairs to begin with, so neither can add its weight and the oracle's total falls short.
        for (const VertexPair& p : pairs)
            if (!constraints.forbidden.contains(p))
                allowed.push_back({p.first, p.second, constraints.forced.contains(p) ? 1 : 0});
        std::vector<std::size_t> may_stay;
        for (std::size_t v : eligible) {
            // An eligible vertex inside a forced pair is already matched, so it cannot be the one
            // left over.
            auto holds_v = [&](const VertexPair& p) { return p.first == v || p.second == v; };
            const bool covered = std::any_of(constraints.forced.begin(), constraints.forced.end(), holds_v);
            if (!covered) may_stay.push_back(v);
        }
        const auto best = testing::heaviest_complete(n, allowed, may_stay);
        // Two forced pairs that share a vertex, such as 0-1 and 1-2, cannot both be in a matching,
        // so the best weight is at most 1 against a size of 2 and no answer is expected.
        const bool exists = best && *best == static_cast<__int128>(constraints.forced.size());

        const Graph graph = Graph::make(n, pairs).value();
        auto perfect = perfect_matching(graph, constraints);
        auto near = near_perfect_matching(graph, eligible, constraints);
        ASSERT_TRUE(perfect.ok() && near.ok());
        // Both functions are called whatever the vertex count; the one meant for the other parity
        // must come back empty, not with an error.
        const auto& answer = n % 2 == 0 ? perfect.value() : near.value();
        const auto& other = n % 2 == 0 ? near.value() : perfect.value();
        EXPECT_FALSE(other.has_value()) << "answered for the wrong parity";
        ASSERT_EQ(answer.has_value(), exists);
        if (!answer) continue;

        std::string fault;
        // The full edge list goes in, forbidden pairs included, so this step only tells whether
        // the answer fits the graph; the constraints are checked separately below.
        std::vector<WeightedEdge> edges;
        for (const VertexPair& p : pairs) edges.push_back({p.first, p.second, 0});
        (void)testing::weight_of(*answer, n, edges, fault);
        ASSERT_EQ(fault, "");
        EXPECT_EQ(answer->pairs, n / 2);
        for (const auto& [a, b] : constraints.forced) EXPECT_EQ(answer->partner[a], b);
        for (const auto& [a, b] : constraints.forbidden) EXPECT_NE(answer->partner[a], b);
        for (std::size_t v = 0; v < n; ++v) {
            if (answer->partner[v]) continue;
            EXPECT_NE(std::find(may_stay.begin(), may_stay.end(), v), may_stay.end()) << v << " left over";
        }
    }
}

// The fast existence check answers as the exhaustive search, without constraints, for both
// parities and for eligible lists with repetitions.
TEST(FeasibilityProperty, HasCompleteMatchingAgreesWithExhaustiveSearch) {
    std::mt19937_64 random(17);
    for (int round = 0; round < 1500; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 12)(random);
        const double density = std::uniform_real_distribution<double>(0.1, 0.9)(random);
        std::vector<VertexPair> pairs;
        std::vector<WeightedEdge> edges;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (std::bernoulli_distribution(density)(random)) {
                    pairs.emplace_back(u, v);
                    edges.push_back({u, v, 0});
                }
        std::vector<std::size_t> eligible;
        // Odd vertices go in twice and even ones once, so 2 and 3 give the list 2, 3, 3; a repeat
        // must not change the answer.
        for (std::size_t v = 0; v < n; ++v)
            if (std::bernoulli_distribution(0.4)(random)) eligible.insert(eligible.end(), 1 + v % 2, v);
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, n));
        const bool exists = testing::heaviest_complete(n, edges, eligible).has_value();
        EXPECT_EQ(has_complete_matching(Graph::make(n, pairs).value(), eligible), exists);
    }
}

// The matching found through an adjacency test exists exactly when the exhaustive search finds
// one, and it is one: every pair an edge, each vertex once, the one left over (for an odd count)
// a vertex that may stay. Dense graphs, where the first pass matches almost everything, and
// sparse ones, where the augmenting searches decide, both.
TEST(FeasibilityProperty, MatchingThroughAnAdjacencyTestAgreesWithExhaustiveSearch) {
    std::mt19937_64 random(29);
    for (int round = 0; round < 1500; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 12)(random);
        const double density = std::uniform_real_distribution<double>(0.1, 1.0)(random);
        std::vector<std::vector<bool>> adjacent(n, std::vector<bool>(n, false));
        std::vector<WeightedEdge> edges;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (std::bernoulli_distribution(density)(random)) {
                    adjacent[u][v] = adjacent[v][u] = true;
                    edges.push_back({u, v, 0});
                }
        // The same choice in two forms, a lookup for the function under test and a list for the
        // exhaustive helper, so both have to be filled together.
        std::vector<bool> may_stay(n, false);
        std::vector<std::size_t> eligible;
        for (std::size_t v = 0; v < n; ++v)
            if (std::bernoulli_distribution(0.5)(random)) {
                may_stay[v] = true;
                eligible.push_back(v);
            }
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, n));
        const bool exists = testing::heaviest_complete(n, edges, eligible).has_value();
        // Indexing vector<bool> yields a proxy object, so the explicit bool makes each callback
        // return a plain value and not a handle into the vector.
        const auto found = complete_matching_of(
            n, [&](std::size_t u, std::size_t v) { return bool(adjacent[u][v]); },
            [&](std::size_t v) { return bool(may_stay[v]); });
        ASSERT_EQ(found.has_value(), exists);
        if (!found) continue;
        ASSERT_EQ(found->size(), n);
        std::size_t left_over = 0;
        for (std::size_t v = 0; v < n; ++v) {
            const std::size_t partner = (*found)[v];
            if (partner == kLeftOver) {
                ++left_over;
                EXPECT_TRUE(may_stay[v]) << v << " left over";
                continue;
            }
            // Stops the test before partner is used as an index on the next lines.
            ASSERT_LT(partner, n);
            EXPECT_TRUE(adjacent[v][partner]) << v << " with " << partner;
            // Asking the partner to point back is what rules out a vertex being matched twice: if
            // 0 and 2 both named 1, then 1 could point back to only one of them.
            EXPECT_EQ((*found)[partner], v);
        }
        EXPECT_EQ(left_over, n % 2);
    }
}

}  // namespace
}  // namespace quorvane_core::algorithms::matching::feasibility
