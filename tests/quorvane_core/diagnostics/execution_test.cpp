/*
 * Checks two things about the diagnostics of an execution: that attaching a trace replaces the
 * trace and nothing else, and that each listed diagnostics error reports a fixed code, message and
 * argument list. The first test compares a changed value with a freshly built one, the second
 * walks a table of errors.
 */
#include "quorvane_core/diagnostics/execution.hpp"

#include <array>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/error.hpp"

namespace quorvane_core::diagnostics::execution {
namespace {

using arguments::Argument;
using trace::level::TraceLevel;

CandidateDigest digest(std::uint8_t first) {
    std::array<std::uint8_t, 32> bytes{};
    bytes[0] = first;
    return CandidateDigest(bytes);
}

// The initialisers are matched to the fields by position, so reordering the fields of the struct
// means reordering this list. Each call builds a new value, which lets a test consume one copy and
// compare with another. The last two digests differ, so swapping them would show in a comparison.
ExecutionDiagnostics plain() {
    return ExecutionDiagnostics{Determinacy::ruleset_determined(),
                                {},
                                std::nullopt,
                                "fide:dutch:2026-02-01",
                                TiebreakPolicy::canonical_sha256_v1(),
                                EngineBuildVersion::parse("0.1.0").value(),
                                digest(1),
                                digest(2)};
}

TEST(ExecutionDiagnostics, WithTraceSetsOrReplacesTheTrace) {
    Trace summary{{}, TraceLevel::Summary, std::nullopt};
    // Differs from `summary` in both level and truncation, so a trace that was merged or left in
    // place could not compare equal to it.
    Trace full{{}, TraceLevel::Full, trace::sink::Truncation{0, 4}};

    ExecutionDiagnostics traced = plain().with_trace(summary);
    EXPECT_EQ(traced.trace, summary);
    // `traced` is given up here and must not be read afterwards, which is why its trace is checked
    // first.
    ExecutionDiagnostics replaced = std::move(traced).with_trace(full);
    EXPECT_EQ(replaced.trace, full);
    // Everything else is kept.
    ExecutionDiagnostics expected = plain();
    // Changing the one field by hand on a fresh value gives the expected result without going
    // through `with_trace`.
    expected.trace = full;
    EXPECT_EQ(replaced, expected);
}

TEST(DiagnosticsError, CodesMessagesAndArguments) {
    using namespace error;
    struct Case {
        DiagnosticsError error;
        std::string_view code;
        std::string message;
        std::optional<std::string_view> decision;  // the one text argument, when there is one
    };
    // The first four errors carry a decision, whose text appears both in the message and as the
    // only argument. The last three carry none and must report an empty argument list.
    const Case cases[] = {
        {NotAnAmbiguity{quorvane_core::procedures::decision::kPabAssignment}, "TRC_NOT_AN_AMBIGUITY",
         "decision dutch.pab.assignment is not undetermined", quorvane_core::procedures::decision::kPabAssignment.text()},
        {ContextMismatch{quorvane_core::procedures::decision::kColourAllocation}, "TRC_CONTEXT_MISMATCH",
         "the context of decision dutch.colour.allocation names another decision", quorvane_core::procedures::decision::kColourAllocation.text()},
        {IndistinguishableCandidates{quorvane_core::procedures::decision::kRoundFeasibility}, "TRC_INDISTINGUISHABLE_CANDIDATES",
         "decision dutch.round.feasibility has distinct candidates with equal digests", quorvane_core::procedures::decision::kRoundFeasibility.text()},
        {FallbackMismatch{quorvane_core::procedures::decision::kBracketCandidateSelection}, "TRC_FALLBACK_MISMATCH",
         "the implementation selection does not match the candidates of decision dutch.bracket.candidate_selection",
         quorvane_core::procedures::decision::kBracketCandidateSelection.text()},
        {RulesetMismatch{}, "TRC_RULESET_MISMATCH", "the snapshot's ruleset is not the version stamp's", std::nullopt},
        {InconsistentDeterminacy{}, "TRC_INCONSISTENT_DETERMINACY",
         "determinacy, ambiguity reports and implementation selections disagree", std::nullopt},
        {PolicyMismatch{}, "TRC_POLICY_MISMATCH", "an implementation selection used another policy than the stamp's",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.message(), c.message);
        // Formatting gives the message alone, without the code.
        EXPECT_EQ(fmt::format("{}", c.error), c.message);
        std::vector<Argument> expected;
        // Without a decision the expected list stays empty, so an argument reported by mistake
        // fails the comparison as well.
        if (c.decision) expected.push_back(Argument::text("decision", *c.decision));
        EXPECT_EQ(c.error.arguments(), expected);
    }
}

}  // namespace
}  // namespace quorvane_core::diagnostics::execution
