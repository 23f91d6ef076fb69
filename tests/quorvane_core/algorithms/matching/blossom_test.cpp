/*
 * Checks the unweighted matching code on small hand-made graphs and on random ones. Hand-made
 * graphs are compared through a readable text, so they fix which matching comes back and not
 * merely its size. The random matching tests describe one graph twice, for the code under test and
 * as zero-weight edges for a helper search, and compare sizes. The decomposition is compared with
 * one worked out from its definition, which itself calls maximum_matching, so a change there can
 * also upset the Gallai-Edmonds property test.
 */
#include "quorvane_core/algorithms/matching/blossom.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/algorithms/matching/graph.hpp"
#include "quorvane_core/algorithms/matching/matching_support.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::algorithms::matching::blossom {
namespace {

using graph::VertexPair;
using weighted::WeightedEdge;

// Gives each unordered pair once, smaller vertex first, n(n-1)/2 in total: 15 for six vertices,
// none for zero or one.
std::vector<VertexPair> complete_pairs(std::size_t vertex_count) {
    std::vector<VertexPair> pairs;
    for (std::size_t u = 0; u < vertex_count; ++u)
        for (std::size_t v = u + 1; v < vertex_count; ++v) pairs.emplace_back(u, v);
    return pairs;
}

// ---------------------------------------------------------------------------------------------
// Building a graph

struct GraphCase {
    // Becomes part of the generated test's name, so it must be unique within its array and hold no
    // spaces or dashes.
    const char* name;
    std::size_t vertex_count;
    std::vector<VertexPair> pairs;
    std::string expected;  // "edges N:" and each vertex's neighbours, or the error's debug form
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure; without
// it the struct would be dumped as raw bytes.
void PrintTo(const GraphCase& c, std::ostream* out) { *out << c.name; }

// Turns either result into one text, so accepted and refused graphs share a table. The lists
// follow in vertex order, which makes a missing reverse entry visible: edge 0-1 must give both [1]
// and [0].
std::string built(const GraphCase& c) {
    auto made = Graph::make(c.vertex_count, c.pairs);
    if (!made.ok()) return made.error().debug();
    std::string text = fmt::format("edges {}:", made.value().edge_count());
    for (std::size_t v = 0; v < made.value().vertex_count(); ++v)
        text += fmt::format(" [{}]", fmt::join(made.value().neighbours(v), " "));
    return text;
}

// Refusals name the first bad vertex in input order: {3, 9} reports 3 although 9 is out of range
// too, and the self-loop {2, 2} is reported before {0, 7} is reached.
const GraphCase kGraphs[] = {
    {"RepeatedAndReversedPairsAreOneEdge", 2, {{0, 1}, {1, 0}, {0, 1}}, "edges 1: [1] [0]"},
    {"ListsAscending", 4, {{3, 0}, {0, 2}, {1, 0}, {2, 3}}, "edges 4: [1 2 3] [0] [0 3] [0 2]"},
    {"NoVertices", 0, {}, "edges 0:"},
    {"FirstVertexOutOfRange", 3, {{0, 1}, {3, 9}}, "VertexOutOfRange { vertex: 3, vertex_count: 3 }"},
    {"SecondVertexOutOfRange", 3, {{1, 5}}, "VertexOutOfRange { vertex: 5, vertex_count: 3 }"},
    {"SelfLoop", 3, {{0, 1}, {2, 2}, {0, 7}}, "SelfLoop { vertex: 2 }"},
};
class GraphMake : public ::testing::TestWithParam<GraphCase> {};

TEST_P(GraphMake, BuildsSymmetricListsOrRefuses) { EXPECT_EQ(built(GetParam()), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Cases, GraphMake, ::testing::ValuesIn(kGraphs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphMake, VertexCountWithoutRoomForItsListsIsADefect) {
    // SIZE_MAX vertices cannot get a list each; this throws a Defect and does not come back as an
    // error value like the refusals above.
    EXPECT_THROW((void)Graph::make(SIZE_MAX, std::vector<VertexPair>{}), Defect);
}

// ---------------------------------------------------------------------------------------------
// Maximum matching: the fixed procedure's choice

struct MaximumCase {
    const char* name;
    std::size_t vertex_count;
    std::vector<VertexPair> pairs;
    std::string expected;
};

void PrintTo(const MaximumCase& c, std::ostream* out) { *out << c.name; }

const MaximumCase kMaximums[] = {
    {"NoVertices", 0, {}, ""},
    {"NoEdges", 2, {}, "unmatched 0 1"},
    // Root 0 takes its smallest neighbour first.
    {"CycleOfFour", 4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}, "0-1 2-3"},
    {"CompleteSix", 6, complete_pairs(6), "0-1 2-3 4-5"},
    // Root 2 closes the triangle into a blossom before it reaches 3.
    {"TriangleWithTail", 5, {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}}, "0-1 2-3 unmatched 4"},
    // Root 4 reaches 5 along 4-0, 0=1, 1-2, 2=3, 3-5 and flips it.
    {"AugmentAlongAlternatingPath", 6, {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {0, 4}, {3, 5}}, "0-4 1-2 3-5"},
    {"PetersenGraph", 10,
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}, {0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9},
      {5, 7}, {7, 9}, {6, 9}, {6, 8}, {5, 8}},
     "0-1 2-3 4-9 5-7 6-8"},
};
class MaximumMatching : public ::testing::TestWithParam<MaximumCase> {};

// The exact text is compared because a graph can have several maximum matchings: the four-cycle
// also allows 0-3 1-2, yet 0-1 2-3 is required. A change of visiting order can therefore fail here
// while the sizes stay right.
TEST_P(MaximumMatching, ReturnsTheFixedMatching) {
    const MaximumCase& c = GetParam();
    EXPECT_EQ(maximum_matching(Graph::make(c.vertex_count, c.pairs).value()).debug(), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, MaximumMatching, ::testing::ValuesIn(kMaximums),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaximumMatchingProperty, CardinalityIsMaximal) {
    // mt19937_64 gives the same numbers everywhere for a seed, but the standard distributions
    // differ between libraries, so a failing round number means the same graph only with the same
    // standard library.
    std::mt19937_64 random(11);
    for (int round = 0; round < 800; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 10)(random);
        const double density = std::uniform_real_distribution<double>(0.1, 0.8)(random);
        std::vector<VertexPair> pairs;
        std::vector<WeightedEdge> edges;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (std::bernoulli_distribution(density)(random)) {
                    // The graph gets the larger vertex first and the edge list the smaller, so the
                    // test also relies on Graph::make treating both orders as one edge.
                    pairs.emplace_back(v, u);
                    edges.push_back({u, v, 0});
                }
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, n));
        const Matching matching = maximum_matching(Graph::make(n, pairs).value());
        // weight_of is called for what it writes into fault; its returned weight says nothing when
        // the edges weigh zero. The fault check comes first, since a count could be right for
        // pairs that are not edges.
        std::string fault;
        (void)testing::weight_of(matching, n, edges, fault);
        ASSERT_EQ(fault, "");
        EXPECT_EQ(matching.pairs, testing::heaviest_matching(n, edges, true).pairs);
    }
}

// Augmenting from a matching already held, one exposed vertex at a time, reaches a maximum
// matching; a search that finds nothing leaves the matching as it was.
TEST(AugmenterProperty, CompletesAGreedyMatchingToAMaximumOne) {
    std::mt19937_64 random(13);
    for (int round = 0; round < 800; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 10)(random);
        const double density = std::uniform_real_distribution<double>(0.1, 0.8)(random);
        std::vector<std::vector<std::size_t>> neighbours(n);
        std::vector<WeightedEdge> edges;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (std::bernoulli_distribution(density)(random)) {
                    neighbours[u].push_back(v);
                    neighbours[v].push_back(u);
                    edges.push_back({u, v, 0});
                }
        SCOPED_TRACE(fmt::format("graph {} with {} vertices", round, n));
        std::vector<std::size_t> mate(n, Augmenter::kExposed);
        // A coin decides whether a free edge is taken, so the start is a proper matching that
        // often leaves room for improvement and gives the augmenter work.
        for (const WeightedEdge& e : edges)
            if (mate[e.u] == Augmenter::kExposed && mate[e.v] == Augmenter::kExposed &&
                std::bernoulli_distribution(0.5)(random)) {
                mate[e.u] = e.v;
                mate[e.v] = e.u;
            }
        Augmenter augmenter(n);
        // Stops as soon as visit returns true, which is how the search says it needs no further
        // neighbours.
        const auto visit_all = [&](std::size_t v, const auto& visit) {
            for (const std::size_t t : neighbours[v])
                if (visit(t)) return;
        };
        // One pass over the roots is enough: a vertex with no augmenting path still has none after
        // later augmentations from other roots. Vertices matched meanwhile by an earlier root are
        // skipped.
        for (std::size_t v = 0; v < n; ++v) {
            if (mate[v] != Augmenter::kExposed) continue;
            const std::vector<std::size_t> before = mate;
            if (!augmenter.augment(v, mate, visit_all)) {
                EXPECT_EQ(mate, before);
            }
        }
        Matching matching;
        matching.partner.resize(n);
        for (std::size_t v = 0; v < n; ++v)
            if (mate[v] != Augmenter::kExposed) {
                matching.partner[v] = mate[v];
                ++matching.pairs;
            }
        // The loop above counted both ends of each pair, so four matched vertices mean two pairs.
        matching.pairs /= 2;
        std::string fault;
        (void)testing::weight_of(matching, n, edges, fault);
        ASSERT_EQ(fault, "");
        EXPECT_EQ(matching.pairs, testing::heaviest_matching(n, edges, true).pairs);
    }
}

TEST(Augmenter, ARootOutsideTheGraphIsADefect) {
    Augmenter augmenter(2);
    std::vector<std::size_t> mate(2, Augmenter::kExposed);
    EXPECT_THROW(augmenter.augment(2, mate, [](std::size_t, const auto&) {}), Defect);
}

// ---------------------------------------------------------------------------------------------
// Gallai-Edmonds decomposition

// The sides as one letter per vertex: 'D' exposable, 'A' neighbour, 'C' rest.
std::string letters(const std::vector<Side>& sides) {
    std::string text;
    for (Side side : sides) text += side == Side::Exposable ? 'D' : side == Side::Neighbour ? 'A' : 'C';
    return text;
}

struct DecompositionCase {
    const char* name;
    std::size_t vertex_count;
    std::vector<VertexPair> pairs;
    const char* sides;
};

void PrintTo(const DecompositionCase& c, std::ostream* out) { *out << c.name; }

const DecompositionCase kDecompositions[] = {
    {"Empty", 0, {}, ""},
    {"IsolatedVertex", 1, {}, "D"},
    {"PerfectPathIsAllRest", 4, {{0, 1}, {1, 2}, {2, 3}}, "CCCC"},
    // The centre serves one leaf only; every leaf can be the one left out.
    {"StarCentreIsTheNeighbour", 4, {{0, 1}, {0, 2}, {0, 3}}, "ADDD"},
    // A triangle is one odd blossom: each of its vertices can be left out.
    {"TriangleIsExposable", 3, {{0, 1}, {1, 2}, {0, 2}}, "DDD"},
    // Two triangles sharing vertex 0: the search contracts one blossom, then the other around it.
    {"BowTieIsExposable", 5, {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {3, 4}, {0, 4}}, "DDDDD"},
    // The odd path 0-1-2 with a perfectly matched square 3-4-5-6 beside it.
    {"OddPathBesideASquare", 7, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 6}, {3, 6}}, "DADCCCC"},
    // A triangle whose vertex 2 is joined to 3, which alone holds the pendant 4: 3 must serve 4.
    {"PendantBehindATriangle", 5, {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}}, "DDDAD"},
};
class GallaiEdmonds : public ::testing::TestWithParam<DecompositionCase> {};

TEST_P(GallaiEdmonds, LabelsEachSide) {
    const DecompositionCase& c = GetParam();
    EXPECT_EQ(letters(gallai_edmonds(Graph::make(c.vertex_count, c.pairs).value())), c.sides);
}
INSTANTIATE_TEST_SUITE_P(Cases, GallaiEdmonds, ::testing::ValuesIn(kDecompositions),
                         [](const auto& info) { return std::string(info.param.name); });

// The decomposition by its definition, one maximum matching per vertex: x is in D when the graph
// without x's edges still has a maximum matching of the same size (every vertex that one leaves
// exposed is in D too); A are the other vertices next to D.
std::vector<Side> decomposition_by_definition(std::size_t n, const std::vector<VertexPair>& pairs) {
    // On the path 0-1-2 the first matching is 0-1, so 2 is in D. Without 0 the pair 1-2 still
    // gives size one, so 0 joins it. Without 1 no edge is left and the size drops to zero, so 1
    // stays out and becomes a Neighbour below: D, A, D.
    const Matching maximum = maximum_matching(Graph::make(n, pairs).value());
    std::vector<bool> in_d(n, false);
    for (std::size_t v = 0; v < n; ++v)
        if (!maximum.partner[v]) in_d[v] = true;
    for (std::size_t x = 0; x < n; ++x) {
        if (in_d[x]) continue;
        // Only the edges of x go; x stays as an isolated vertex, so the numbering does not shift
        // and x itself comes out exposed when the sizes agree.
        std::vector<VertexPair> without_x;
        for (const VertexPair& pair : pairs)
            if (pair.first != x && pair.second != x) without_x.push_back(pair);
        const Matching other = maximum_matching(Graph::make(n, without_x).value());
        if (other.pairs != maximum.pairs) continue;
        for (std::size_t v = 0; v < n; ++v)
            if (!other.partner[v]) in_d[v] = true;
    }
    std::vector<Side> sides(n, Side::Rest);
    for (std::size_t v = 0; v < n; ++v) sides[v] = in_d[v] ? Side::Exposable : Side::Rest;
    // An edge inside D changes nothing; only an edge with exactly one end in D marks its other
    // end.
    for (const auto& [u, v] : pairs) {
        if (in_d[u] && !in_d[v]) sides[v] = Side::Neighbour;
        if (in_d[v] && !in_d[u]) sides[u] = Side::Neighbour;
    }
    return sides;
}

TEST(GallaiEdmondsProperty, AgreesWithTheDefinitionOnRandomGraphs) {
    std::mt19937_64 random(29);
    for (int round = 0; round < 120; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 60)(random);
        // Sparse enough that most graphs have no perfect matching, dense enough for blossoms.
        const double degree = std::uniform_real_distribution<double>(0.5, 4.0)(random);
        // Turns a wanted average degree into an edge probability: degree 2 on 41 vertices gives
        // 0.05. The cap is for small graphs, where degree 4 on 3 vertices would give 2, and a
        // single vertex would otherwise divide by zero.
        const double density = n > 1 ? std::min(1.0, degree / static_cast<double>(n - 1)) : 0.0;
        std::vector<VertexPair> pairs;
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (std::bernoulli_distribution(density)(random)) pairs.emplace_back(u, v);
        SCOPED_TRACE(fmt::format("graph {} with {} vertices and {} edges", round, n, pairs.size()));
        EXPECT_EQ(letters(gallai_edmonds(Graph::make(n, pairs).value())),
                  letters(decomposition_by_definition(n, pairs)));
    }
}

}  // namespace
}  // namespace quorvane_core::algorithms::matching::blossom
