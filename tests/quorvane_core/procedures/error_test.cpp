/*
 * Pins what callers can observe of a DecisionError: its code, its message, its printed form and
 * its structured arguments. A single test walks a table whose rows each hold an error value beside
 * the literal texts expected from it. Nothing is shared between rows, so they can be reordered or
 * extended freely. A change to a code or to the wording of a message has to be made in the
 * matching row as well.
 */
#include "quorvane_core/procedures/error.hpp"

#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quorvane_core::procedures::error {
namespace {

using rules::config::parameter::ParameterId;

// One table row. The field `error` has the general type, so each row's concrete error is converted
// to DecisionError before it is queried, and the checks go through the common interface.
struct ContractCase {
    const char* name;
    DecisionError error;
    std::string_view code;
    std::string message;
    std::vector<Argument> arguments;
};

TEST(DecisionError, CodesMessagesAndArguments) {
    // The messages spell the decision identifiers out, while the errors and arguments are built
    // from the constants. A constant whose text changes therefore shows up as a message mismatch
    // instead of passing unnoticed.
    const ContractCase cases[] = {
        {"InvalidDecisionId", InvalidDecisionId{}, "DET_INVALID_DECISION_ID", "invalid decision identifier", {}},
        {"InvalidRuleReference", InvalidRuleReference{}, "DET_INVALID_RULE_REFERENCE", "invalid rule reference", {}},
        {"NoDeterminingInput", NoDeterminingInput{}, "DET_NO_DETERMINING_INPUT",
         "a configuration-determined decision needs a determining input", {}},
        {"MissingInputNotRead", MissingInputNotRead{quorvane_core::procedures::decision::kPabAssignment}, "DET_MISSING_INPUT_NOT_READ",
         "decision dutch.pab.assignment reported a missing input but read no missing parameter",
         {Argument::text("decision", quorvane_core::procedures::decision::kPabAssignment)}},
        {"InvalidImplementationSelection", InvalidImplementationSelection{}, "DET_INVALID_IMPLEMENTATION_SELECTION",
         "invalid implementation selection", {}},
        {"UnsupportedTiebreakPolicy", UnsupportedTiebreakPolicy{{rules::versions::ImplementationPolicyId("quorvane.tiebreak.canonical-sha256"),
                                                    rules::versions::ImplementationPolicyVersion::make(2).value()}},
         "DET_UNSUPPORTED_TIEBREAK_POLICY",
         "implementation tie-break policy quorvane.tiebreak.canonical-sha256.v2 is not implemented",
         {Argument::text("policy", "quorvane.tiebreak.canonical-sha256.v2")}},
        {"NothingToSelect", NothingToSelect{quorvane_core::procedures::decision::kColourAllocation}, "DET_NOTHING_TO_SELECT",
         "decision dutch.colour.allocation has no candidate to select",
         {Argument::text("decision", quorvane_core::procedures::decision::kColourAllocation)}},
        {"IndistinguishableCandidates", IndistinguishableCandidates{quorvane_core::procedures::decision::kColourAllocation},
         "DET_INDISTINGUISHABLE_CANDIDATES",
         "decision dutch.colour.allocation has distinct candidates with the same canonical encoding",
         {Argument::text("decision", quorvane_core::procedures::decision::kColourAllocation)}},
        {"ConfigurationFailure",
         ConfigurationFailure{quorvane_core::procedures::decision::kPabAssignment,
                              rules::config::error::ValueTypeMismatch{ParameterId("swiss.pab.points")}},
         "DET_CONFIGURATION_ERROR",
         "decision dutch.pab.assignment read the configuration wrongly: value has the wrong type for parameter "
         "swiss.pab.points",
         {Argument::text("decision", quorvane_core::procedures::decision::kPabAssignment), Argument::code("cause", "CFG_VALUE_TYPE_MISMATCH")}},
    };
    for (const ContractCase& c : cases) {
        // All rows share the same expectation lines, so the row's name is needed in a failure
        // report to tell which error broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.message(), c.message);
        // The printed form is the message, without the code.
        EXPECT_EQ(fmt::format("{}", c.error), c.message);
        // The vectors are compared element by element, so order counts: a configuration failure
        // must give the decision first and the cause second.
        EXPECT_EQ(c.error.arguments(), c.arguments);
    }
}

}  // namespace
}  // namespace quorvane_core::procedures::error
