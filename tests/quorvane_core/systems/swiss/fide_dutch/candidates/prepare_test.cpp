/*
 * Tests how a sequence position is turned into a candidate: the chosen MDPs are paired with
 * residents, the remaining residents are renumbered and split into S1 and S2, the exchange is
 * applied, and the transposition pairs S1 off. Brackets come from ShapedBracket, and results are
 * read back in bracket BSNs. Further tests check that a bad position is refused with the element
 * at fault, that parameters not fitting the bracket are refused, and that the helpers BsnTags and
 * pair_off keep their own rules.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/subgroups.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::prepare {
namespace {

using error::SequenceElement;
using testing_support::BracketShape;
using testing_support::BsnPairs;
using testing_support::exchange;
using testing_support::position;
using testing_support::pts;
using testing_support::ShapedBracket;

/// The message of a refusal, or "accepted", so a wrong outcome shows what happened instead.
template <class T>
std::string outcome(const Result<T, DutchError>& result) {
    // Comparing messages in place of a bare ok() lets one EXPECT_EQ check both that a call was
    // refused and why.
    return result.ok() ? "accepted" : result.error().message();
}
std::string refused(DutchError error) { return error.message(); }
std::string not_in_sequence(SequenceElement element) { return refused(error::NotInSequence{element}); }

/// Eight players, MDPs at BSNs 1 (score 3) and 2 (score 2½), residents 3 to 8, MaxPairs 3 and
/// M1 1, with BSN 2 left in Limbo.
BracketShape eight_with_two_mdps() { return {8, 3, 1, {pts(3), pts(5, 2)}, {pts(5, 2)}}; }

TEST(CandidatePreparation, PreparesTheHeterogeneousExample) {
    const ShapedBracket shaped(eight_with_two_mdps());
    const CandidatePreparation preparation = shaped.preparation();
    const auto candidate = preparation.prepare(position({1}, {5}, Exchange::none(), {4, 5}));
    ASSERT_TRUE(candidate.ok()) << candidate.error().message();
    // The remainder is bracket BSNs 3, 4, 6, 7, 8; its pairs 1-4 and 2-5 are bracket 3-7 and 4-8.
    EXPECT_EQ(shaped.pairs(candidate.value()), (BsnPairs{{1, 5}, {3, 7}, {4, 8}}));
    // BSN 2 is the MDP in Limbo; 6 is remainder BSN 3, the S2 player whom the transposition {4, 5}
    // does not name.
    EXPECT_EQ(shaped.unpaired(candidate.value()), (std::vector<std::size_t>{2, 6}));
    // Of the three pairs one is an MDP pair, as M1 asks; MaxPairs - M1 = 2 come from the
    // remainder.
    EXPECT_EQ(candidate.value().mdp_pair_count, 1u);
    EXPECT_EQ(candidate.value().position, position({1}, {5}, Exchange::none(), {4, 5}));
}

TEST(CandidatePreparation, RemainderKeepsTheBracketOrder) {
    const ShapedBracket shaped(eight_with_two_mdps());
    // The first list is the MDP set and the second its opponents, both in bracket BSNs: MDP 1
    // meets resident 5, who therefore drops out of the remainder.
    const auto part = shaped.preparation().homogeneous_part(std::vector<Bsn>{1}, std::vector<Bsn>{5});
    ASSERT_TRUE(part.ok()) << part.error().message();
    std::vector<std::size_t> remainder;
    for (auto player : part.value().players) remainder.push_back(shaped.bsn(player));
    EXPECT_EQ(remainder, (std::vector<std::size_t>{3, 4, 6, 7, 8}));  // remainder BSN 3 is bracket BSN 6
    // S1 and S2 are in remainder BSNs, unlike mdp_pairs below, which stays in bracket BSNs. S1 has
    // one member for each of the two pairs still to be made.
    EXPECT_EQ(part.value().s1, (std::vector<Bsn>{1, 2}));
    EXPECT_EQ(part.value().s2, (std::vector<Bsn>{3, 4, 5}));
    // MDP 2 is in the bracket's Limbo, but he is not counted in the Limbo of the homogeneous part.
    EXPECT_TRUE(part.value().limbo.empty());
    EXPECT_EQ(part.value().mdp_pairs, (std::vector<std::pair<Bsn, Bsn>>{{1, 5}}));
}

// With MaxPairs 0 there is nobody in S1, so the empty transposition is the valid one and {1} is
// already too long.
TEST(CandidatePreparation, NoPairsLeavesEveryoneUnpaired) {
    const ShapedBracket shaped(BracketShape{3, 0});
    const CandidatePreparation preparation = shaped.preparation();
    const auto candidate = preparation.prepare(position({}, {}, Exchange::none(), {}));
    ASSERT_TRUE(candidate.ok()) << candidate.error().message();
    EXPECT_TRUE(candidate.value().pairs.empty());
    EXPECT_EQ(shaped.unpaired(candidate.value()), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(outcome(preparation.prepare(position({}, {}, Exchange::none(), {1}))),
              not_in_sequence(SequenceElement::Transposition));
}

TEST(CandidatePreparation, MdpsAllInLimboLeaveTheResidentsAsRemainder) {
    const ShapedBracket shaped(BracketShape{6, 2, 0, {pts(3), pts(3)}, {pts(3), pts(3)}});
    const CandidatePreparation preparation = shaped.preparation();
    // M1 is 0, so the empty set is the right size, S1 has no members and both MDPs fall to Limbo.
    const auto subgroups = Subgroups::of_bracket(shaped.bracket, shaped.parameters, std::vector<Bsn>{});
    ASSERT_TRUE(subgroups.ok()) << subgroups.error().message();
    EXPECT_TRUE(subgroups.value().s1.empty());
    EXPECT_EQ(subgroups.value().limbo, (std::vector<Bsn>{1, 2}));

    const auto candidate = preparation.prepare(position({}, {}, Exchange::none(), {3, 4}));
    ASSERT_TRUE(candidate.ok()) << candidate.error().message();
    // The residents 3 to 6 are remainder BSNs 1 to 4: S1 (1, 2) meets (3, 4), bracket 5 and 6.
    EXPECT_EQ(shaped.pairs(candidate.value()), (BsnPairs{{3, 5}, {4, 6}}));
    EXPECT_EQ(shaped.unpaired(candidate.value()), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(candidate.value().mdp_pair_count, 0u);
}

// Without MDPs the remainder is the whole bracket, with S1 {1, 2, 3} and S2 {4, 5, 6}. Exchanging
// 3 and 4 gives S1 {1, 2, 4}, whose members meet 5, 3 and 6 in turn. Pairing before the exchange
// would leave the transposition naming 3 while he was still in S1.
TEST(CandidatePreparation, AppliesTheExchangeBeforePairing) {
    const ShapedBracket shaped(BracketShape{6, 3});
    const auto candidate = shaped.preparation().prepare(position({}, {}, exchange({3}, {4}), {5, 3, 6}));
    ASSERT_TRUE(candidate.ok()) << candidate.error().message();
    EXPECT_EQ(shaped.pairs(candidate.value()), (BsnPairs{{1, 5}, {2, 3}, {4, 6}}));
}

struct BadPosition {
    const char* name;
    // The MDP set and its transposition are in bracket BSNs; the exchange and the transposition
    // are in remainder BSNs.
    std::vector<Bsn> mdp_set, mdp_transposition, from_s1, from_s2, transposition;
    // The element the refusal must name.
    SequenceElement element;
};

// In the eight-player bracket with MDPs 1 and 2, M1 1 and MaxPairs 3.
const BadPosition kBadPositions[] = {
    {"MdpSetTooLarge", {1, 2}, {3, 4}, {}, {}, {3, 4}, SequenceElement::MdpSet},
    {"MdpSetNamesAResident", {3}, {5}, {}, {}, {4, 5}, SequenceElement::MdpSet},
    {"MdpSetNamesBsnZero", {0}, {5}, {}, {}, {4, 5}, SequenceElement::MdpSet},
    {"MdpTranspositionNamesAnMdp", {1}, {2}, {}, {}, {4, 5}, SequenceElement::MdpTransposition},
    {"MdpTranspositionTooLong", {1}, {5, 6}, {}, {}, {4, 5}, SequenceElement::MdpTransposition},
    {"ExchangeMovesAnS2PlayerFromS1", {1}, {5}, {3}, {4}, {4, 5}, SequenceElement::Exchange},
    {"ExchangeMovesAnS1PlayerFromS2", {1}, {5}, {1}, {2}, {4, 5}, SequenceElement::Exchange},
    {"TranspositionNamesAnS1Member", {1}, {5}, {}, {}, {2, 5}, SequenceElement::Transposition},
    {"TranspositionRepeatsAPlayer", {1}, {5}, {}, {}, {4, 4}, SequenceElement::Transposition},
    {"TranspositionTooShort", {1}, {5}, {}, {}, {4}, SequenceElement::Transposition},
};

void PrintTo(const BadPosition& c, std::ostream* out) { *out << c.name; }
class PreparationRefuses : public ::testing::TestWithParam<BadPosition> {};

// The remainder has S1 {1, 2} and S2 {3, 4, 5}. So the exchange {3}<->{4} takes an S2 player from
// S1, {1}<->{2} takes an S1 player from S2, and the transposition {2, 5} names an S1 member. The
// transposition must hold exactly two different S2 BSNs.
TEST_P(PreparationRefuses, WithTheElementNotInTheSequence) {
    const BadPosition& c = GetParam();
    const ShapedBracket shaped(eight_with_two_mdps());
    // Built without the fixture's checks, so that a set naming BSN 0 reaches the preparation.
    auto set = position::MdpSet::make(c.mdp_set);
    ASSERT_TRUE(set.ok());
    // The exchanges in the table have equal lengths and no repeats, so the throwing builder
    // accepts them; their fault shows only against this bracket's S1 and S2.
    const SequencePosition bad{set.value(), c.mdp_transposition, exchange(c.from_s1, c.from_s2), c.transposition};
    EXPECT_EQ(outcome(shaped.preparation().prepare(bad)), not_in_sequence(c.element));
}
INSTANTIATE_TEST_SUITE_P(Positions, PreparationRefuses, ::testing::ValuesIn(kBadPositions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CandidatePreparation, RefusesARepeatedMdpEvenAtTheRightSize) {
    const ShapedBracket shaped(BracketShape{6, 2, 1, {pts(3), pts(3)}, {pts(3)}});
    EXPECT_EQ(outcome(Subgroups::of_bracket(shaped.bracket, shaped.parameters, std::vector<Bsn>{1, 1})),
              not_in_sequence(SequenceElement::MdpSet));
}

// The bracket has no MDPs, so an opponent for one has nobody to meet. The refusal must name the
// MDP transposition, not the ordinary one.
TEST(CandidatePreparation, RefusesAnMdpTranspositionWithoutMdps) {
    const ShapedBracket shaped(BracketShape{4, 2});
    EXPECT_EQ(outcome(shaped.preparation().homogeneous_part(std::vector<Bsn>{}, std::vector<Bsn>{3})),
              not_in_sequence(SequenceElement::MdpTransposition));
}

// The unchanged shape has 8 players, M0 2, M1 1, MaxPairs 3 and one Limbo score, and each case
// spoils one value. MaxPairs 4 would need 1 + 2 * 3 = 7 residents where there are 6, and the Limbo
// list must have M0 - M1 = 1 entry.
TEST(CandidatePreparation, RefusesParametersOfAnotherBracket) {
    const std::string another = refused(error::ParametersOfAnotherBracket{});
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(BracketParameters&);
    };
    const Case cases[] = {
        {"OtherScore", [](BracketParameters& p) { p.score = pts(2); }},
        {"OtherSize", [](BracketParameters& p) { p.players = 9; }},
        {"OtherMdpCount", [](BracketParameters& p) { p.m0 = 1; }},
        // Targets no bracket of this shape has: each would drive a count below zero.
        {"M1AboveMaxPairs", [](BracketParameters& p) { p.max_pairs = 0; }},
        {"M1AboveM0", [](BracketParameters& p) { p.m1 = 3; }},
        {"MorePairsThanResidentsFill", [](BracketParameters& p) { p.max_pairs = 4; }},
        {"LimboScoresOfTheWrongLength", [](BracketParameters& p) { p.limbo_scores.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps one change from carrying over into the next.
        ShapedBracket shaped(eight_with_two_mdps());
        c.change(shaped.parameters);
        EXPECT_EQ(outcome(CandidatePreparation::make(shaped.bracket, shaped.parameters)), another);
        // Subgroups can be formed without a preparation, so this entry point must refuse the same
        // parameters by itself. The set {1} is valid here, which leaves the parameters as the
        // reason.
        EXPECT_EQ(outcome(Subgroups::of_bracket(shaped.bracket, shaped.parameters, std::vector<Bsn>{1})), another);
    }
}

TEST(BsnTags, RefusesBsnZeroAndRepeats) {
    const ShapedBracket shaped(eight_with_two_mdps());
    const CandidatePreparation preparation = shaped.preparation();
    // A 0 below valid BSNs is refused although the largest BSN is in range.
    EXPECT_EQ(outcome(BsnTags::of_remainder(preparation, {0, 3})), refused(error::NotABsn{0, 8}));
    // The second number in the error is the bracket's size, the largest valid BSN.
    EXPECT_EQ(outcome(BsnTags::of_remainder(preparation, {3, 9})), refused(error::NotABsn{9, 8}));
    // The two 4s are not adjacent, and the error names the participant, identifier 712, not the
    // BSN.
    EXPECT_EQ(outcome(BsnTags::of_remainder(preparation, {4, 3, 4})),
              refused(error::DuplicatePlayer{ShapedBracket::participant(4)}));
    const auto tags = BsnTags::of_remainder(preparation, {8, 3});
    ASSERT_TRUE(tags.ok());
    // The players come back in BSN order, 3 before 8, although the list gave 8 first.
    EXPECT_EQ(tags.value().players, (std::vector{ShapedBracket::participant(3), ShapedBracket::participant(8)}));
}

// The first S1 member meets the first BSN of the transposition, the second meets the second, and
// so on: 1 with 5, 2 with 3. S2 members not named, here 4, are returned as the rest.
TEST(PairOff, PairsInS1OrderAndListsTheRest) {
    const std::vector<Bsn> s1{1, 2};
    const std::vector<Bsn> s2{3, 4, 5};
    const auto paired = subgroups::pair_off(s1, s2, std::vector<Bsn>{5, 3}, SequenceElement::Transposition);
    ASSERT_TRUE(paired.ok());
    EXPECT_EQ(paired.value().pairs, (std::vector<std::pair<Bsn, Bsn>>{{1, 5}, {2, 3}}));
    EXPECT_EQ(paired.value().rest, (std::vector<Bsn>{4}));
    // With an empty S1 no pair is made, and the whole of S2 comes back in its order.
    const auto nothing = subgroups::pair_off({}, s2, {}, SequenceElement::Transposition);
    ASSERT_TRUE(nothing.ok());
    EXPECT_EQ(nothing.value().rest, s2);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::prepare
