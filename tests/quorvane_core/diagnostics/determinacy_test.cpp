/*
 * Checks how the determinacy of single decisions is built and merged into that of a whole round.
 * Small builders wrap values, profiles and digests into inputs and selections, and the
 * parameterised cases pass lists of such decisions to `aggregate` and compare the complete result,
 * so a lost input or a misplaced selection fails. The other tests take the parts one by one: how
 * determining values are ordered, when a configuration-determined decision is refused, and which
 * digest lists a selection accepts.
 */
#include "quorvane_core/diagnostics/determinacy.hpp"

#include <array>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::diagnostics::determinacy {
namespace {

using procedures::relaxation_profile::RelaxationEntry;

constexpr ParameterId kInitialColour{"swiss.initial_colour"};
constexpr ParameterId kRounds{"swiss.number_of_rounds"};

DeterminingValue value(ParameterId parameter, ParameterValue v, ScopeKey at = ScopeKey::tournament(),
                       ValueSource source = ValueSource::TournamentDefined) {
    return {parameter, at, v, source};
}

// Each vector is handed over as an iterator range, values to the first member and profiles to the
// second, so the two braced ranges must stay in that order.
DeterminingInputs inputs_of(std::vector<DeterminingValue> values, std::vector<RelaxationProfile> profiles = {}) {
    return {{values.begin(), values.end()}, {profiles.begin(), profiles.end()}};
}

// Needs at least one value: an empty list is refused by the factory, and `value()` here expects
// success.
Determinacy configured(std::vector<DeterminingValue> values) {
    return Determinacy::configuration_determined(inputs_of(std::move(values))).value();
}

// The digests differ in their first byte alone, so `digest(1)` sorts before `digest(2)` and two
// calls with the same number give equal digests.
CandidateDigest digest(std::uint8_t first) {
    std::array<std::uint8_t, 32> bytes{};
    bytes[0] = first;
    return CandidateDigest(bytes);
}

// `chosen` must be the first byte of one of `digests`, and no digest may repeat, because `make`
// refuses anything else and the result is unwrapped unchecked.
ImplementationSelection selection(DecisionId decision, std::vector<CandidateDigest> digests, std::uint8_t chosen) {
    return ImplementationSelection::make(decision, TiebreakPolicy::canonical_sha256_v1(), std::move(digests),
                                         digest(chosen))
        .value();
}

// Both values take the default scope key and source, so a case that names one of them twice
// repeats exactly the same input.
const DeterminingValue kWhite = value(kInitialColour, ParameterValue::choice("white"));
const DeterminingValue kNine = value(kRounds, ParameterValue::integer(9));

struct AggregateCase {
    const char* name;
    std::vector<Determinacy> decisions;
    Determinacy expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const AggregateCase& c, std::ostream* os) { *os << c.name; }

std::vector<AggregateCase> aggregate_cases() {
    const auto first = selection(quorvane_core::procedures::decision::kColourAllocation, {digest(2), digest(1)}, 1);
    // A selection need not name its smallest digest: 7 is chosen here although 5 is listed too.
    // Picking the smallest is the work of the tie-break, not of `make`.
    const auto second = selection(quorvane_core::procedures::decision::kPabAssignment, {digest(5), digest(7)}, 7);
    // Levels weaken from ruleset to configuration to underdetermined, and no decision at all gives
    // the strongest. Inputs and selections are merged whatever level wins: in
    // `SelectionsInDecisionOrder` the value `kWhite` comes from the middle decision, while `first`
    // and `second` keep the order of their decisions. `StopWithoutSelection` shows that an
    // underdetermined decision lowers the result even when it brings no selection.
    return {
        {"NoDecision", {}, Determinacy::ruleset_determined()},
        {"RulesOnly", {Determinacy::ruleset_determined(), Determinacy::ruleset_determined()},
         Determinacy::ruleset_determined()},
        {"ConfigurationThenRules", {configured({kWhite}), Determinacy::ruleset_determined()}, configured({kWhite})},
        // A later configuration-determined decision does not lift the round out of underdetermined.
        {"SelectionsInDecisionOrder",
         {Determinacy::underdetermined({first}, {}), configured({kWhite}), Determinacy::underdetermined({second}, {})},
         Determinacy::underdetermined({first, second}, inputs_of({kWhite}))},
        {"StopWithoutSelection", {configured({kNine}), Determinacy::underdetermined({}, inputs_of({kWhite}))},
         Determinacy::underdetermined({}, inputs_of({kNine, kWhite}))},
        {"SameValueReadTwiceCountsOnce", {configured({kWhite}), configured({kWhite, kNine})},
         configured({kWhite, kNine})},
    };
}

class DeterminacyAggregate : public ::testing::TestWithParam<AggregateCase> {};

TEST_P(DeterminacyAggregate, TakesTheWeakestLevelAndMergesEverything) {
    const AggregateCase& c = GetParam();
    EXPECT_EQ(Determinacy::aggregate(c.decisions), c.expected);
}
// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rounds, DeterminacyAggregate, ::testing::ValuesIn(aggregate_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeterminingInputs, ParametersListEachIdentifierOnce) {
    // One parameter at two scope keys: two values, one parameter.
    DeterminingInputs inputs = inputs_of({kWhite, value(kInitialColour, ParameterValue::choice("white"),
                                                        ScopeKey::round(domain::round::RoundNumber::first()))});
    // Both values hold the option `white`, so the scope key alone keeps them apart.
    EXPECT_EQ(inputs.values.size(), 2u);
    EXPECT_EQ(inputs.parameters(), std::set<ParameterId>{kInitialColour});
    // Relaxation profiles add no parameter.
    DeterminingInputs profiled = inputs_of({}, {RelaxationProfile{RelaxationEntry::unlimited(), {}, {}}});
    EXPECT_TRUE(profiled.parameters().empty());
    // Emptiness looks at the profiles as well as the values, which is why a profile alone can
    // later support a configuration-determined decision.
    EXPECT_FALSE(profiled.empty());
}

TEST(DeterminingInputs, ValuesOrderNumericallyAndByOptionText) {
    const ParameterId p{"test.p"};
    // Integers numerically (9 before 10, which text order would reverse), false before true,
    // choices by text, and variants in their order.
    std::vector<DeterminingValue> ascending = {
        value(p, ParameterValue::boolean(false)), value(p, ParameterValue::boolean(true)),
        value(p, ParameterValue::integer(-3)),    value(p, ParameterValue::integer(9)),
        value(p, ParameterValue::integer(10)),    value(p, ParameterValue::choice("black")),
        value(p, ParameterValue::choice("white")),
    };
    // Neighbours are enough when the order is transitive: seven values give six comparisons.
    for (std::size_t i = 1; i < ascending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(ascending[i - 1], ascending[i]);
    }
    // Parameter text first (a proper prefix first), then the scope key.
    EXPECT_LT(value(ParameterId("test.a"), ParameterValue::integer(99)),
              value(ParameterId("test.ab"), ParameterValue::integer(1)));
    // In this comparison and the one before it the left integer is the larger, 99 against 1, so
    // they hold only if the value is compared last.
    EXPECT_LT(value(p, ParameterValue::integer(99), ScopeKey::tournament()),
              value(p, ParameterValue::integer(1), ScopeKey::round(domain::round::RoundNumber::first())));
}

TEST(Determinacy, ConfigurationDeterminedNeedsAnInput) {
    auto profile_only =
        Determinacy::configuration_determined(inputs_of({}, {RelaxationProfile{RelaxationEntry::at_most(2), {}, {}}}));
    ASSERT_TRUE(profile_only.ok());
    EXPECT_EQ(profile_only.value().kind().name(), "CONFIGURATION_DETERMINED");

    auto empty = Determinacy::configuration_determined({});
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().code(), "DET_NO_DETERMINING_INPUT");
    EXPECT_EQ(empty.error().message(), "a configuration-determined decision needs a determining input");

    EXPECT_EQ(Determinacy::ruleset_determined().kind().name(), "RULESET_DETERMINED");
    // Unlike the configuration-determined factory, this one accepts empty inputs and returns the
    // value directly, with no error to check.
    EXPECT_EQ(Determinacy::underdetermined({}, {}).kind().name(), "UNDERDETERMINED");
    EXPECT_TRUE(Determinacy::ruleset_determined().inputs().empty());
    EXPECT_TRUE(configured({kWhite}).selections().empty());
}

TEST(ImplementationSelection, SortsItsDigestsAndNeedsTheSelectedOne) {
    // The digests go in as 2, 1 and must come out as 1, 2, with the selected one unchanged by the
    // sorting.
    auto made = ImplementationSelection::make(quorvane_core::procedures::decision::kColourAllocation, TiebreakPolicy::canonical_sha256_v1(),
                                              {digest(2), digest(1)}, digest(1));
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value().candidates(), (std::vector<CandidateDigest>{digest(1), digest(2)}));
    EXPECT_EQ(made.value().selected(), digest(1));

    struct Refused {
        const char* name;
        std::vector<CandidateDigest> digests;
        std::uint8_t selected;
    };
    // `Repeated` does list its selected digest, so the repetition alone causes the refusal, and
    // `SelectedNotListed` has distinct digests but asks for 3. All rows share one code, one
    // message and no arguments, so the error does not tell which rule was broken.
    const Refused refused[] = {
        {"Repeated", {digest(1), digest(1)}, 1},
        {"Empty", {}, 1},
        {"SelectedNotListed", {digest(1), digest(2)}, 3},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        auto selection = ImplementationSelection::make(quorvane_core::procedures::decision::kColourAllocation, TiebreakPolicy::canonical_sha256_v1(),
                                                       c.digests, digest(c.selected));
        // Must stop here on success, since the lines below read the error. A failed ASSERT leaves
        // the whole test, so later rows are then not run.
        ASSERT_FALSE(selection.ok());
        EXPECT_EQ(selection.error().code(), "DET_INVALID_IMPLEMENTATION_SELECTION");
        EXPECT_EQ(selection.error().message(), "invalid implementation selection");
        EXPECT_TRUE(selection.error().arguments().empty());
    }
}

}  // namespace
}  // namespace quorvane_core::diagnostics::determinacy
