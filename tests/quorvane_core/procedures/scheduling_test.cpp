/*
 * Drives SchedulingEngine with a scripted pairing system and checks how the engine turns a round
 * into one result or one SchedulingError. A request carries the snapshot, the policy and the
 * diagnostics wanted; the engine compares rulesets, works out the round to pair and calls
 * pair_round with an Execution. The script decides and reports relaxations through that Execution,
 * which keeps a record, and then returns a pairing or an Interrupt. The engine holds the return
 * value against the record: where they agree the round gets a status, where they contradict each
 * other the whole call fails.
 */
#include "quorvane_core/procedures/scheduling.hpp"

#include <functional>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/procedures/decision_support.hpp"
#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::procedures::scheduling {
namespace {

using namespace quorvane_core::testing;
using testing_support::builder;
using testing_support::ChessSnapshot;
using testing_support::Colour;
using diagnostics::trace::context::TraceContext;
using pipeline::Interrupt;
using pipeline::StopReason;
using procedure::ProcedureResult;
using procedures::relaxation::Departure;
using procedures::relaxation::Departures;
using procedures::relaxation::RelaxationRefusal;
using procedures::relaxation::RepeatedGame;
using procedures::relaxation::RoundRelaxation;

using Result = ProcedureResult<Pair>;
using decision::RuleReference;
using relaxation_profile::RelaxationProfile;

/// What the fake pairing system gives: the round it paired and its boards.
struct FakePairing {
    // Copied from the round the engine passes in, so a test can see which round the system was
    // really asked for.
    RoundNumber round;
    std::vector<Pair> boards;
    // Lets a test compare the pairing in a round result with an expected one as a whole.
    bool operator==(const FakePairing&) const = default;
};

/// A round pairing system whose behaviour each test scripts; it counts its calls.
struct FakeSystem {
    using Pairing = FakePairing;
    std::function<::quorvane_core::Result<FakePairing, Interrupt>(RoundNumber, Execution&)> script;
    // Mutable because pair_round is const and still has to count.
    mutable int calls = 0;

    ::quorvane_core::Result<FakePairing, Interrupt> pair_round(const ChessSnapshot&, RoundNumber round,
                                                              Execution& execution) const {
        // Counted before the script runs, so a script that fails or throws is counted too.
        ++calls;
        return script(round, execution);
    }
};
// Checks the fake against the concept here, so a changed signature is reported at this line and
// not inside the engine's templates.
static_assert(RoundPairingSystem<FakeSystem, Colour>);

// The rule given by the scripts' no-candidate results; it must come back unchanged in the
// NoFidePairing status.
constexpr RuleReference kInfeasible{"C.04.3", "1.9.3"};
// The first entry has no maximum, which matches the 0 that relaxation() records in its departure.
// Giving it a maximum would make RoundRelaxation::make refuse that departure as not permitted.
const RelaxationProfile kRelaxC1{relaxation_profile::RelaxationEntry::unlimited(), {}, {}};

EngineBuildVersion build_version() { return EngineBuildVersion::parse("0.1.0").value(); }

ChessSnapshot dutch_snapshot() { return builder().build().value(); }

// By default the policy permits no relaxation and traces in full. Tests that count exact events
// over tied candidates ask for TraceLevel::Summary instead.
ScheduleRequest<Colour> request(const ChessSnapshot& snapshot, DiagnosticsRequest diagnostics,
                                std::optional<RelaxationProfile> relaxation = std::nullopt,
                                TraceLevel level = TraceLevel::Full) {
    DecisionPolicy policy = fake_policy(policy::MissingParametersPolicy::Reject, level);
    policy.relaxation = relaxation;
    return ScheduleRequest<Colour>{100000, policy, snapshot, diagnostics};
}

// Scripts of the fake system.
auto decide(ProcedureResult<Pair> result) {
    // The result is captured by copy, because the script is stored in the FakeSystem and runs
    // after decide has returned.
    return [result](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        auto pair = execution.decide(ColourProcedure{{}, result}, FakeState{}, fake_schema(), TraceContext::of_round(round));
        // The interrupt is passed on as it came, so what the script returns agrees with the stop
        // the execution has just recorded. The StopIgnored row shows what happens when a script
        // swallows it.
        if (!pair.ok()) return fail(std::move(pair).error());
        return FakePairing{round, {pair.value()}};
    };
}

// One repeated game of players 1 and 2, who met in the first round. The same function builds both
// what a script applies and the status expected from it, so the two compare equal for the same
// round.
RoundRelaxation relaxation(RoundNumber round) {
    std::vector<Departure> departures = {Departure::with_rule(round, {pid(1), pid(2)}, {"C.04.1", "2"},
                                                              RepeatedGame{{RoundNumber::first()}}, 0)};
    // The measure is taken from the departures themselves, (1, 1, 0, 0, 0), so make finds it to be
    // the least and value() has a relaxation to return.
    return RoundRelaxation::make(kRelaxC1, Departures::measure(departures), departures).value();
}

// Rulesets that differ from "fide:dutch:2026-02-01" in the last digit, by a missing or an extra
// character at the end, or in letter case only.
struct OtherRulesetCase {
    const char* name;
    rules::ruleset::RulesetId found;
};
void PrintTo(const OtherRulesetCase& c, std::ostream* os) { *os << c.name; }
// Each near miss would pass one kind of loose comparison: the missing character a prefix test, the
// extra character a test that only looks at the expected length, the letter case a comparison that
// folds case. Only exact equality rejects them all.
const OtherRulesetCase kOtherRulesets[] = {
    {"LastDigit", rules::ruleset::RulesetId("fide:dutch:2026-02-02")},
    {"MissingCharacter", rules::ruleset::RulesetId("fide:dutch:2026-02-0")},
    {"ExtraCharacter", rules::ruleset::RulesetId("fide:dutch:2026-02-011")},
    {"LetterCase", rules::ruleset::RulesetId("FIDE:dutch:2026-02-01")},
};

class OtherRuleset : public ::testing::TestWithParam<OtherRulesetCase> {};

TEST_P(OtherRuleset, IsOneInvalidInputResultWithoutRoundOrDiagnostics) {
    const rules::ruleset::RulesetId found = GetParam().found;
    // Built directly from SnapshotBuilder because the ruleset has to vary; the shared builder()
    // takes none here and yields snapshots that the engine accepts.
    auto snapshot = state::snapshot::SnapshotBuilder<Colour>::make(domain::ids::TournamentId::make(1).value(), found,
                                                                   chess::snapshot::chess_layout())
                        .build()
                        .value();
    // The script would give a pairing if it ran, so the invalid input below can come only from the
    // ruleset comparison.
    FakeSystem system{decide(Result::candidates({{1, 2}}))};
    auto scheduled =
        SchedulingEngine(build_version()).schedule(system, request(snapshot, DiagnosticsRequest::WithTrace));
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    // The comparison happens before the system is called.
    EXPECT_EQ(system.calls, 0);
    // A trace was asked for, but with no round run there are no diagnostics to give.
    EXPECT_FALSE(scheduled.value().diagnostics);
    ASSERT_EQ(scheduled.value().rounds.size(), 1u);
    const auto& result = scheduled.value().rounds[0];
    // get_if gives null for another status, which the assertion reports; std::get would throw
    // instead.
    const auto* invalid = std::get_if<PairingStatus::InvalidInput>(&result.status.which());
    ASSERT_NE(invalid, nullptr);
    ASSERT_EQ(invalid->problems.size(), 1u);
    const InputError& problem = invalid->problems[0];
    EXPECT_EQ(problem.code(), "SCH_RULESET_MISMATCH");
    // The code is kept apart from the message here, unlike the engine's own cross-check errors,
    // whose messages begin with it.
    EXPECT_EQ(problem.message(),
              fmt::format("the snapshot names ruleset {}, the strategy pairs under fide:dutch:2026-02-01", found.text()));
    EXPECT_EQ(problem.arguments(), (std::vector<arguments::Argument>{
                                       arguments::Argument::text("expected", "fide:dutch:2026-02-01"),
                                       arguments::Argument::text("found", found.text())}));
    EXPECT_FALSE(result.pairing);
    EXPECT_FALSE(result.relaxation_refusal);
    EXPECT_FALSE(result.determinacy);
    // The mismatch is found before a round is chosen, so none is named. Invalid input reported by
    // the system itself does carry its round; see ScheduleStatus.
    EXPECT_FALSE(result.round);
    EXPECT_FALSE(result.compliance);
    // The ruleset stamped on the result is the one the strategy pairs under, not the one found in
    // the snapshot.
    EXPECT_EQ(result.ruleset, "fide:dutch:2026-02-01");
    EXPECT_EQ(result.tiebreak_policy, diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1());
    EXPECT_EQ(result.engine_build, build_version());
}
INSTANTIATE_TEST_SUITE_P(Rulesets, OtherRuleset, ::testing::ValuesIn(kOtherRulesets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchedulingEngine, PairsTheRoundAfterTheLastRecordedOne) {
    FakeSystem system{decide(Result::candidates({{1, 2}}))};
    // One engine serves both calls, and the second must follow its own snapshot rather than
    // continue from the first.
    SchedulingEngine engine(build_version());
    auto first = engine.schedule(system, request(dutch_snapshot(), DiagnosticsRequest::None));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value().rounds.at(0).round, RoundNumber::first());
    // The round in the result is written by the engine and the round in the pairing comes through
    // the script's argument; both have to agree.
    EXPECT_EQ(first.value().rounds[0].pairing->round, RoundNumber::first());

    // Rounds 1 and 2 are recorded, so the next one to pair is 3.
    auto later = builder().round(testing_support::round(1)).round(testing_support::round(2)).build().value();
    auto third = engine.schedule(system, request(later, DiagnosticsRequest::None));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.value().rounds.at(0).round, RoundNumber::make(3).value());
}

TEST(SchedulingEngine, SuccessIsStrictWithTheAggregateDeterminacy) {
    FakeSystem system{decide(Result::candidates({{1, 2}}))};
    auto scheduled = SchedulingEngine(build_version()).schedule(system, request(dutch_snapshot(), DiagnosticsRequest::None));
    ASSERT_TRUE(scheduled.ok());
    const auto& result = scheduled.value().rounds.at(0);
    EXPECT_EQ(result.status, PairingStatus(PairingStatus::Success{}));
    // Compliance is Strict because no relaxation was applied; the Relaxed row of status_cases
    // shows the other value.
    EXPECT_EQ(result.compliance, Compliance::Strict);
    EXPECT_EQ(result.pairing, (FakePairing{RoundNumber::first(), {{1, 2}}}));
    // A single candidate and no configuration parameter leave the rules as the only thing that
    // determined the pair.
    EXPECT_EQ(result.determinacy, Determinacy::ruleset_determined());
    // DiagnosticsRequest::None leaves the diagnostics out altogether, while the determinacy is
    // still reported on the round.
    EXPECT_FALSE(scheduled.value().diagnostics);
}

TEST(SchedulingEngine, DiagnosticsWithAndWithoutTrace) {
    auto snapshot = dutch_snapshot();
    // Two ruleset-determined decisions.
    FakeSystem system{[](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        auto a = execution.decide(ColourProcedure{{}, Result::candidates({{1, 2}})}, FakeState{}, fake_schema(),
                                  TraceContext::of_round(round));
        auto b = execution.decide(ColourProcedure{{}, Result::candidates({{3, 4}})}, FakeState{}, fake_schema(),
                                  TraceContext::of_round(round));
        // Each decision offers one candidate, so both have a value to take.
        return FakePairing{round, {a.value(), b.value()}};
    }};
    SchedulingEngine engine(build_version());

    auto without = engine.schedule(system, request(snapshot, DiagnosticsRequest::WithoutTrace));
    ASSERT_TRUE(without.ok());
    ASSERT_TRUE(without.value().diagnostics);
    const auto& plain = *without.value().diagnostics;
    // WithoutTrace still builds the diagnostics; only the trace is left out.
    EXPECT_FALSE(plain.trace);
    EXPECT_EQ(plain.determinacy, Determinacy::ruleset_determined());
    // Nothing was tied, so there is no ambiguity to report.
    EXPECT_TRUE(plain.ambiguities.empty());
    EXPECT_EQ(plain.ruleset, "fide:dutch:2026-02-01");
    EXPECT_EQ(plain.engine_build, build_version());
    // The snapshot is kept in a variable so that its digest, and the fingerprint of its
    // configuration below, can be worked out again and compared.
    EXPECT_EQ(plain.snapshot_digest, encoding::canonical::CandidateDigest::of(snapshot));
    EXPECT_EQ(plain.configuration_fingerprint,
              diagnostics::fingerprint::ConfigurationFingerprint::of(snapshot.configuration()));

    auto with = engine.schedule(system, request(snapshot, DiagnosticsRequest::WithTrace, std::nullopt, TraceLevel::Summary));
    ASSERT_TRUE(with.ok());
    const auto& traced = *with.value().diagnostics;
    ASSERT_TRUE(traced.trace);
    // The trace carries the level that the policy asked for.
    EXPECT_EQ(traced.trace->level, TraceLevel::Summary);
    ASSERT_EQ(traced.trace->events.size(), 2u);  // one decision-made event per decision
    for (const auto& event : traced.trace->events) EXPECT_EQ(event.payload.kind(), 10);
    // Two events stay within the limit, so no truncation is noted.
    EXPECT_FALSE(traced.trace->truncation);
}

TEST(SchedulingEngine, TraceLimitTruncatesTheDiagnosticsTrace) {
    FakeSystem system{[](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        // The expectation inside the loop matters: decisions made after the trace is full must
        // still succeed, since the limit cuts the record and not the pairing.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(execution.decide(ColourProcedure{{}, Result::candidates({{1, 2}})}, FakeState{}, fake_schema(),
                                         TraceContext::of_round(round)).ok());
        return FakePairing{round, {}};
    }};
    // The snapshot has a name because req is kept beyond its own statement; a temporary would be
    // destroyed at the end of that statement, whatever the request keeps of it.
    auto snapshot = dutch_snapshot();
    auto req = request(snapshot, DiagnosticsRequest::WithTrace);
    req.trace_limit = 2;
    auto scheduled = SchedulingEngine(build_version()).schedule(system, req);
    ASSERT_TRUE(scheduled.ok());
    const auto& trace = *scheduled.value().diagnostics->trace;
    EXPECT_EQ(trace.events.size(), 2u);
    // Five decisions with one candidate each give five events: two are kept and three are counted
    // as dropped.
    EXPECT_EQ(trace.truncation, (diagnostics::trace::sink::Truncation{2, 3}));
}

TEST(SchedulingEngine, UndeterminedRunCarriesReportsWithFallbacks) {
    // Two different candidates remain and nothing in the rules or the configuration separates
    // them, so the engine's tie-break has to choose.
    FakeSystem system{decide(Result::candidates({{1, 2}, {2, 1}}))};
    auto scheduled = SchedulingEngine(build_version()).schedule(system, request(dutch_snapshot(), DiagnosticsRequest::WithoutTrace));
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& diagnostics = *scheduled.value().diagnostics;
    ASSERT_TRUE(diagnostics.determinacy.is_underdetermined());
    ASSERT_EQ(diagnostics.ambiguities.size(), 1u);
    // The ambiguity report and the determinacy describe the same choice, so the report's fallback
    // must be the recorded selection.
    EXPECT_EQ(diagnostics.ambiguities[0].fallback(), diagnostics.determinacy.selections()[0]);
    // The round and the diagnostics each carry the determinacy, and they must not differ.
    EXPECT_EQ(scheduled.value().rounds[0].determinacy, diagnostics.determinacy);
}

TEST(SchedulingEngine, AggregatesTheDeterminacyOfEveryDecisionOfTheRound) {
    // The snapshot's configuration is the one every decision of the round reads.
    auto snapshot = builder().configuration(configured_mode()).build().value();
    // Three decisions in one round: a tie, a single candidate that depends on kMode, and a second
    // tie.
    FakeSystem system{[](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        auto context = TraceContext::of_round(round);
        auto first = execution.decide(ColourProcedure{{}, Result::candidates({{1, 2}, {2, 1}})}, FakeState{},
                                      fake_schema(), context);
        auto configured =
            execution.decide(ColourProcedure{{kMode}, Result::candidates({{3, 4}})}, FakeState{}, fake_schema(),
                             context);
        auto bye = execution.decide(ByeProcedure{{}, Result::candidates({{5, 6}, {6, 5}})}, FakeState{}, fake_schema(),
                                    context);
        // A failed decision becomes an interrupt that the engine refuses with an error, because it
        // names no problem. The assertion on scheduled then reports the failure, and value() is
        // not called on a failed result.
        if (!first.ok() || !configured.ok() || !bye.ok()) return fail(Interrupt(Interrupt::InvalidInput{{}}));
        return FakePairing{round, {first.value(), configured.value(), bye.value()}};
    }};
    auto scheduled = SchedulingEngine(build_version()).schedule(
        system, request(snapshot, DiagnosticsRequest::WithTrace, std::nullopt, TraceLevel::Summary));
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = scheduled.value().rounds.at(0);
    const auto& diagnostics = *scheduled.value().diagnostics;

    // Underdetermined by the two tie-breaks, in decision order, with the configured mode among
    // the inputs although its own decision was configuration-determined.
    ASSERT_TRUE(result.determinacy);
    const Determinacy& round = *result.determinacy;
    ASSERT_TRUE(round.is_underdetermined());
    // Only the two tied decisions made a selection; the configured one adds an input but no
    // selection.
    ASSERT_EQ(round.selections().size(), 2u);
    EXPECT_EQ(round.selections()[0].decision(), quorvane_core::procedures::decision::kColourAllocation);
    EXPECT_EQ(round.selections()[1].decision(), quorvane_core::procedures::decision::kPabAssignment);
    // The inputs are the union over the round's decisions, so kMode appears although neither tied
    // decision declares it.
    EXPECT_EQ(round.inputs().parameters(), std::set<rules::config::parameter::ParameterId>{kMode});
    EXPECT_EQ(diagnostics.determinacy, round);
    ASSERT_EQ(diagnostics.ambiguities.size(), 2u);
    // Reports and selections run in the same order, that of the decisions, so they can be matched
    // by index.
    EXPECT_EQ(diagnostics.ambiguities[0].fallback(), round.selections()[0]);
    EXPECT_EQ(diagnostics.ambiguities[1].fallback(), round.selections()[1]);

    std::vector<PayloadKind> kinds;
    for (const auto& event : diagnostics.trace->events) kinds.push_back(event.payload.kind());
    // Reading by decision: the first tie gives 11, 12, 10, the configured decision 10 alone, and
    // the last tie 11, 12, 10 again. Kind 10 is the decision-made event, which comes last for each
    // decision.
    EXPECT_EQ(kinds, (std::vector<PayloadKind>{11, 12, 10, 10, 11, 12, 10}));

    // The configured decision alone makes a configuration-determined round.
    FakeSystem configured_only{[](RoundNumber round,
                                  Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        // The procedure declares kWinPoints as well, yet only kMode is expected among the inputs
        // below.
        auto pair = execution.decide(ColourProcedure{{kMode, kWinPoints}, Result::candidates({{3, 4}})}, FakeState{},
                                     fake_schema(), TraceContext::of_round(round));
        return FakePairing{round, {pair.value()}};
    }};
    auto configured =
        SchedulingEngine(build_version()).schedule(configured_only, request(snapshot, DiagnosticsRequest::None));
    ASSERT_TRUE(configured.ok());
    const auto& determinacy = *configured.value().rounds.at(0).determinacy;
    // Without a tie in the round, the configuration is what the aggregate settles on.
    EXPECT_EQ(determinacy.kind().name(), "CONFIGURATION_DETERMINED");
    EXPECT_EQ(determinacy.inputs().parameters(), std::set<rules::config::parameter::ParameterId>{kMode});
}

TEST(SchedulingEngine, DiagnosticsRefuseADeterminacyWithoutItsReport) {
    // A system that records an underdetermined decision without deciding it leaves no report:
    // only the diagnostics' check finds the disagreement.
    FakeSystem system{[](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        // Writes the decision into the record directly. Going through decide would also have
        // produced an ambiguity report, and the two would agree.
        execution.made(TraceContext::of_round(round), quorvane_core::procedures::decision::kColourAllocation,
                       Determinacy::underdetermined({}, {}), 2, std::nullopt);
        return FakePairing{round, {}};
    }};
    SchedulingEngine engine(build_version());
    // Without diagnostics there is nothing to compare the determinacy with, so the same script
    // passes and the round is reported as underdetermined.
    auto unchecked = engine.schedule(system, request(dutch_snapshot(), DiagnosticsRequest::None));
    ASSERT_TRUE(unchecked.ok());
    EXPECT_TRUE(unchecked.value().rounds.at(0).determinacy->is_underdetermined());
    // The check does not depend on the trace: both forms of diagnostics must fail.
    for (auto diagnostics : {DiagnosticsRequest::WithoutTrace, DiagnosticsRequest::WithTrace}) {
        auto checked = engine.schedule(system, request(dutch_snapshot(), diagnostics));
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().code(), "TRC_INCONSISTENT_DETERMINACY");
        EXPECT_EQ(checked.error().message(), "determinacy, ambiguity reports and implementation selections disagree");
    }
}

// One row of ScheduleStatus: the policy's relaxation, a script, and either the expected status or
// the expected error code. Where the call fails, the fields after error_code are not looked at.
struct StatusCase {
    const char* name;
    // Empty means that the policy permits no relaxation, so a round without a pairing needs no
    // recorded refusal.
    std::optional<RelaxationProfile> relaxation;
    std::function<::quorvane_core::Result<FakePairing, Interrupt>(RoundNumber, Execution&)> script;
    std::optional<PairingStatus> status;     // empty: the call fails
    std::string_view error_code;             // the call's error when it fails
    std::optional<Compliance> compliance;
    // Whether the result must hold a pairing; only its presence is compared, as with the two
    // fields below.
    bool pairing;
    bool refusal;
    // Present even when a stop ended the round, and absent when the system reported invalid input.
    bool determinacy;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// Rows can be added at the end but not before the first: StopIgnoredNamesTheStoppingDecision takes
// the script of row 0 and expects it to be StopIgnored.
std::vector<StatusCase> status_cases() {
    // Used twice in the last row, so that the two candidates are equal and cannot be told apart.
    const Pair pair{1, 2};
    return {
        {"StopIgnored", std::nullopt,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             (void)execution.decide(ByeProcedure{{}, Result::no_candidate(kInfeasible)}, FakeState{}, fake_schema(),
                                    TraceContext{});
             // The decision above has already recorded a stop. Returning a pairing now contradicts
             // the record, and the call fails instead of reporting a success.
             return FakePairing{round, {}};
         },
         std::nullopt, "SCH_STOP_IGNORED", std::nullopt, false, false, false},
        {"NoFidePairing", std::nullopt, decide(Result::no_candidate(kInfeasible)),
         PairingStatus::NoFidePairing{quorvane_core::procedures::decision::kColourAllocation, kInfeasible}, "", std::nullopt, false, false, true},
        {"NoFidePairingWithoutRecordedRefusal", kRelaxC1, decide(Result::no_candidate(kInfeasible)), std::nullopt,
         "SCH_RELAXATION_MISMATCH", std::nullopt, false, false, false},
        {"NoFidePairingWithRefusal", kRelaxC1,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             // Under a policy that permits relaxation, a round without a FIDE pairing has to say
             // why relaxing did not help. The row before this one leaves the refusal out and gets
             // a mismatch.
             if (auto refused = execution.relaxation_refused(RelaxationRefusal::NoCompletion{}); !refused.ok())
                 return fail(std::move(refused).error());
             // Builds the usual script and runs it at once, so the stop is recorded and returned
             // together.
             return decide(Result::no_candidate(kInfeasible))(round, execution);
         },
         PairingStatus::NoFidePairing{quorvane_core::procedures::decision::kColourAllocation, kInfeasible}, "", std::nullopt, false, true, true},
        {"ConfigurationIncomplete", std::nullopt,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             auto decided = execution.decide(ByeProcedure{{kFlag}, Result::missing_input()}, FakeState{}, fake_schema(),
                                             TraceContext::of_round(round));
             // missing_input() leaves the decision without a value, so its interrupt is what the
             // round returns. The status then lists the missing parameter with its scope.
             return fail(std::move(decided).error());
         },
         PairingStatus::ConfigurationIncomplete{{{kFlag, rules::config::parameter::ScopeKey::tournament()}}}, "",
         std::nullopt, false, false, true},
        {"MissingInputAfterARefusal", kRelaxC1,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             (void)execution.relaxation_refused(RelaxationRefusal::NoCompletion{});
             // The refusal fits a round that ended without a FIDE pairing. This one ends for lack
             // of configuration, so the same refusal is now a contradiction.
             auto decided = execution.decide(ByeProcedure{{kFlag}, Result::missing_input()}, FakeState{}, fake_schema(),
                                             TraceContext::of_round(round));
             return fail(std::move(decided).error());
         },
         std::nullopt, "SCH_RELAXATION_MISMATCH", std::nullopt, false, false, false},
        {"Relaxed", kRelaxC1,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             // The relaxation is recorded for the round being paired, and the pairing follows. The
             // round counts as relaxed because of this record; the returned pairing itself says
             // nothing of it.
             if (auto applied = execution.relaxation_applied(relaxation(round)); !applied.ok())
                 return fail(std::move(applied).error());
             return FakePairing{round, {}};
         },
         PairingStatus::Relaxed{relaxation(RoundNumber::first())}, "", Compliance::Relaxed, true, false, true},
        {"PairingAfterARefusal", kRelaxC1,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             (void)execution.relaxation_refused(RelaxationRefusal::NoCompletion{});
             // A refusal states that no relaxed pairing was found, so a pairing returned after it
             // cannot be classified.
             return FakePairing{round, {}};
         },
         std::nullopt, "SCH_RELAXATION_MISMATCH", std::nullopt, false, false, false},
        {"UnrecordedStop", std::nullopt,
         [](RoundNumber, Execution&) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             // The interrupt is made by hand and no decision recorded a stop, which is the reverse
             // of StopIgnored.
             return fail(Interrupt(Interrupt::Stopped{quorvane_core::procedures::decision::kPabAssignment, StopReason::Rule{kInfeasible}}));
         },
         std::nullopt, "SCH_UNRECORDED_STOP", std::nullopt, false, false, false},
        {"InvalidInput", std::nullopt,
         [](RoundNumber, Execution&) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             // A problem named by the system becomes the round's status unchanged, and the call
             // itself succeeds.
             return fail(Interrupt(Interrupt::InvalidInput{{InputError("STA_SCORE_OVERFLOW", "STA_SCORE_OVERFLOW: x", {})}}));
         },
         PairingStatus::InvalidInput{{InputError("STA_SCORE_OVERFLOW", "STA_SCORE_OVERFLOW: x", {})}}, "",
         std::nullopt, false, false, false},
        {"EmptyInvalidInput", std::nullopt,
         [](RoundNumber, Execution&) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             // Invalid input has to name at least one problem; an empty list would leave the
             // caller with a status that explains nothing, so it is an error.
             return fail(Interrupt(Interrupt::InvalidInput{{}}));
         },
         std::nullopt, "SCH_EMPTY_INVALID_INPUT", std::nullopt, false, false, false},
        {"InvalidInputAfterAStop", std::nullopt,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             (void)decide(Result::no_candidate(kInfeasible))(round, execution);
             // The recorded stop wins over whatever the script returns later, so this gives the
             // same error as a pairing returned after a stop.
             return fail(Interrupt(Interrupt::InvalidInput{{InputError("X", "x", {})}}));
         },
         std::nullopt, "SCH_STOP_IGNORED", std::nullopt, false, false, false},
        {"InvalidInputAfterARelaxation", kRelaxC1,
         [](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
             (void)execution.relaxation_applied(relaxation(round));
             // An applied relaxation needs a pairing to belong to, and invalid input leaves none.
             return fail(Interrupt(Interrupt::InvalidInput{{InputError("X", "x", {})}}));
         },
         std::nullopt, "SCH_RELAXATION_MISMATCH", std::nullopt, false, false, false},
        // The report of the decision finds the two equal candidates before the tie-break would.
        {"SchedulingErrorPassesThrough", std::nullopt, decide(Result::candidates({pair, pair})), std::nullopt,
         "TRC_INDISTINGUISHABLE_CANDIDATES", std::nullopt, false, false, false},
    };
}

class ScheduleStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ScheduleStatus, ClassifiesTheRoundAgainstItsRecord) {
    const StatusCase& c = GetParam();
    FakeSystem system{c.script};
    // Each row asks for the trace, so rows with a status also show that diagnostics are built for
    // rounds that ended without a pairing.
    auto scheduled = SchedulingEngine(build_version()).schedule(
        system, request(dutch_snapshot(), DiagnosticsRequest::WithTrace, c.relaxation));
    if (!c.status) {
        ASSERT_FALSE(scheduled.ok());
        // Only the code is compared; the message is printed when the codes differ.
        EXPECT_EQ(scheduled.error().code(), c.error_code) << scheduled.error().message();
        return;
    }
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    ASSERT_EQ(scheduled.value().rounds.size(), 1u);
    const auto& result = scheduled.value().rounds[0];
    EXPECT_EQ(result.status, *c.status);
    EXPECT_EQ(result.compliance, c.compliance);
    EXPECT_EQ(result.pairing.has_value(), c.pairing);
    EXPECT_EQ(result.relaxation_refusal.has_value(), c.refusal);
    EXPECT_EQ(result.determinacy.has_value(), c.determinacy);
    // The system was called for this round, so even a round with invalid input carries its number.
    EXPECT_EQ(result.round, RoundNumber::first());
    EXPECT_TRUE(scheduled.value().diagnostics);
}
// ValuesIn copies the rows, so the vector returned by status_cases() may be a temporary. The row
// names become part of the test names and must stay unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(Outcomes, ScheduleStatus, ::testing::ValuesIn(status_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchedulingEngine, StopIgnoredNamesTheStoppingDecision) {
    // This script stops at the bye decision and not at the colour decision that decide() uses, so
    // the name in the message must come from the record.
    FakeSystem system{status_cases()[0].script};
    auto scheduled = SchedulingEngine(build_version()).schedule(system, request(dutch_snapshot(), DiagnosticsRequest::None));
    ASSERT_FALSE(scheduled.ok());
    EXPECT_EQ(scheduled.error().message(),
              "SCH_STOP_IGNORED: a round returned a pairing after decision dutch.pab.assignment stopped it");
    EXPECT_EQ(scheduled.error().arguments(),
              std::vector<arguments::Argument>{arguments::Argument::text("decision", quorvane_core::procedures::decision::kPabAssignment)});
}

/// An error of a pairing system, shaped as the Dutch engine's: its message starts with its code.
struct FakeDutchError {
    // The view points to a string literal, so it stays valid after the error object is gone.
    std::string_view code() const { return "DUT_NO_ACCEPTABLE_CANDIDATE"; }
    std::string message() const { return "DUT_NO_ACCEPTABLE_CANDIDATE: bracket 2 has no acceptable candidate"; }
    std::vector<arguments::Argument> arguments() const { return {arguments::Argument::integer("bracket", 2)}; }
};

TEST(SchedulingError, SystemDefectKeepsTheWrappedCodeAndArguments) {
    FakeDutchError dutch;
    // The error keeps the code it is given, and the wrapped error supplies the message and the
    // arguments.
    SchedulingError error = SchedulingError::system_defect_of(dutch.code(), dutch);
    EXPECT_EQ(error.code(), "DUT_NO_ACCEPTABLE_CANDIDATE");
    // The prefix is put before the wrapped message as it stands. That message already starts with
    // its code, so the code appears once.
    EXPECT_EQ(error.message(),
              "defect of the pairing system: DUT_NO_ACCEPTABLE_CANDIDATE: bracket 2 has no acceptable candidate");
    EXPECT_EQ(error.arguments(), dutch.arguments());

    FakeSystem system{[](RoundNumber, Execution&) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        FakeDutchError e;
        // The local error ends with the script, so the comparison with error below also shows that
        // code, message and arguments live on in the SchedulingError.
        return fail(Interrupt(Interrupt::Scheduling{SchedulingError::system_defect_of(e.code(), e)}));
    }};
    auto scheduled = SchedulingEngine(build_version()).schedule(system, request(dutch_snapshot(), DiagnosticsRequest::None));
    ASSERT_FALSE(scheduled.ok());
    EXPECT_EQ(scheduled.error(), error);
}

TEST(SchedulingEngine, AnInternalDefectOfTheSystemIsItsSystemDefect) {
    // The round had decided something before the defect: nothing of it is given back.
    FakeSystem system{[](RoundNumber round, Execution& execution) -> ::quorvane_core::Result<FakePairing, Interrupt> {
        (void)decide(Result::candidates({{1, 2}}))(round, execution);
        // The engine turns the exception into an error value; it does not reach the caller of
        // schedule.
        throw Defect("a broken invariant");
    }};
    auto scheduled =
        SchedulingEngine(build_version()).schedule(system, request(dutch_snapshot(), DiagnosticsRequest::WithTrace));
    ASSERT_FALSE(scheduled.ok());
    EXPECT_EQ(scheduled.error().code(), "SCH_INTERNAL_DEFECT");
    // The same prefix as for a wrapped error, but a Defect brings only its text. The code is
    // therefore the engine's own and the arguments are empty.
    EXPECT_EQ(scheduled.error().message(), "defect of the pairing system: a broken invariant");
    EXPECT_TRUE(scheduled.error().arguments().empty());
}

TEST(SchedulingError, OwnCrossChecksPrintTheirCode) {
    // The engine's own contradictions put the code at the start of the message, so the printed
    // text alone identifies them.
    const std::pair<SchedulingError, const char*> cases[] = {
        {scheduling_error::UnrecordedStop{},
         "SCH_UNRECORDED_STOP: a round reported a stop that no decision of its execution made"},
        {scheduling_error::EmptyInvalidInput{}, "SCH_EMPTY_INVALID_INPUT: a round reported invalid input without naming a problem"},
        {scheduling_error::RelaxationMismatch{},
         "SCH_RELAXATION_MISMATCH: a round's relaxation outcome contradicts the policy or how the round ended"},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(error.message(), message);
        EXPECT_TRUE(error.arguments().empty());
    }
    // Wrapped errors keep their message without a code.
    SchedulingError wrapped = scheduling_error::DiagnosticsFailed{diagnostics::error::RulesetMismatch{}};
    // The code is that of the diagnostics error inside, not one of the SCH codes of scheduling.
    EXPECT_EQ(wrapped.code(), "TRC_RULESET_MISMATCH");
    EXPECT_EQ(wrapped.message(), "the snapshot's ruleset is not the version stamp's");
}

TEST(InputError, KeepsADomainErrorsCodeMessageAndArguments) {
    // A domain error becomes a problem that an InvalidInput status can list, with its code and
    // message taken over unchanged.
    InputError problem = InputError::from(domain::error::RoundNumberOverflow{});
    EXPECT_EQ(problem.code(), "DOM_ROUND_NUMBER_OVERFLOW");
    EXPECT_EQ(problem.message(), "round number out of range");
    EXPECT_TRUE(problem.arguments().empty());
}

}  // namespace
}  // namespace quorvane_core::procedures::scheduling
