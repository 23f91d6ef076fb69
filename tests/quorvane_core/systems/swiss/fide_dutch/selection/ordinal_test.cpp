#include "quorvane_core/systems/swiss/fide_dutch/selection/ordinal.hpp"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::ordinal {
namespace {

using candidates::position::Exchange;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::SequenceElement;
using sequence::heterogeneous::BracketCandidates;
using sequence::heterogeneous::candidate_count;
using testing_support::BracketShape;
using testing_support::exchange;
using testing_support::position;
using testing_support::pts;
using testing_support::random_shape;
using testing_support::ShapedBracket;

/// The ordinal, "absent", or the refusal's message.
std::string number_of(const ShapedBracket& shaped, const SequencePosition& at) {
    const auto number = ordinal(shaped.preparation(), at);
    if (!number.ok()) return number.error().message();
    return number.value() ? std::to_string(*number.value()) : "absent";
}

TEST(SumTables, HoldTheWeightsOfTheFivePlayerRemainder) {
    EXPECT_EQ(a_table(5, 2, 0), (SumTable{{0, 6}}));
    EXPECT_EQ(b_table(5, 2, 0), (SumTable{{0, 1}}));
    EXPECT_EQ(a_table(5, 2, 1), (SumTable{{1, 1}, {2, 2}}));
    EXPECT_EQ(b_table(5, 2, 1), (SumTable{{3, 2}, {4, 1}}));
    const std::vector<Bsn> given{1};
    EXPECT_EQ(a_table(5, 2, 1, given), (SumTable{{2, 2}}));
    // Four players: keeping 2 in S1 with nothing moved above it leaves it no partner.
    EXPECT_EQ(a_table(4, 2, 1), (SumTable{{2, 1}}));
    // Taking 4 from S2 leaves it nobody higher to meet.
    EXPECT_EQ(b_table(4, 2, 1), (SumTable{{3, 1}}));
}

struct PlaceCase {
    const char* name;
    std::vector<Bsn> from_s1, from_s2, transposition;
    std::string number;
};

// A bracket of five without MDPs and two pairs: S1 = 1, 2 and S2 = 3, 4, 5.
const PlaceCase kFivePlayers[] = {
    {"First", {}, {}, {3, 4}, "0"},
    {"LastWithoutExchange", {}, {}, {5, 4}, "5"},
    {"FirstUnder2For3", {2}, {3}, {2, 4}, "6"},
    {"SkipsRepeatsUnder2For3", {2}, {3}, {4, 5}, "8"},
    {"LastUnder2For3", {2}, {3}, {5, 4}, "9"},
    {"Under2For4", {2}, {4}, {2, 5}, "10"},
    {"SecondUnder2For4", {2}, {4}, {3, 5}, "11"},
    {"FirstUnder1For3", {1}, {3}, {4, 5}, "12"},
    {"SecondUnder1For3", {1}, {3}, {5, 4}, "13"},
    {"Last", {1}, {4}, {3, 5}, "14"},
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
class FivePlayerOrdinal : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FivePlayerOrdinal, CountsTheDistinctPairingsBefore) {
    const PlaceCase& c = GetParam();
    const ShapedBracket shaped(BracketShape{5, 2});
    EXPECT_EQ(number_of(shaped, position({}, {}, exchange(c.from_s1, c.from_s2), c.transposition)), c.number);
}
INSTANTIATE_TEST_SUITE_P(Positions, FivePlayerOrdinal, ::testing::ValuesIn(kFivePlayers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ordinal, RefusesPositionsTheSequenceSkipsOrCannotHold) {
    const ShapedBracket five(BracketShape{5, 2});
    const std::string skipped = DutchError(error::NotInSequence{SequenceElement::Exchange}).message();
    // 2<->5 produces nothing new; 4-2 under 2<->3 pairs 1-4 and 2-3, met before without an
    // exchange; (1, 2)<->(3, 4) with 1-5 pairs 3-1 and 4-5, met under 1<->3.
    EXPECT_EQ(number_of(five, position({}, {}, exchange({2}, {5}), {3, 4})), skipped);
    EXPECT_EQ(number_of(five, position({}, {}, exchange({2}, {3}), {4, 2})), skipped);
    EXPECT_EQ(number_of(five, position({}, {}, exchange({1, 2}, {3, 4}), {1, 5})), skipped);
    // What the preparation refuses is never numbered.
    EXPECT_EQ(number_of(five, position({}, {}, Exchange::none(), {3})),
              DutchError(error::NotInSequence{SequenceElement::Transposition}).message());

    // An MDP set holding BSN 0, and one leaving another score in Limbo than the parameters'.
    const ShapedBracket mdps(BracketShape{8, 3, 1, {pts(3), pts(5, 2)}, {pts(5, 2)}});
    const std::string not_a_set = DutchError(error::NotInSequence{SequenceElement::MdpSet}).message();
    auto zero = candidates::position::MdpSet::make({0});
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(number_of(mdps, SequencePosition{zero.value(), {5}, Exchange::none(), {4, 5}}), not_a_set);
    EXPECT_EQ(number_of(mdps, position({2}, {5}, Exchange::none(), {4, 5})), not_a_set);
}

TEST(Ordinal, NumbersAcrossMdpSetsAndTranspositions) {
    struct Case {
        const char* name;
        BracketShape shape;
        SequencePosition at;
        std::string number;
    };
    // MDPs 1 and 2 of score 3 and 3 of 2½, one score 3 in Limbo: the sets (1, 3), (2, 3).
    // Residents 4 to 7, MaxPairs 3, so P(4, 2) = 12 MDP transpositions and one pairing each.
    const BracketShape three_mdps{7, 3, 2, {pts(3), pts(3), pts(5, 2)}, {pts(3)}};
    // MDP 1 (score 3) paired, 2 in Limbo; residents 3 to 8; MaxPairs 3: 90 candidates.
    const BracketShape two_mdps{8, 3, 1, {pts(3), pts(5, 2)}, {pts(5, 2)}};
    const Case cases[] = {
        {"SecondSet", three_mdps, position({2, 3}, {6, 4}, Exchange::none(), {2}), "18"},
        {"FirstSet", three_mdps, position({1, 3}, {6, 4}, Exchange::none(), {2}), "6"},
        {"HeterogeneousExample", two_mdps, position({1}, {5}, Exchange::none(), {4, 5}), "33"},  // 2·15 + 3
        {"LastOfTheExample", two_mdps, position({1}, {8}, exchange({1}, {4}), {3, 5}), "89"},
        // No MDP paired: the number is the remainder's rank alone.
        {"AllMdpsInLimbo", {6, 2, 0, {pts(3), pts(3)}, {pts(3), pts(3)}}, position({}, {}, Exchange::none(), {4, 3}),
         "1"},
        {"FourPlayerRemainder", {4, 2}, position({}, {}, exchange({2}, {3}), {2, 4}), "2"},
        {"NoPairs", {3, 0}, position({}, {}, Exchange::none(), {}), "0"},
        {"NoPairsWithMdps", {3, 0, 0, {pts(3)}, {pts(3)}}, position({}, {}, Exchange::none(), {}), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapedBracket shaped(c.shape);
        EXPECT_EQ(number_of(shaped, c.at), c.number);
    }
}

TEST(Ordinal, FortyPlayersHaveNumbersOnlyBelow2To64) {
    const ShapedBracket forty(BracketShape{40, 20});
    std::vector<Bsn> lowest;
    for (Bsn bsn = 21; bsn <= 40; ++bsn) lowest.push_back(bsn);
    EXPECT_EQ(number_of(forty, position({}, {}, Exchange::none(), lowest)), "0");
    // The last transposition without exchange: 20! - 1 = 2,432,902,008,176,639,999 fits.
    std::vector<Bsn> highest(lowest.rbegin(), lowest.rend());
    EXPECT_EQ(number_of(forty, position({}, {}, Exchange::none(), highest)), "2432902008176639999");
    // Under an exchange of two players, past every pairing with one pair inside each subgroup:
    // far beyond 2^64. S1 is then 1 to 18, 21 and 22: 1 and 2 meet 19 and 20, the rest go up.
    std::vector<Bsn> late{19, 20};
    for (Bsn bsn = 23; bsn <= 40; ++bsn) late.push_back(bsn);
    EXPECT_EQ(number_of(forty, position({}, {}, exchange({19, 20}, {21, 22}), late)), "absent");
}

TEST(OrdinalProperty, WalkingTheSequenceMeetsEveryNumberOnceInOrder) {
    std::uint64_t heterogeneous = 0;
    std::uint64_t walked = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        std::mt19937_64 random(seed);
        const BracketShape shape = random_shape(random);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ": " << shape.players << " players, "
                                          << shape.mdp_scores.size() << " MDPs, M1 " << shape.m1 << ", MaxPairs "
                                          << shape.max_pairs);
        const ShapedBracket shaped(shape);
        const CandidatePreparation preparation = shaped.preparation();
        BracketCandidates candidates(preparation);
        std::set<std::pair<std::vector<std::pair<ParticipantId, ParticipantId>>, std::vector<ParticipantId>>> met;
        std::optional<SequencePosition> previous;
        std::uint64_t index = 0;
        while (auto candidate = candidates.next()) {
            const auto& generated = candidate->generated.candidate;
            ASSERT_EQ(candidate->ordinal, index);
            const auto number = ordinal(preparation, generated.position);
            ASSERT_TRUE(number.ok()) << number.error().message();
            ASSERT_EQ(number.value(), index);
            const auto identity = candidates::candidate::CandidateIdentity::of(generated.pairs, generated.unpaired);
            ASSERT_TRUE(met.emplace(identity.pairs, identity.downfloaters).second) << "candidate " << index << " again";
            if (previous) {
                ASSERT_LT(*previous, generated.position);
            }
            previous = generated.position;
            ++index;
        }
        EXPECT_EQ(candidate_count(shaped.parameters), sequence::count::Count(index));
        if (!shape.mdp_scores.empty() && index > 0) ++heterogeneous;
        walked += index;
    }
    // The seeds reach heterogeneous brackets and long walks, not just trivial ones.
    EXPECT_GT(heterogeneous, 50u);
    EXPECT_GT(walked, 10000u);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::ordinal
