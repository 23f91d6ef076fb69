/*
 * Exercises the execution record that runs decision procedures, emits their trace events and keeps
 * their determinacies, ambiguities, stop and relaxation outcome. Tests hand it fake procedures
 * with scripted reads and results, then compare the returned value or interrupt with what reached
 * the sink and what was recorded. The record carries state from one call to the next: once a
 * decision stops the round, later ones return that stop without running, and a second relaxation
 * outcome is refused. The flow table at the end repeats the main paths at several trace levels, to
 * show that tracing changes the events but not the record.
 */
#include "quorvane_core/procedures/pipeline.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/procedures/decision_support.hpp"

namespace quorvane_core::procedures::pipeline {
namespace {

using namespace quorvane_core::testing;
using diagnostics::determinacy::Kind;
using diagnostics::trace::context::TraceContext;
using missing::MissingValue;
using policy::MissingParametersPolicy;
using procedure::ProcedureResult;
using rules::config::parameter::ScopeKey;
using procedures::relaxation::Departure;
using procedures::relaxation::Departures;
using procedures::relaxation::RepeatedGame;

using Result = ProcedureResult<Pair>;

constexpr RuleReference kInfeasible{"C.04.3", "1.9.3"};
// Every record in these tests is created for this round, and events are expected to carry it
// although the contexts passed in leave the round unset.
const RoundNumber kRound = RoundNumber::make(3).value();

// The payload kinds the record emits.
constexpr PayloadKind kMade = 10;
constexpr PayloadKind kUndetermined = 11;
constexpr PayloadKind kSelected = 12;

/// An execution record over a recording sink.
struct Harness {
    // The defaults give the strictest setting: missing parameters are rejected, nothing is
    // configured and no relaxation is allowed. A test names only what it needs to differ.
    explicit Harness(MissingParametersPolicy missing = MissingParametersPolicy::Reject,
                     const rules::config::configuration::TournamentConfiguration& configuration = empty_configuration(),
                     std::optional<RelaxationProfile> relaxation = std::nullopt)
        : sink(TraceLevel::Full), execution(policy_with(missing, relaxation), configuration, sink, kRound) {}

    // Static because it runs inside the constructor's initialiser list, before the members it
    // helps to build exist. It overwrites the relaxation even with nullopt, so a default Harness
    // has a policy that does not relax.
    static DecisionPolicy policy_with(MissingParametersPolicy missing, std::optional<RelaxationProfile> relaxation) {
        DecisionPolicy policy = fake_policy(missing);
        policy.relaxation = relaxation;
        return policy;
    }

    template <class P>
    auto decide(const P& procedure) {
        return execution.decide(procedure, FakeState{}, fake_schema(), TraceContext{});
    }

    // Must stay declared before `execution`: members are initialised in declaration order, and the
    // execution is handed this sink and writes to it during later calls.
    RecordingSink sink;
    Execution execution;
};

// Expects a failed decision whose interrupt is a stop. For another kind of interrupt std::get
// throws, which GoogleTest reports as a failure. The reference points into `decided`, so it must
// not outlive it.
const Interrupt::Stopped& stopped(const auto& decided) {
    return std::get<Interrupt::Stopped>(decided.error().which());
}

// Counterpart of stopped() for a decision that failed with an error instead of ending the round by
// a stop.
std::string_view scheduling_code(const auto& decided) {
    return std::get<Interrupt::Scheduling>(decided.error().which()).error.code();
}

// The plain path: nothing read and one candidate, so the decision needs no tie-break and leaves
// one determinacy, one event and no ambiguity.
TEST(ExecutionDecide, DeterminedDecisionRecordsOneMadeEvent) {
    Harness h;
    auto decided = h.decide(ColourProcedure{{}, Result::candidates({{1, 2}})});
    ASSERT_TRUE(decided.ok());
    EXPECT_EQ(decided.value(), (Pair{1, 2}));
    ASSERT_EQ(h.execution.determinacies().size(), 1u);
    EXPECT_EQ(h.execution.determinacies()[0], Determinacy::ruleset_determined());
    EXPECT_EQ(h.sink.kinds(), std::vector<PayloadKind>{kMade});
    // The decision's context names the decision and, by default, the record's round.
    const auto& context = h.sink.events[0].context;
    EXPECT_EQ(context.decision, quorvane_core::procedures::decision::kColourAllocation);
    EXPECT_EQ(context.round, kRound);
    const auto& made = std::get<diagnostics::trace::payload::DecisionMade>(h.sink.events[0].payload.which());
    EXPECT_EQ(made.candidates, 1u);
    EXPECT_EQ(made.determinacy, Kind(Kind::RulesetDetermined{}));
    EXPECT_TRUE(h.execution.ambiguities().empty());
}

// Both reads succeed, but only the configured one may appear among the inputs. If the defaulted
// win points were listed too, decisions would seem to depend on a configuration nobody supplied.
TEST(ExecutionDecide, ConfiguredValueMakesTheDecisionConfigurationDetermined) {
    Harness h(MissingParametersPolicy::Reject, configured_mode());
    // An exempt read (the win points, by default) is no determining input; the stored mode is.
    auto decided = h.decide(ColourProcedure{{kWinPoints, kMode}, Result::candidates({{1, 2}})});
    ASSERT_TRUE(decided.ok());
    const auto& inputs = h.execution.determinacies().at(0).inputs();
    EXPECT_EQ(inputs.parameters(), std::set<ParameterId>{kMode});
    EXPECT_FALSE(h.execution.determinacies()[0].is_underdetermined());
}

// Having no candidate is a decision in its own right. It is recorded and traced like any other,
// with a candidate count of 0, and only then returned as a stop that carries the violated rule.
TEST(ExecutionDecide, NoCandidateStopsTheRoundRulesetDetermined) {
    Harness h;
    auto decided = h.decide(ColourProcedure{{}, Result::no_candidate(kInfeasible)});
    ASSERT_FALSE(decided.ok());
    EXPECT_EQ(stopped(decided).decision, quorvane_core::procedures::decision::kColourAllocation);
    EXPECT_EQ(stopped(decided).reason, StopReason(StopReason::Rule{kInfeasible}));
    ASSERT_EQ(h.execution.determinacies().size(), 1u);
    EXPECT_EQ(h.execution.determinacies()[0], Determinacy::ruleset_determined());
    EXPECT_EQ(h.sink.emitted, 1);
    ASSERT_EQ(h.sink.kinds(), std::vector<PayloadKind>{kMade});
    EXPECT_EQ(std::get<diagnostics::trace::payload::DecisionMade>(h.sink.events[0].payload.which()).candidates, 0u);
    // The stop is kept in the record as well as returned, which is what lets later calls see it.
    ASSERT_TRUE(h.execution.recorded_stop());
    EXPECT_EQ(h.execution.recorded_stop()->reason, StopReason(StopReason::Rule{kInfeasible}));
}

// The stop does not hide what led to it: the determinacy still names the configured parameter that
// was read before the candidates ran out.
TEST(ExecutionDecide, NoCandidateAfterAConfiguredReadIsConfigurationDetermined) {
    Harness h(MissingParametersPolicy::Reject, configured_mode());
    auto decided = h.decide(ColourProcedure{{kMode}, Result::no_candidate(kInfeasible)});
    ASSERT_FALSE(decided.ok());
    EXPECT_EQ(h.execution.determinacies().at(0).inputs().parameters(), std::set<ParameterId>{kMode});
}

// ByeProcedure decides kPabAssignment and ColourProcedure decides kColourAllocation, so the
// decision named by a later stop tells whether it is the earlier stop passed on or a new one.
TEST(ExecutionDecide, DecideAfterAStopRunsNothingAndEmitsNothing) {
    Harness h;
    ASSERT_FALSE(h.decide(ByeProcedure{{}, Result::no_candidate(kInfeasible)}).ok());
    // The procedure is given a pointer to this counter. If it still reads 0 afterwards, the record
    // returned before invoking the procedure and did not merely discard its result.
    int runs = 0;
    int emitted_before = h.sink.emitted;
    auto later = h.decide(ColourProcedure{{}, Result::candidates({{1, 2}}), &runs});
    ASSERT_FALSE(later.ok());
    // The first stop is returned unchanged, so it names the decision that caused it and not the
    // one just asked for.
    EXPECT_EQ(stopped(later).decision, quorvane_core::procedures::decision::kPabAssignment);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(h.sink.emitted, emitted_before);
    EXPECT_EQ(h.execution.determinacies().size(), 1u);
    // The bracket form stops alike.
    auto bracket = h.execution.decide_selected(std::vector<Pair>{{1, 2}}, fake_schema(), TraceContext{});
    ASSERT_FALSE(bracket.ok());
    EXPECT_EQ(stopped(bracket).decision, quorvane_core::procedures::decision::kPabAssignment);
}

// kFlag has no configured value, so the claim of a missing input is backed by the read log. Under
// Reject the round stops, and the stop lists the parameter with the scope in which it was looked
// up.
TEST(ExecutionDecide, MissingInputUnderRejectStopsWithTheMissingParameter) {
    Harness h;
    auto decided = h.decide(ByeProcedure{{kFlag}, Result::missing_input()});
    ASSERT_FALSE(decided.ok());
    MissingSet expected = {MissingValue{kFlag, ScopeKey::tournament()}};
    EXPECT_EQ(stopped(decided).reason, StopReason(StopReason::MissingInput{expected}));
    ASSERT_EQ(h.execution.ambiguities().size(), 1u);
    // The ambiguity is reported although nobody resolved it; an empty fallback marks that no
    // candidate was chosen, matching the empty selections below.
    EXPECT_FALSE(h.execution.ambiguities()[0].fallback());
    ASSERT_EQ(h.execution.determinacies().size(), 1u);
    EXPECT_TRUE(h.execution.determinacies()[0].is_underdetermined());
    EXPECT_TRUE(h.execution.determinacies()[0].selections().empty());
    // Reported as undetermined, then made; no selection event.
    EXPECT_EQ(h.sink.kinds(), (std::vector<PayloadKind>{kUndetermined, kMade}));
    const auto& undetermined =
        std::get<diagnostics::trace::payload::DecisionUndetermined>(h.sink.events[0].payload.which());
    EXPECT_EQ(undetermined.missing, expected);
}

// Two candidates with nothing missing are equally valid, so even the Reject policy lets the
// tie-break settle them. The smaller canonical digest wins, and the choice must appear alike in
// the returned value, the determinacy and the ambiguity.
TEST(ExecutionDecide, EquivalentCandidatesAreSettledByTheTieBreakAndReported) {
    Harness h;
    std::vector<Pair> candidates = {{1, 2}, {2, 1}};
    auto decided = h.decide(ColourProcedure{{}, Result::candidates(candidates)});
    ASSERT_TRUE(decided.ok());
    // The digests are computed here instead of being written out, so the test fixes the rule of
    // the smaller digest and not a particular winner.
    auto d12 = encoding::canonical::CandidateDigest::of(Pair{1, 2});
    auto d21 = encoding::canonical::CandidateDigest::of(Pair{2, 1});
    EXPECT_EQ(decided.value(), d12 < d21 ? (Pair{1, 2}) : (Pair{2, 1}));

    // Undetermined event, selection event, made event: the decision is recorded last.
    EXPECT_EQ(h.sink.kinds(), (std::vector<PayloadKind>{kUndetermined, kSelected, kMade}));
    ASSERT_EQ(h.execution.determinacies().size(), 1u);
    const auto& determinacy = h.execution.determinacies()[0];
    ASSERT_EQ(determinacy.selections().size(), 1u);
    const auto& selection = determinacy.selections()[0];
    EXPECT_EQ(selection.selected(), std::min(d12, d21));
    ASSERT_EQ(h.execution.ambiguities().size(), 1u);
    // The report and the determinacy must hold the same selection; otherwise two parts of the
    // record would describe different choices.
    EXPECT_EQ(h.execution.ambiguities()[0].fallback(), selection);
    EXPECT_EQ(h.execution.ambiguities()[0].context().decision, quorvane_core::procedures::decision::kColourAllocation);
    const auto& made = std::get<diagnostics::trace::payload::DecisionMade>(h.sink.events[2].payload.which());
    EXPECT_EQ(made.candidates, 2u);
}

TEST(ExecutionDecide, ImplementationSelectSettlesAMissingChoice) {
    Harness h(MissingParametersPolicy::ImplementationSelect);
    auto decided = h.decide(ColourProcedure{{kInitialColour}, Result::candidates({{1, 2}, {2, 1}})});
    ASSERT_TRUE(decided.ok());
    // Either pair is accepted because this test is about the policy permitting a choice. Which
    // candidate wins is checked in the tie-break test and in the flow table.
    EXPECT_TRUE(decided.value() == (Pair{1, 2}) || decided.value() == (Pair{2, 1}));
    EXPECT_FALSE(h.execution.recorded_stop());
    ASSERT_EQ(h.execution.ambiguities().size(), 1u);
    EXPECT_TRUE(h.execution.ambiguities()[0].fallback());
    EXPECT_TRUE(h.execution.ambiguities()[0].missing().parameters());
}

TEST(ExecutionDecide, ImplementationSelectRefusesParametersTheSchemaKeepsFromIt) {
    // Exempt, integer or points parameters may not be chosen by the implementation.
    for (ParameterId parameter : {kRounds, kCount, kPoints}) {
        SCOPED_TRACE(parameter.text());
        Harness h(MissingParametersPolicy::ImplementationSelect);
        // kInitialColour alone may be selected, as the test above shows, so it is the second
        // parameter that causes the refusal. One unsuitable parameter is enough to block the whole
        // choice.
        auto decided = h.decide(ColourProcedure{{kInitialColour, parameter}, Result::candidates({{1, 2}, {2, 1}})});
        ASSERT_FALSE(decided.ok());
        ASSERT_TRUE(std::holds_alternative<StopReason::MissingInput>(stopped(decided).reason.which()));
        // The stop lists both missing parameters, including the selectable one, and not just the
        // one that led to the refusal.
        EXPECT_EQ(std::get<StopReason::MissingInput>(stopped(decided).reason.which()).missing.size(), 2u);
    }
}

// With a single candidate there is nothing to compare. The decision succeeds and is still
// underdetermined, because the missing value might have changed the result, but there is no
// selection, no fallback and no selection event.
TEST(ExecutionDecide, ASingleCandidateLackingAValueIsSelectedWithoutDigests) {
    Harness h(MissingParametersPolicy::ImplementationSelect);
    auto decided = h.decide(ColourProcedure{{kFlag}, Result::candidates({{1, 2}})});
    ASSERT_TRUE(decided.ok());
    EXPECT_TRUE(h.execution.determinacies().at(0).is_underdetermined());
    EXPECT_TRUE(h.execution.determinacies()[0].selections().empty());
    EXPECT_FALSE(h.execution.ambiguities().at(0).fallback());
    EXPECT_EQ(h.sink.kinds(), (std::vector<PayloadKind>{kUndetermined, kMade}));
}

TEST(ExecutionDecide, MissingValuesWithoutCandidatesAreNeverSelectable) {
    // Both policies must behave alike here, since even a policy that allows a choice has no
    // candidate to choose. The stop names the missing input and not kInfeasible, as the missing
    // value might have opened a candidate.
    for (auto missing : {MissingParametersPolicy::Reject, MissingParametersPolicy::ImplementationSelect}) {
        Harness h(missing);
        auto decided = h.decide(ColourProcedure{{kInitialColour}, Result::no_candidate(kInfeasible)});
        ASSERT_FALSE(decided.ok());
        EXPECT_TRUE(std::holds_alternative<StopReason::MissingInput>(stopped(decided).reason.which()));
        ASSERT_EQ(h.execution.ambiguities().size(), 1u);
        EXPECT_TRUE(h.execution.ambiguities()[0].candidates().empty());
    }
}

// Reading a parameter the schema does not define is an error, not a missing value. It ends the
// decision before anything is emitted or recorded, and it leaves no stop behind.
TEST(ExecutionDecide, ConfigurationFailureEndsTheDecisionUnrecorded) {
    Harness h;
    auto decided = h.decide(ByeProcedure{{kUndefined}, Result::candidates({{1, 2}})});
    ASSERT_FALSE(decided.ok());
    const auto& error = std::get<Interrupt::Scheduling>(decided.error().which()).error;
    EXPECT_EQ(error.code(), "DET_CONFIGURATION_ERROR");
    // The argument at index 0 is the decision; index 1 carries the code of the underlying
    // configuration error.
    EXPECT_EQ(error.arguments().at(1), arguments::Argument::code("cause", "CFG_UNDEFINED_PARAMETER"));
    EXPECT_TRUE(h.execution.determinacies().empty());
    EXPECT_EQ(h.sink.emitted, 0);
    EXPECT_FALSE(h.execution.recorded_stop());
}

// The mode is configured, so the read log has no missing value to support the procedure's claim.
// The decision fails with an error instead of stopping with an empty missing set.
TEST(ExecutionDecide, MissingInputWithoutAMissingReadFails) {
    Harness h(MissingParametersPolicy::Reject, configured_mode());
    auto decided = h.decide(ByeProcedure{{kMode}, Result::missing_input()});
    ASSERT_FALSE(decided.ok());
    EXPECT_EQ(scheduling_code(decided), "DET_MISSING_INPUT_NOT_READ");
    EXPECT_TRUE(h.execution.determinacies().empty());
}

TEST(ExecutionDecide, UnsupportedTieBreakPolicyFailsTheDecision) {
    Harness h;
    DecisionPolicy policy = fake_policy();
    policy.tiebreak.version = rules::versions::ImplementationPolicyVersion::make(2).value();
    // A separate execution is built because Harness has no parameter for the tie-break version. It
    // borrows the Harness only for its sink.
    Execution execution(policy, empty_configuration(), h.sink, kRound);
    auto decided = execution.decide(ColourProcedure{{}, Result::candidates({{1, 2}, {2, 1}})}, FakeState{},
                                    fake_schema(), TraceContext{});
    ASSERT_FALSE(decided.ok());
    EXPECT_EQ(scheduling_code(decided), "DET_UNSUPPORTED_TIEBREAK_POLICY");
    // The tie-break is refused before the decision is recorded, so neither a determinacy nor an
    // ambiguity may be left half done.
    EXPECT_TRUE(execution.determinacies().empty());
    EXPECT_TRUE(execution.ambiguities().empty());
}

TEST(ExecutionDecide, TheDecisionNamesItselfInItsContext) {
    // Whatever decision the given context names, the record's context is the procedure's own.
    Harness h;
    TraceContext context;
    // Deliberately a different decision from the one ColourProcedure takes, so the check below can
    // tell whether the record replaced it.
    context.decision = quorvane_core::procedures::decision::kPabAssignment;
    auto decided = h.execution.decide(ColourProcedure{{}, Result::candidates({{1, 2}, {2, 1}})}, FakeState{},
                                      fake_schema(), context);
    ASSERT_TRUE(decided.ok());
    EXPECT_EQ(h.execution.ambiguities().at(0).context().decision, quorvane_core::procedures::decision::kColourAllocation);
}

// No parameter is read and the configuration is empty, so the profile the procedure was given must
// be the one determining input.
TEST(ExecutionDecide, RelaxationPermissionIsConfigurationDeterminedByItsProfile) {
    Harness h;
    RelaxationProfile profile{relaxation_profile::RelaxationEntry::unlimited(), {}, {}};
    auto decided = h.decide(PermissionProcedure{profile});
    ASSERT_TRUE(decided.ok());
    EXPECT_EQ(h.execution.determinacies().at(0).inputs().relaxation_profiles, std::set<RelaxationProfile>{profile});
}

// Candidates are passed in directly, without a procedure or a read log. Both calls use the same
// record, so the ambiguity count of 1 at the end belongs to the second call; the first had a
// single candidate.
TEST(ExecutionDecideSelected, SettlesTheSelectorsCandidates) {
    Harness h;
    auto one = h.execution.decide_selected(std::vector<Pair>{{5, 6}}, fake_schema(), TraceContext{});
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(h.sink.events.back().context.decision, quorvane_core::procedures::decision::kBracketCandidateSelection);
    EXPECT_EQ(h.execution.determinacies().back(), Determinacy::ruleset_determined());
    auto two = h.execution.decide_selected(std::vector<Pair>{{5, 6}, {6, 5}}, fake_schema(), TraceContext{});
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(h.execution.ambiguities().size(), 1u);
}

/// A selector's candidate that carries the number the rule-order walk gave it.
struct WalkNumberedPair {
    Pair pair;
    std::optional<std::uint64_t> walk;

    std::optional<std::uint64_t> walk_number() const { return walk; }
    // The walk number is left out, so two candidates differing only in that number encode alike.
    // It also makes the digest order equal to that of the bare pairs, which `first_wins` below
    // relies on.
    void encode(encoding::canonical::CanonicalWriter& writer) const { pair.encode(writer); }
    diagnostics::ambiguity::Summary summarize() const { return pair.summarize(); }
    // Unlike the encoding, equality includes the walk number.
    bool operator==(const WalkNumberedPair&) const = default;
};

TEST(ExecutionDecideSelected, NamesTheChosenCandidateByItsNumberInTheWalk) {
    // Works out the tie-break's winner from the bare pairs in advance. The last row then expects 3
    // if {5, 6} has the smaller digest and 9 otherwise.
    const bool first_wins =
        encoding::canonical::CandidateDigest::of(Pair{5, 6}) < encoding::canonical::CandidateDigest::of(Pair{6, 5});
    struct Row {
        const char* name;
        // Each candidate is a pair followed by its walk number, so {{5, 6}, 41} is the pair {5, 6}
        // numbered 41.
        std::vector<WalkNumberedPair> offered;
        std::optional<std::uint64_t> selected;
    };
    const Row rows[] = {
        // Its own number: neither its place in the selector's list (0) nor the count (1).
        {"OneCandidate", {{{5, 6}, 41}}, 41},
        {"ANumberTooLargeToCarry", {{{5, 6}, std::nullopt}}, std::nullopt},
        // Settled by the tie-break: the number of the one it chose.
        {"TwoEquivalentCandidates", {{{5, 6}, 3}, {{6, 5}, 9}}, first_wins ? 3 : 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        auto decided = h.execution.decide_selected(row.offered, fake_schema(), TraceContext{});
        ASSERT_TRUE(decided.ok());
        ASSERT_FALSE(h.sink.events.empty());
        // The decision-made event comes after any undetermined and selection events, so it is the
        // last one whether or not a tie-break took place.
        const auto& made = std::get<diagnostics::trace::payload::DecisionMade>(h.sink.events.back().payload.which());
        EXPECT_EQ(made.candidates, row.offered.size());
        EXPECT_EQ(made.selected, row.selected);
        // The number in the event must belong to the candidate actually returned; the row's
        // expectation alone would not tie the two together.
        EXPECT_EQ(made.selected, decided.value().walk);
    }
}

// Calls the rule directly, without running a decision. The answer is a result around a truth
// value: false means that a choice is not allowed, whereas an error means that a parameter could
// not be looked up.
TEST(ExecutionSelectable, FollowsTheMissingParametersPolicy) {
    using P = MissingParametersPolicy;
    // Builds a missing set at tournament scope. The order of the arguments does not matter to the
    // checks below, because the lookup follows the order of the parameters' text.
    auto set = [](std::vector<ParameterId> parameters) {
        MissingSet missing;
        for (auto p : parameters) missing.insert({p, ScopeKey::tournament()});
        return missing;
    };
    const auto& schema = fake_schema();
    const auto d = quorvane_core::procedures::decision::kColourAllocation;
    // No candidate: false before anything is looked up, even an undefined parameter.
    EXPECT_FALSE(Execution::selectable(P::Reject, d, schema, set({kUndefined}), 0).value());
    EXPECT_FALSE(Execution::selectable(P::ImplementationSelect, d, schema, set({kUndefined}), 0).value());
    // Reject: only the first missing parameter in text order is looked up.
    auto undefined_first = Execution::selectable(P::Reject, d, schema, set({kUndefined, kFlag}), 2);
    ASSERT_FALSE(undefined_first.ok());
    EXPECT_EQ(undefined_first.error().code(), "DET_CONFIGURATION_ERROR");
    EXPECT_EQ(std::get<error::ConfigurationFailure>(undefined_first.error().which()).error.code(),
              "CFG_UNDEFINED_PARAMETER");
    // These two parameters are accepted under ImplementationSelect just below, so the refusal here
    // comes from the policy and not from their type.
    EXPECT_FALSE(Execution::selectable(P::Reject, d, schema, set({kFlag}), 2).value());
    EXPECT_FALSE(Execution::selectable(P::Reject, d, schema, set({kInitialColour}), 2).value());
    // Implementation select: truth values and choices of parameters that are not exempt.
    EXPECT_TRUE(Execution::selectable(P::ImplementationSelect, d, schema, set({kInitialColour, kFlag}), 2).value());
    // kFlag could be chosen, but the exempt kRounds in the same set makes the whole answer false.
    EXPECT_FALSE(Execution::selectable(P::ImplementationSelect, d, schema, set({kFlag, kRounds}), 2).value());
    EXPECT_FALSE(Execution::selectable(P::ImplementationSelect, d, schema, set({kCount}), 2).value());
    EXPECT_FALSE(Execution::selectable(P::ImplementationSelect, d, schema, set({kPoints}), 2).value());
    EXPECT_FALSE(Execution::selectable(P::ImplementationSelect, d, schema, set({kFlag, kUndefined}), 2).ok());
}

// Builds a valid relaxation holding one departure: players 1 and 2 meet again in kRound after a
// game in the first round. The permitted maximum is copied from the profile so that the departure
// agrees with it, and value() relies on that agreement.
RoundRelaxation relaxation_under(RelaxationProfile profile) {
    std::vector<Departure> departures = {Departure::with_rule(kRound, {pid(1), pid(2)}, {"C.04.1", "2"},
                                                              RepeatedGame{{RoundNumber::first()}},
                                                              profile.repeated_game.maximum)};
    return RoundRelaxation::make(profile, Departures::measure(departures), departures).value();
}

// The default policy has no relaxation profile, so even reporting that a relaxation was refused
// contradicts it. The call fails and leaves the outcome empty.
TEST(ExecutionRelaxation, RefusalNeedsAPolicyThatRelaxes) {
    Harness strict;
    auto refused = strict.execution.relaxation_refused(RelaxationRefusal::NoCompletion{});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(std::get<Interrupt::Scheduling>(refused.error().which()).error.code(), "SCH_RELAXATION_MISMATCH");
    EXPECT_FALSE(strict.execution.relaxation());
}

// After one applied relaxation, both a second application and a refusal must fail. The final
// comparison shows that neither attempt replaced the outcome recorded first.
TEST(ExecutionRelaxation, OnlyTheFirstOutcomeIsRecorded) {
    RelaxationProfile profile{relaxation_profile::RelaxationEntry::unlimited(), {}, {}};
    Harness h(MissingParametersPolicy::Reject, empty_configuration(), profile);
    ASSERT_TRUE(h.execution.relaxation_applied(relaxation_under(profile)).ok());
    auto second = h.execution.relaxation_applied(relaxation_under(profile));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(std::get<Interrupt::Scheduling>(second.error().which()).error.code(), "SCH_RELAXATION_MISMATCH");
    EXPECT_FALSE(h.execution.relaxation_refused(RelaxationRefusal::NoCompletion{}).ok());
    ASSERT_TRUE(h.execution.relaxation());
    EXPECT_EQ(*h.execution.relaxation(), RelaxationOutcome(RelaxationOutcome::Applied{relaxation_under(profile)}));
}

// The relaxation under `other` is valid in itself, since its single departure is within the limit
// of 3. It is turned down because its profile differs from the policy's, and a strict record turns
// down even the unlimited one.
TEST(ExecutionRelaxation, AppliedRelaxationMustCarryThePolicysProfile) {
    RelaxationProfile policy_profile{relaxation_profile::RelaxationEntry::unlimited(), {}, {}};
    RelaxationProfile other{relaxation_profile::RelaxationEntry::at_most(3), {}, {}};
    Harness h(MissingParametersPolicy::Reject, empty_configuration(), policy_profile);
    EXPECT_FALSE(h.execution.relaxation_applied(relaxation_under(other)).ok());
    EXPECT_FALSE(h.execution.relaxation());
    Harness strict;
    EXPECT_FALSE(strict.execution.relaxation_applied(relaxation_under(policy_profile)).ok());
}

TEST(ExecutionRecords, TakesEverythingOut) {
    Harness h;
    ASSERT_TRUE(h.decide(ColourProcedure{{}, Result::candidates({{1, 2}, {2, 1}})}).ok());
    ASSERT_FALSE(h.decide(ByeProcedure{{}, Result::no_candidate(kInfeasible)}).ok());
    // into_records is called on an rvalue and takes the contents out, so the checks below read
    // `records` and no longer touch the execution.
    ExecutionRecords records = std::move(h.execution).into_records();
    // Both decisions left a determinacy, the settled tie as well as the stop, but only the tie was
    // ambiguous, hence 2 and 1.
    EXPECT_EQ(records.determinacies.size(), 2u);
    EXPECT_EQ(records.ambiguities.size(), 1u);
    ASSERT_TRUE(records.stop);
    EXPECT_EQ(records.stop->decision, quorvane_core::procedures::decision::kPabAssignment);
}

namespace flow {

using quorvane_core::procedures::pipeline::Execution;

// The ways a decision can end. The two stops are kept apart by their reason, and Fails stands for
// an error that leaves no stop in the record.
enum class Ends : std::uint8_t { Chosen, RuleStop, MissingStop, Fails };

/// One decision taken through the record: what it is given and what it must leave behind.
struct FlowCase {
    const char* name;
    MissingParametersPolicy missing;
    // The fake policy's tie-break version is replaced by this one. Version 1 is implemented and
    // version 2 is refused, but only if the tie-break is consulted.
    std::uint32_t tiebreak_version;
    // True runs the row against the configuration that holds the mode, false against the empty
    // one, where reading kInitialColour, kFlag or kRounds finds no value.
    bool configured;
    std::vector<ParameterId> reads;
    Result result;
    Ends ends;
    std::string_view error;                    // the interrupt's code when the decision fails
    std::vector<PayloadKind> events;           // in emission order
    std::optional<std::string_view> recorded;  // the determinacy recorded, if any
    std::optional<std::uint64_t> made_with;    // the candidate count of the decision-made event
    // A zero-based index into the procedure's candidate list, empty if none was chosen. It differs
    // from the walk number, which only candidates that carry one report.
    std::optional<std::uint64_t> selected;     // the chosen candidate's place it names
    std::size_t ambiguities;
    bool fallback;
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// Rows that end in Fails leave the determinacy and the made event empty, and their event list
// shows how far the decision got: nothing for a read or report error, the undetermined event for a
// refused tie-break policy.
std::vector<FlowCase> flow_cases() {
    using P = MissingParametersPolicy;
    constexpr std::string_view kRuleset = "RULESET_DETERMINED";
    constexpr std::string_view kConfigured = "CONFIGURATION_DETERMINED";
    constexpr std::string_view kUnder = "UNDERDETERMINED";
    const Result one = Result::candidates({{1, 2}});
    const Result two = Result::candidates({{1, 2}, {2, 1}});
    // The place the tie-break's choice has in `two`, and the same two the other way round.
    const bool first_wins =
        encoding::canonical::CandidateDigest::of(Pair{1, 2}) < encoding::canonical::CandidateDigest::of(Pair{2, 1});
    // If {1, 2} has the smaller digest this is 0, its place in `two`. In `reversed` the same pair
    // stands at 1, which is why that row expects 1 - chosen.
    const std::uint64_t chosen = first_wins ? 0 : 1;
    const Result reversed = Result::candidates({{2, 1}, {1, 2}});
    constexpr std::optional<std::uint64_t> kNone = std::nullopt;
    return {
        {"Determined", P::Reject, 1, false, {}, one, Ends::Chosen, "", {kMade}, kRuleset, 1, 0, 0, false},
        {"ConfigurationDetermined", P::Reject, 1, true, {kMode}, one, Ends::Chosen, "", {kMade}, kConfigured, 1, 0, 0,
         false},
        {"NoCandidate", P::Reject, 1, false, {}, Result::no_candidate(kInfeasible), Ends::RuleStop, "", {kMade},
         kRuleset, 0, kNone, 0, false},
        {"NoCandidateAfterAConfiguredRead", P::Reject, 1, true, {kMode}, Result::no_candidate(kInfeasible),
         Ends::RuleStop, "", {kMade}, kConfigured, 0, kNone, 0, false},
        {"MissingUnderReject", P::Reject, 1, false, {kFlag}, Result::missing_input(), Ends::MissingStop, "",
         {kUndetermined, kMade}, kUnder, 0, kNone, 1, false},
        {"EquivalentCandidates", P::Reject, 1, false, {}, two, Ends::Chosen, "", {kUndetermined, kSelected, kMade},
         kUnder, 2, chosen, 1, true},
        // The place is the chosen candidate's in the procedure's order, not the tie-break's.
        {"EquivalentCandidatesReversed", P::Reject, 1, false, {}, reversed, Ends::Chosen, "",
         {kUndetermined, kSelected, kMade}, kUnder, 2, 1 - chosen, 1, true},
        {"MissingChoiceSelected", P::ImplementationSelect, 1, false, {kInitialColour}, two, Ends::Chosen, "",
         {kUndetermined, kSelected, kMade}, kUnder, 2, chosen, 1, true},
        {"MissingFlagSingleCandidate", P::ImplementationSelect, 1, false, {kFlag}, one, Ends::Chosen, "",
         {kUndetermined, kMade}, kUnder, 1, 0, 1, false},
        {"MissingExemptNotSelectable", P::ImplementationSelect, 1, false, {kRounds}, two, Ends::MissingStop, "",
         {kUndetermined, kMade}, kUnder, 2, kNone, 1, false},
        // The tie-break policy is refused once the tie-break is consulted, even for one candidate,
        // after the undetermined event and before anything is recorded.
        {"UnsupportedPolicyTwoCandidates", P::Reject, 2, false, {}, two, Ends::Fails,
         "DET_UNSUPPORTED_TIEBREAK_POLICY", {kUndetermined}, std::nullopt, std::nullopt, kNone, 0, false},
        {"UnsupportedPolicySingleCandidate", P::ImplementationSelect, 2, false, {kFlag}, one, Ends::Fails,
         "DET_UNSUPPORTED_TIEBREAK_POLICY", {kUndetermined}, std::nullopt, std::nullopt, kNone, 0, false},
        // A determined decision never consults the tie-break.
        {"UnsupportedPolicyUnused", P::Reject, 2, false, {}, one, Ends::Chosen, "", {kMade}, kRuleset, 1, 0, 0, false},
        {"ConfigurationFailure", P::Reject, 1, false, {kUndefined}, one, Ends::Fails, "DET_CONFIGURATION_ERROR", {},
         std::nullopt, std::nullopt, kNone, 0, false},
        {"MissingInputNotRead", P::Reject, 1, true, {kMode}, Result::missing_input(), Ends::Fails,
         "DET_MISSING_INPUT_NOT_READ", {}, std::nullopt, std::nullopt, kNone, 0, false},
        // The report is made before the undetermined event, and refuses the twins first.
        {"IndistinguishableCandidates", P::Reject, 1, false, {}, Result::candidates({{1, 2}, {1, 2}}), Ends::Fails,
         "TRC_INDISTINGUISHABLE_CANDIDATES", {}, std::nullopt, std::nullopt, kNone, 0, false},
    };
}

class DecisionFlow : public ::testing::TestWithParam<FlowCase> {};

// Takes the row's decision afresh at each trace level, then checks in turn how it ended, what was
// emitted and what was recorded.
TEST_P(DecisionFlow, EmitsAndRecordsInOrder) {
    const FlowCase& c = GetParam();
    // The expectations on the result and on the record are the same at every level, so a decision
    // that came to depend on tracing would fail here.
    for (TraceLevel level : {TraceLevel::Off, TraceLevel::Summary, TraceLevel::Full}) {
        SCOPED_TRACE(diagnostics::trace::level::keyword(level));
        DecisionPolicy policy = fake_policy(c.missing);
        policy.tiebreak.version = rules::versions::ImplementationPolicyVersion::make(c.tiebreak_version).value();
        // Sink and execution are new in each round of the loop; a record reused after a stop would
        // return that stop instead of running the procedure again.
        RecordingSink sink(level);
        Execution execution(policy, c.configured ? configured_mode() : empty_configuration(), sink, kRound);
        auto decided = execution.decide(ColourProcedure{c.reads, c.result}, FakeState{}, fake_schema(), TraceContext{});

        switch (c.ends) {
            case Ends::Chosen: ASSERT_TRUE(decided.ok()); break;
            case Ends::RuleStop:
                ASSERT_FALSE(decided.ok());
                EXPECT_EQ(stopped(decided).reason, StopReason(StopReason::Rule{kInfeasible}));
                break;
            case Ends::MissingStop:
                ASSERT_FALSE(decided.ok());
                EXPECT_TRUE(std::holds_alternative<StopReason::MissingInput>(stopped(decided).reason.which()));
                break;
            case Ends::Fails:
                ASSERT_FALSE(decided.ok());
                EXPECT_EQ(scheduling_code(decided), c.error);
                // Separates a failure from a stop: an error must not leave a stop that would end
                // the decisions after it.
                EXPECT_FALSE(execution.recorded_stop());
                break;
        }

        // Every event of the record is a summary kind: nothing at Off, all of them from Summary.
        if (level == TraceLevel::Off) {
            EXPECT_EQ(sink.emitted, 0);
            EXPECT_TRUE(sink.events.empty());
        } else {
            EXPECT_EQ(sink.kinds(), c.events);
            for (const auto& event : sink.events) {
                EXPECT_EQ(event.context.decision, quorvane_core::procedures::decision::kColourAllocation);
                EXPECT_EQ(event.context.round, kRound);
            }
            // Rows that fail have no made event, so their last event, if any, is of another kind
            // and must not be read as one.
            if (!sink.events.empty() && c.made_with) {
                const auto& made =
                    std::get<diagnostics::trace::payload::DecisionMade>(sink.events.back().payload.which());
                EXPECT_EQ(made.candidates, *c.made_with);
                EXPECT_EQ(made.selected, c.selected);
                // Dereferencing `recorded` relies on a rule of the table: each row that gives a
                // made count also gives the recorded determinacy.
                EXPECT_EQ(made.determinacy.name(), *c.recorded);
            }
        }

        // The decision is recorded last: one determinacy for a decision that reached `made`.
        if (c.recorded) {
            // Asserted rather than expected, because the lines below index into the list and would
            // read past its end if it were empty.
            ASSERT_EQ(execution.determinacies().size(), 1u);
            EXPECT_EQ(execution.determinacies()[0].kind().name(), *c.recorded);
        } else {
            EXPECT_TRUE(execution.determinacies().empty());
        }
        ASSERT_EQ(execution.ambiguities().size(), c.ambiguities);
        // A row takes one decision, so there is at most one ambiguity to look at.
        if (c.ambiguities == 1) {
            EXPECT_EQ(execution.ambiguities()[0].fallback().has_value(), c.fallback);
            if (c.fallback) {
                // Rows with a fallback also expect a recorded determinacy, whose first selection
                // must be the very one reported as the fallback.
                EXPECT_EQ(*execution.ambiguities()[0].fallback(), execution.determinacies()[0].selections()[0]);
            }
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Decisions, DecisionFlow, ::testing::ValuesIn(flow_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes two decisions on one record. The first is open only because three candidates are
// equivalent, the second because the initial colour has no value, and just the second may report a
// missing set.
TEST(DecisionFlowEvents, TheUndeterminedEventCarriesTheMissingSetOnlyWhenValuesAreMissing) {
    RecordingSink sink(TraceLevel::Summary);
    Execution execution(fake_policy(MissingParametersPolicy::ImplementationSelect), empty_configuration(), sink,
                        kRound);
    ASSERT_TRUE(execution.decide(ColourProcedure{{}, Result::candidates({{1, 2}, {2, 1}, {3, 4}})}, FakeState{},
                                 fake_schema(), TraceContext{})
                    .ok());
    ASSERT_TRUE(execution.decide(ColourProcedure{{kInitialColour}, Result::candidates({{1, 2}, {2, 1}})}, FakeState{},
                                 fake_schema(), TraceContext{})
                    .ok());
    using diagnostics::trace::payload::DecisionUndetermined;
    using diagnostics::trace::payload::ImplementationSelected;
    const auto& unknown = std::get<DecisionUndetermined>(sink.events.at(0).payload.which());
    EXPECT_EQ(unknown.candidates, 3u);
    EXPECT_FALSE(unknown.missing);
    // Each of the two decisions emits an undetermined, a selected and a made event. The first
    // fills indices 0 to 2, so the second one's undetermined event is at index 3.
    const auto& missing = std::get<DecisionUndetermined>(sink.events.at(3).payload.which());
    EXPECT_EQ(missing.candidates, 2u);
    EXPECT_EQ(missing.missing, (MissingSet{MissingValue{kInitialColour, ScopeKey::tournament()}}));
    // The selection event carries the selection the determinacy records.
    const auto& selected = std::get<ImplementationSelected>(sink.events.at(1).payload.which());
    EXPECT_EQ(selected.selection, execution.determinacies().at(0).selections()[0]);
    // The selection keeps all the candidates that were compared, not just the winner.
    EXPECT_EQ(selected.selection.candidates().size(), 3u);
    // The round's determinacies aggregate to both selections, in decision order.
    auto round = Determinacy::aggregate(execution.determinacies());
    ASSERT_EQ(round.selections().size(), 2u);
    // Aggregation must keep the order in which the decisions were taken, so each selection is
    // compared by position with the determinacy it came from.
    EXPECT_EQ(round.selections()[0], execution.determinacies()[0].selections()[0]);
    EXPECT_EQ(round.selections()[1], execution.determinacies()[1].selections()[0]);
}

}  // namespace flow

}  // namespace
}  // namespace quorvane_core::procedures::pipeline
