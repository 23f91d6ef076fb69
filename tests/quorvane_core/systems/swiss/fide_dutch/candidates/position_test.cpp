/*
 * Pins down how exchanges, MDP sets and whole sequence positions are built and ordered. The
 * builders at the top unwrap the checked factories and throw on a refusal, so a bad fixture cannot
 * pass for a test result; tests of refusals call the factories directly. The order tables list two
 * values with the earlier one first, and the parameterised tests compare them in both directions.
 * Position cases build on exchanges and MDP sets, whose own rules are tested before them.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"

#include <compare>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::systems::swiss::fide_dutch::candidates::position {
namespace {

// The factory sorts both groups, so callers may list the BSNs in any order; unequal or repeated
// groups throw here.
Exchange exchange(std::vector<Bsn> from_s1, std::vector<Bsn> from_s2) {
    auto made = Exchange::make(std::move(from_s1), std::move(from_s2));
    if (!made.ok()) throw Defect("bad exchange in a fixture: " + made.error().message());
    return std::move(made).value();
}

MdpSet mdp_set(std::vector<Bsn> bsns) {
    auto made = MdpSet::make(std::move(bsns));
    if (!made.ok()) throw Defect("bad MDP set in a fixture: " + made.error().message());
    return std::move(made).value();
}

// The largest Bsn, used to show that sums do not wrap and that comparisons are unsigned.
constexpr Bsn kTop = std::numeric_limits<Bsn>::max();

// ---- Exchanges --------------------------------------------------------------------------------

struct ExchangeOrderCase {
    const char* name;
    std::vector<Bsn> first_s1, first_s2;    // the exchange that comes first
    std::vector<Bsn> second_s1, second_s2;  // the one that comes after it
};
void PrintTo(const ExchangeOrderCase& c, std::ostream* os) { *os << c.name; }

// Written from_s1 <-> from_s2, in an eleven-player bracket with S1 = 1 to 5 unless noted.
const ExchangeOrderCase kExchangeOrders[] = {
    {"NoExchangeFirst", {}, {}, {5}, {6}},
    {"FewerBsnsFirst", {5}, {11}, {4, 5}, {6, 7}},
    {"SmallerDifferenceFirst", {4}, {6}, {5}, {8}},
    {"HigherS1BsnFirst", {5}, {7}, {4}, {6}},
    {"HigherS1BsnFromTheTop", {2, 5}, {6, 7}, {3, 4}, {6, 7}},
    {"SameTopThenTheNextS1BsnDown", {3, 5}, {6, 8}, {2, 5}, {6, 7}},
    {"LowerS2BsnFirst", {4, 5}, {6, 9}, {4, 5}, {7, 8}},
    {"EqualDifferenceHigherS1", {3}, {8}, {2}, {7}},
    // The sums are exact: 5 + max wraps to 4 in 64 bits, which would put this pair the other way.
    {"SumsBeyond64Bits", {1, 2}, {3, 6}, {1, 2}, {5, kTop}},
};

class ExchangeOrder : public ::testing::TestWithParam<ExchangeOrderCase> {};

// The number of BSNs decides first, then the sum of from_s2 minus the sum of from_s1, then the
// higher S1 BSN read from the largest down, then the lower S2 BSN. For example {3, 5}<->{6, 8} and
// {2, 5}<->{6, 7} both differ by 6 and share the top BSN 5, so 3 against 2 puts the first one
// ahead.
TEST_P(ExchangeOrder, FollowsTheRuleOrder) {
    const ExchangeOrderCase& c = GetParam();
    const Exchange first = exchange(c.first_s1, c.first_s2);
    const Exchange second = exchange(c.second_s1, c.second_s2);
    EXPECT_EQ(first <=> second, std::strong_ordering::less);
    // The reverse comparison catches an order that answers "less" whichever way round it is asked.
    EXPECT_EQ(second <=> first, std::strong_ordering::greater);
    EXPECT_NE(first, second);
    EXPECT_EQ(first <=> first, std::strong_ordering::equal);
}
INSTANTIATE_TEST_SUITE_P(Pairs, ExchangeOrder, ::testing::ValuesIn(kExchangeOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, MakeSortsAndRefusesUnequalOrRepeatedGroups) {
    const Exchange made = exchange({5, 2}, {9, 7});
    EXPECT_EQ(made.from_s1(), (std::vector<Bsn>{2, 5}));
    EXPECT_EQ(made.from_s2(), (std::vector<Bsn>{7, 9}));
    EXPECT_EQ(made, exchange({2, 5}, {7, 9}));
    EXPECT_TRUE(exchange({}, {}).empty());
    // An exchange of two empty groups is valid and is the same value as none(), so "no exchange"
    // has a single representation.
    EXPECT_EQ(exchange({}, {}), Exchange::none());

    struct Bad {
        const char* name;
        std::vector<Bsn> from_s1, from_s2;
    };
    // Each row breaks one rule of Exchange::make, and all of them must give the same error, which
    // names the exchange and not the faulty side.
    const Bad refused[] = {
        {"UnequalLengths", {1, 2}, {7}},
        {"OneSideEmpty", {}, {7}},
        {"RepeatInS1", {3, 3}, {7, 8}},
        {"RepeatInS2", {2, 3}, {8, 8}},
    };
    for (const Bad& bad : refused) {
        SCOPED_TRACE(bad.name);
        auto result = Exchange::make(bad.from_s1, bad.from_s2);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), DutchError(error::NotInSequence{error::SequenceElement::Exchange}));
    }
}

TEST(MdpSet, MakeSortsAndRefusesRepeats) {
    EXPECT_EQ(mdp_set({3, 1, 2}).bsns(), (std::vector<Bsn>{1, 2, 3}));
    EXPECT_EQ(mdp_set({}), MdpSet::none());
    // The two 2s are not neighbours in the input, so a check of adjacent elements finds them only
    // after sorting.
    auto repeated = MdpSet::make({2, 1, 2});
    ASSERT_FALSE(repeated.ok());
    EXPECT_EQ(repeated.error(), DutchError(error::NotInSequence{error::SequenceElement::MdpSet}));
}

// ---- Positions --------------------------------------------------------------------------------

SequencePosition position(std::vector<Bsn> set, std::vector<Bsn> mdp_transposition, Exchange applied,
                          std::vector<Bsn> transposition) {
    // The MDP set goes through its factory and comes out sorted, but both transpositions are
    // stored as given, because their order says who meets whom. Nothing checks them here, which is
    // why a case below may use {9, 9}.
    return SequencePosition{mdp_set(std::move(set)), std::move(mdp_transposition), std::move(applied),
                            std::move(transposition)};
}

struct PositionOrderCase {
    const char* name;
    SequencePosition first;  // comes before `second`
    SequencePosition second;
};
void PrintTo(const PositionOrderCase& c, std::ostream* os) { *os << c.name; }

// Later parts are often chosen to point the other way, so a comparison that looked at them too
// early would fail. In ExchangeBeforeTransposition both exchanges differ by 2 and {5} beats {4},
// although the transposition {9, 9} is larger than {1}.
std::vector<PositionOrderCase> position_orders() {
    const Exchange none = Exchange::none();
    return {
        {"TranspositionElementByElement", position({}, {}, none, {1, 2, 4}), position({}, {}, none, {1, 3})},
        {"ShorterPrefixFirst", position({}, {}, none, {1, 2}), position({}, {}, none, {1, 2, 4})},
        {"ExchangeBeforeTransposition", position({}, {}, exchange({5}, {7}), {9, 9}),
         position({}, {}, exchange({4}, {6}), {1})},
        {"NoExchangeBeforeAnyExchange", position({}, {}, none, {7, 8}), position({}, {}, exchange({3}, {4}), {1, 2})},
        {"MdpTranspositionBeforeExchange", position({1}, {3}, exchange({2}, {9}), {}),
         position({1}, {4}, none, {})},
        {"MdpSetBeforeEverything", position({1, 2}, {9, 8}, exchange({4}, {9}), {5}),
         position({1, 3}, {4, 5}, none, {1})},
        {"SmallerMdpSetOnCommonPrefix", position({1}, {9}, none, {}), position({1, 2}, {3, 4}, none, {})},
        {"BsnsCompareUnsigned", position({}, {}, none, {kTop - 1}), position({}, {}, none, {kTop})},
    };
}

class PositionOrder : public ::testing::TestWithParam<PositionOrderCase> {};

// The parts are compared in the order MDP set, MDP transposition, exchange, transposition. Lists
// compare element by element, and a list that is a prefix of another comes first: {1, 2} before
// {1, 2, 4}, and that before {1, 3}.
TEST_P(PositionOrder, FirstDifferingPartDecides) {
    const PositionOrderCase& c = GetParam();
    EXPECT_EQ(c.first <=> c.second, std::strong_ordering::less);
    EXPECT_EQ(c.second <=> c.first, std::strong_ordering::greater);
    EXPECT_TRUE(c.first < c.second);
    EXPECT_NE(c.first, c.second);
}
INSTANTIATE_TEST_SUITE_P(Pairs, PositionOrder, ::testing::ValuesIn(position_orders()),
                         [](const auto& info) { return std::string(info.param.name); });

// The sets {1, 2} and {2, 1} are one set after sorting, so the ordering and operator== must both
// report equal positions.
TEST(PositionOrder, EqualPartsAreEqualPositions) {
    const SequencePosition a = position({1, 2}, {5, 4}, exchange({2}, {6}), {3, 4});
    const SequencePosition b = position({2, 1}, {5, 4}, exchange({2}, {6}), {3, 4});
    EXPECT_EQ(a <=> b, std::strong_ordering::equal);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::position
