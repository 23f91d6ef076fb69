#include "quorvane_core/systems/swiss/fide_dutch/validation/place.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::place {

void PrintTo(const Place& place, std::ostream* os) {
    *os << "ordinal ";
    if (place.ordinal) *os << *place.ordinal;
    else *os << "absent";
    *os << " at ";
    candidates::position::PrintTo(place.position, os);
}
void PrintTo(const NotACandidate& broken, std::ostream* os) { *os << "not a candidate (" << broken.article() << ")"; }

namespace {

using namespace testing_support;
using candidates::position::Exchange;

/// MDP 1 (score 3) and MDP 2 (score 5/2), residents 3 to 8, MaxPairs 3, M1 1, the Limbo the
/// score of MDP 2: 90 candidates.
const BracketShape kTwoMdps{8, 3, 1, {pts(3), pts(5, 2)}, {pts(5, 2)}};

/// The pairs of BSNs as the shaped bracket's participants.
std::vector<ParticipantPair> players(const BsnPairs& bsns) {
    std::vector<ParticipantPair> pairs;
    for (const auto& [a, b] : bsns) pairs.emplace_back(ShapedBracket::participant(a), ShapedBracket::participant(b));
    return pairs;
}

Placement placed(const ShapedBracket& shaped, const BsnPairs& bsns) {
    auto placement = place(shaped.bracket, shaped.parameters, players(bsns));
    if (!placement.ok()) throw std::runtime_error(placement.error().message());
    return std::move(placement).value();
}

struct PlaceCase {
    const char* name;
    BracketShape shape;
    BsnPairs pairs;
    Placement expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

Placement at(std::optional<std::uint64_t> ordinal, candidates::position::SequencePosition where) {
    return Place{ordinal, std::move(where)};
}

const PlaceCase kCases[] = {
    // (1,5), (3,7), (4,8): MDP 1 meets 5; the remainder 3, 4, 6, 7, 8 renumbered 1 to 5 pairs
    // (1,4) and (2,5) without exchange; 2 in Limbo and 6 unpaired.
    {"HeterogeneousExample", kTwoMdps, {{3, 7}, {1, 5}, {8, 4}}, at(33, position({1}, {5}, Exchange::none(), {4, 5}))},
    {"SameInAnyOrderAndOrientation", kTwoMdps, {{4, 8}, {5, 1}, {7, 3}},
     at(33, position({1}, {5}, Exchange::none(), {4, 5}))},
    {"LastOfTheExample", kTwoMdps, {{1, 8}, {4, 5}, {6, 7}}, at(89, position({1}, {8}, exchange({1}, {4}), {3, 5}))},
    {"NoMdps", {6, 3}, {{3, 6}, {1, 4}, {2, 5}}, at(0, position({}, {}, Exchange::none(), {4, 5, 6}))},
    {"AnExchange", {4, 2}, {{3, 4}, {1, 2}}, at(2, position({}, {}, exchange({2}, {3}), {2, 4}))},
    {"NoPairsAtAll", {3, 0, 0, {pts(3)}, {pts(3)}}, {}, at(0, position({}, {}, Exchange::none(), {}))},
    // Two MDPs together is named first, though the number of pairs is wrong too; of several
    // such pairs the one with the smallest BSNs.
    {"MdpsTogether", kTwoMdps, {{2, 1}}, NotACandidate::MdpsPairedTogether{ShapedBracket::participant(1), ShapedBracket::participant(2)}},
    {"SmallestMdpsTogether", {8, 3, 2, {pts(3), pts(3), pts(3), pts(3)}, {pts(3), pts(3)}}, {{3, 4}, {2, 1}, {5, 6}},
     NotACandidate::MdpsPairedTogether{ShapedBracket::participant(1), ShapedBracket::participant(2)}},
    {"TooFewPairs", kTwoMdps, {{1, 5}, {3, 7}}, NotACandidate::PairCount{2, 3}},
    {"NoMdpPaired", kTwoMdps, {{3, 4}, {5, 6}, {7, 8}}, NotACandidate::MdpPairCount{0, 1}},
    // MDP 1 left unpaired leaves a 3 in Limbo where the parameters have 5/2.
    {"OtherLimbo", kTwoMdps, {{2, 5}, {3, 7}, {4, 8}}, NotACandidate::LimboScores{}},
    // The Limbo the pairing leaves is 3, then 2; the parameters hold them the other way round.
    {"LimboInStoredOrder", {3, 0, 0, {pts(2), pts(3)}, {pts(2), pts(3)}}, {}, NotACandidate::LimboScores{}},
};

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, GivesThePlaceOrTheFirstRequirementBroken) {
    const PlaceCase& c = GetParam();
    const ShapedBracket shaped(c.shape);
    EXPECT_EQ(placed(shaped, c.pairs), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Pairings, Placing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Place, RefusesParametersOfAnotherBracketBeforeAnything) {
    ShapedBracket shaped(kTwoMdps);
    shaped.parameters.players = 9;
    auto placement = place(shaped.bracket, shaped.parameters, {});
    ASSERT_FALSE(placement.ok());
    EXPECT_EQ(placement.error().code(), "DUT_PARAMETERS_OF_ANOTHER_BRACKET");
}

TEST(Place, RefusesAPlayerOutsideTheBracketBeforeAnyAnswer) {
    const ShapedBracket shaped(kTwoMdps);
    // Two MDPs together, but 9 is no player of the bracket.
    auto placement = place(shaped.bracket, shaped.parameters, players({{1, 2}, {3, 9}}));
    ASSERT_FALSE(placement.ok());
    EXPECT_EQ(placement.error().code(), "DUT_NOT_IN_BRACKET");
}

TEST(NotACandidate, NamesTheArticleOfItsRequirement) {
    EXPECT_EQ(NotACandidate(NotACandidate::MdpsPairedTogether{ShapedBracket::participant(1), ShapedBracket::participant(2)}).article(), "3.3.3");
    EXPECT_EQ(NotACandidate(NotACandidate::PairCount{1, 2}).article(), "3.1.2");
    EXPECT_EQ(NotACandidate(NotACandidate::MdpPairCount{1, 2}).article(), "3.1.3");
    EXPECT_EQ(NotACandidate(NotACandidate::LimboScores{}).article(), "4.4.1");
}

// Placing is the inverse of preparing: every candidate of a bracket's sequence, its pairs given
// in another order and orientation, is placed at the position and number the walk gave it.
TEST(PlaceProperty, PlacesEveryCandidateOfTheSequenceWhereItWasGenerated) {
    std::uint64_t placed_candidates = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        std::mt19937_64 random(seed);
        BracketShape shape = random_shape(random);
        // A bracket orders its MDPs by score, highest first, and its Limbo follows that order.
        std::sort(shape.mdp_scores.begin(), shape.mdp_scores.end(), std::greater<>());
        std::sort(shape.limbo_scores.begin(), shape.limbo_scores.end(), std::greater<>());
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const ShapedBracket shaped(shape);
        const auto preparation = shaped.preparation();
        sequence::heterogeneous::BracketCandidates sequence(preparation);
        std::uint64_t index = 0;
        while (auto candidate = sequence.next()) {
            std::vector<ParticipantPair> pairs = candidate->generated.candidate.pairs;
            std::reverse(pairs.begin(), pairs.end());
            for (std::size_t i = 0; i < pairs.size(); i += 2) std::swap(pairs[i].first, pairs[i].second);
            auto placement = place(shaped.bracket, shaped.parameters, pairs);
            ASSERT_TRUE(placement.ok()) << placement.error().message();
            ASSERT_EQ(placement.value(), Placement(Place{index, candidate->generated.candidate.position}))
                << "candidate " << index;
            ++index;
            // Long sequences are sampled, their starts in full.
            if (index >= 400) break;
        }
        placed_candidates += index;
    }
    EXPECT_GT(placed_candidates, 5000u);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::place
