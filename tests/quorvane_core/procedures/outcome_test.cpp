/*
 * Checks how a procedure's result, the log of its configuration reads and the relaxation profiles
 * it used are resolved into one outcome: no candidate, a determined candidate or an undetermined
 * set. The table in resolve_cases describes the inputs and the expected outcome, and reads_of
 * turns a row's parameter list into a real read log. The parameterised test then resolves the row
 * and inspects the variant that comes back. A separate test covers the combination that yields an
 * error instead of an outcome.
 */
#include "quorvane_core/procedures/outcome.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/procedures/decision_support.hpp"

namespace quorvane_core::procedures::outcome {
namespace {

using namespace quorvane_core::testing;
using missing::MissingValue;
using relaxation_profile::RelaxationEntry;
using rules::config::parameter::ScopeKey;

using Result = ProcedureResult<Pair>;

constexpr RuleReference kInfeasible{"C.04.3", "1.9.3"};
// Passed in only by rows whose `profile` flag is set. It shows that a profile can be a determining
// input when no parameter was read.
const RelaxationProfile kProfile{RelaxationEntry::at_most(2), {}, {}};

/// The reads of the given parameters against the configuration holding only "test.mode".
ReadLog reads_of(std::vector<ParameterId> parameters) {
    FakeAccess access(fake_schema(), configured_mode());
    // Only the side effect matters, since each lookup is noted in the access's log. A parameter
    // without a configured value still passes here and is logged as missing; value() unwraps the
    // lookup itself, so rows may list only parameters the fake schema defines.
    for (ParameterId parameter : parameters) (void)access.get_at(parameter, ScopeKey::tournament()).value();
    // into_reads is called on an rvalue and takes the log out of the access, so this must come
    // after the last lookup.
    return std::move(access).into_reads();
}

// Determined results are split in two here because both come back as the same variant alternative
// and differ only in the kind of their determinacy.
enum class Expect : std::uint8_t { NoCandidate, RulesetDetermined, ConfigurationDetermined, Undetermined };

// One row of the table: the first fields are the inputs to the resolution, and those from `expect`
// on describe the outcome. Fields that do not apply to the expected outcome stay empty.
struct ResolveCase {
    const char* name;
    std::vector<ParameterId> reads;
    bool profile;
    Result result;
    Expect expect;
    std::vector<Pair> candidates;              // of Determined (one) or Undetermined
    std::optional<MissingSet> missing;         // Undetermined: the Parameters set; empty: Unknown
    std::set<ParameterId> input_parameters;    // the parameters among the determining inputs
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// a dump of the struct's bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

// The rows show the precedence of the rules. A missing value makes the outcome undetermined even
// if one candidate is left or none: the same no_candidate result is NoCandidate after reading
// kMode, which is configured, but Undetermined after reading kInitialColour, which is not. Several
// candidates with nothing missing are undetermined for an unknown reason.
std::vector<ResolveCase> resolve_cases() {
    const MissingSet colour = {MissingValue{kInitialColour, ScopeKey::tournament()}};
    const MissingSet rounds = {MissingValue{kRounds, ScopeKey::tournament()}};
    return {
        {"OneCandidateNoRead", {}, false, Result::candidates({{1, 2}}), Expect::RulesetDetermined, {{1, 2}}, {}, {}},
        // The win points resolve to their default, but the parameter is exempt.
        {"ExemptReadIsNoInput", {kWinPoints}, false, Result::candidates({{1, 2}}), Expect::RulesetDetermined,
         {{1, 2}}, {}, {}},
        {"ConfiguredReadDetermines", {kWinPoints, kMode}, false, Result::candidates({{1, 2}}),
         Expect::ConfigurationDetermined, {{1, 2}}, {}, {kMode}},
        {"ProfileAloneDetermines", {}, true, Result::candidates({{1, 2}}), Expect::ConfigurationDetermined, {{1, 2}},
         {}, {}},
        {"MissingValueLeavesOneCandidateOpen", {kMode, kInitialColour}, false, Result::candidates({{1, 2}}),
         Expect::Undetermined, {{1, 2}}, colour, {kMode}},
        {"MissingValueDropsTheRule", {kInitialColour}, false, Result::no_candidate(kInfeasible), Expect::Undetermined,
         {}, colour, {}},
        {"MissingInputNamesTheValue", {kInitialColour}, false, Result::missing_input(), Expect::Undetermined, {},
         colour, {}},
        // An exempt parameter without value is missing all the same.
        {"ExemptValueMissing", {kRounds}, false, Result::candidates({{1, 2}, {2, 1}}), Expect::Undetermined,
         {{1, 2}, {2, 1}}, rounds, {}},
        {"NoCandidate", {kMode}, false, Result::no_candidate(kInfeasible), Expect::NoCandidate, {}, {}, {}},
        {"EquivalentCandidatesInTheirOrder", {kMode}, false, Result::candidates({{3, 4}, {1, 2}, {2, 1}}),
         Expect::Undetermined, {{3, 4}, {1, 2}, {2, 1}}, std::nullopt, {kMode}},
    };
}

class ResolveWithPolicy : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveWithPolicy, ClassifiesTheResult) {
    const ResolveCase& c = GetParam();
    std::vector<RelaxationProfile> profiles;
    if (c.profile) profiles.push_back(kProfile);
    // The decision identifier is the same for every row, as the classification under test depends
    // on the result, the reads and the profiles.
    auto resolved = NormativeOutcome<Pair>::resolve_with_policy(quorvane_core::procedures::decision::kColourAllocation, c.result,
                                                                reads_of(c.reads), profiles);
    ASSERT_TRUE(resolved.ok()) << resolved.error().message();
    const auto& which = resolved.value().which();
    switch (c.expect) {
        case Expect::NoCandidate: {
            const auto* none = std::get_if<NormativeOutcome<Pair>::NoCandidate>(&which);
            ASSERT_NE(none, nullptr);
            EXPECT_EQ(none->rule, kInfeasible);
            return;
        }
        case Expect::RulesetDetermined:
        case Expect::ConfigurationDetermined: {
            const auto* determined = std::get_if<Determined<Pair>>(&which);
            ASSERT_NE(determined, nullptr);
            // The single candidate is wrapped in a vector so that determined and undetermined rows
            // can share the `candidates` field.
            EXPECT_EQ(std::vector<Pair>{determined->candidate}, c.candidates);
            EXPECT_EQ(determined->determinacy.kind().name(), c.expect == Expect::RulesetDetermined
                                                                  ? "RULESET_DETERMINED"
                                                                  : "CONFIGURATION_DETERMINED");
            EXPECT_EQ(determined->determinacy.inputs().parameters(), c.input_parameters);
            // The profile is counted apart from the parameters, so ProfileAloneDetermines expects
            // an empty parameter set and one profile.
            EXPECT_EQ(determined->determinacy.inputs().relaxation_profiles.size(), c.profile ? 1u : 0u);
            return;
        }
        case Expect::Undetermined: {
            const auto* open = std::get_if<Undetermined<Pair>>(&which);
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->candidates, c.candidates);
            if (c.missing) EXPECT_EQ(open->missing, MissingDeterminant(MissingDeterminant::Parameters{*c.missing}));
            else EXPECT_EQ(open->missing, MissingDeterminant(MissingDeterminant::Unknown{}));
            // Configured values that were read remain listed as inputs although the outcome is
            // open: a row reading kMode and kInitialColour expects kMode here and the colour in
            // the missing set.
            EXPECT_EQ(open->inputs.parameters(), c.input_parameters);
            return;
        }
    }
}
// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Results, ResolveWithPolicy, ::testing::ValuesIn(resolve_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// kMode is configured and kWinPoints falls back to its default, so the log holds no missing value
// to back up the claim of a missing input. The resolution has to report this contradiction as an
// error naming the decision.
TEST(ResolveWithPolicyError, MissingInputWithoutAMissingReadNamesTheDecision) {
    auto resolved = NormativeOutcome<Pair>::resolve_with_policy(quorvane_core::procedures::decision::kPabAssignment, Result::missing_input(),
                                                                reads_of({kMode, kWinPoints}), {});
    ASSERT_FALSE(resolved.ok());
    EXPECT_EQ(resolved.error().code(), "DET_MISSING_INPUT_NOT_READ");
    EXPECT_EQ(resolved.error().message(),
              "decision dutch.pab.assignment reported a missing input but read no missing parameter");
    EXPECT_EQ(resolved.error().arguments(),
              std::vector<arguments::Argument>{arguments::Argument::text("decision", quorvane_core::procedures::decision::kPabAssignment)});
}

}  // namespace
}  // namespace quorvane_core::procedures::outcome
