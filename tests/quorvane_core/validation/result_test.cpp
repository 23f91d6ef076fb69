/*
 * Pins down the total order of references and findings and what a result does with repeats.
 * References are sorted and made unique inside a finding, findings are sorted and made unique
 * inside a result, and the counts of errors and warnings follow from what is left. Tests that
 * compare findings as lists depend on this order.
 */
#include "quorvane_core/validation/result.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::validation::result {
namespace {

// These shortcuts unwrap the checked make of each number, so the tests must pass numbers that make
// accepts.
Reference participant(std::uint64_t n) { return Reference::participant(domain::ids::ParticipantId::make(n).value()); }
Reference encounter(std::uint64_t n) { return Reference::encounter(domain::ids::EncounterId::make(n).value()); }
Reference round(std::uint32_t n) { return Reference::round(domain::round::RoundNumber::make(n).value()); }

TEST(Finding, SortsItsReferencesAndDropsRepeats) {
    // Seven references go in and six come out, as participant 7 is given twice. Article 3.10 lands
    // before 3.6.1 because articles compare as text and the character 1 comes before 6.
    Finding finding = Finding::make(1, "DUT_VAL_X", kSeverityError,
                                    {participant(7), round(2), Reference::rule("C.04.3", "3.6.1"), participant(3),
                                     participant(7), encounter(40), Reference::rule("C.04.3", "3.10")});
    const std::vector<Reference> expected = {participant(3), participant(7), encounter(40), round(2),
                                             Reference::rule("C.04.3", "3.10"), Reference::rule("C.04.3", "3.6.1")};
    EXPECT_EQ(finding.references(), expected);
}

TEST(Reference, OrdersByKindThenValue) {
    // The values are chosen against the kinds: 900 before 1 holds only if the kind is compared
    // first.
    EXPECT_LT(participant(900), encounter(1));
    EXPECT_LT(encounter(900), round(1));
    EXPECT_LT(round(900), Reference::rule("A", "1"));
    EXPECT_LT(Reference::rule("C.04.3", "3.10"), Reference::rule("C.04.3", "3.6.1"));  // byte by byte
    EXPECT_LT(Reference::rule("C.04", "9"), Reference::rule("C.04.3", "1"));           // a prefix first
    EXPECT_LT(Reference::rule("C.04.3", "3.6"), Reference::rule("C.04.3", "3.6.1"));
}

TEST(Finding, OrdersByLevelCodeSeverityThenReferences) {
    // Each neighbour differs at the key under test: VAL_Z at level 0 precedes DUT_VAL_A at level
    // 1, an error precedes a warning of the same code, and reference lists compare item by item,
    // with none before 1, then 1 and 2, then 2.
    const std::vector<Finding> ascending = {
        Finding::make(0, "VAL_Z", kSeverityWarning, {participant(9)}),
        Finding::make(1, "DUT_VAL_A", kSeverityError, {participant(9)}),
        Finding::make(1, "DUT_VAL_B", kSeverityError, {}),
        Finding::make(1, "DUT_VAL_B", kSeverityWarning, {}),
        Finding::make(1, "DUT_VAL_B", kSeverityWarning, {participant(1)}),
        Finding::make(1, "DUT_VAL_B", kSeverityWarning, {participant(1), participant(2)}),
        Finding::make(1, "DUT_VAL_B", kSeverityWarning, {participant(2)}),
        Finding::make(2, "A", kSeverityError, {}),
    };
    // Writing the bound as i + 1 keeps the unsigned size from wrapping below zero, as size() - 1
    // would for an empty list.
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(ascending[i], ascending[i + 1]);
    }
    // Fed in reverse, so the result has to sort and cannot pass by keeping the order given.
    std::vector<Finding> shuffled(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(ValidationResult::make(shuffled).findings(), ascending);
}

TEST(ValidationResult, CountsAfterRemovingRepeats) {
    ValidationResult none = ValidationResult::make({});
    EXPECT_TRUE(none.findings().empty());
    EXPECT_EQ(none.errors(), 0u);
    EXPECT_EQ(none.warnings(), 0u);

    Finding error = Finding::make(0, "VAL_ROUND_NOT_NEXT", kSeverityError, {round(3)});
    ValidationResult twice = ValidationResult::make({error, error});
    EXPECT_EQ(twice.findings().size(), 1u);
    EXPECT_EQ(twice.errors(), 1u);
    EXPECT_EQ(twice.warnings(), 0u);
}

TEST(ValidationResult, MergedKeepsEveryDistinctFindingOnce) {
    Finding error = Finding::make(1, "DUT_VAL_REPEATED_GAME", kSeverityError, {participant(1), participant(2)});
    Finding warning = Finding::make(1, "DUT_VAL_COLOUR", kSeverityWarning, {participant(4)});
    ValidationResult merged = ValidationResult::merged(ValidationResult::make({error}), ValidationResult::make({warning, error}));
    // The warning comes first although it is less severe, because the code is compared before the
    // severity and DUT_VAL_COLOUR sorts before DUT_VAL_REPEATED_GAME. The error is in both inputs
    // and is counted once.
    EXPECT_EQ(merged.findings(), (std::vector<Finding>{warning, error}));
    EXPECT_EQ(merged.errors(), 1u);
    EXPECT_EQ(merged.warnings(), 1u);
}

}  // namespace
}  // namespace quorvane_core::validation::result
