/*
 * Checks the summary that Auditability::of() draws from a diagnostic record. The first group
 * assembles records by hand: event() wraps payloads into trace events and record() puts them into
 * an otherwise valid record, so that each test controls exactly what the summary sees. The second
 * group lets the engine pair a round and passes its diagnostics through of_round(), which shows
 * that real traces are read in the same way. Score groups and candidates come from the trace, so
 * tests that look at them need a record with one.
 */
#include "quorvane_application/queries/auditability.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/diagnostics/run_support.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"

namespace quorvane_application::queries::auditability {
namespace {

namespace data = diagnostics::data;
using data::PayloadData;
using diagnostics::record::DiagnosticRecord;
using diagnostics::record::RecordParts;
using testing_support::RoundOne;
using testing_support::six_players;

// Fills only the decision of the context. A rejection is filed under that decision, and one
// without it ends up under "unknown".
data::EventData event(PayloadData payload, std::optional<std::string> decision = std::nullopt) {
    data::ContextData context{{}, std::move(decision), {}, {}, {}, data::ContextData::NoSubject{}};
    return {std::move(payload), std::move(context)};
}

// The decision stands in the payload itself here, so the tests wrap this one in event() without
// naming a decision in the context.
PayloadData made(std::string decision, std::optional<std::uint64_t> selected) {
    return PayloadData::DecisionMade{2, std::move(decision), {data::Status::RulesetDetermined, {}, {}}, selected};
}

PayloadData rejected(std::uint64_t candidate, std::string criterion) {
    return PayloadData::CandidateRejected{candidate, std::move(criterion), {data::MeasureData::Boolean{true}}};
}

// The value is the same 5 for every parameter, since the tests compare parameter names and
// sources, not values.
data::InputData input(std::string parameter, data::ScopeData scope, data::ValueSource source) {
    return {std::move(parameter), {data::ValueData::Integer{5}}, std::move(scope), source};
}

// Passing nullopt for the events gives a record without a trace, which differs from a trace with
// an empty list. The defaults describe a run settled by the ruleset alone, so a test passes only
// what it wants to deviate.
DiagnosticRecord record(std::optional<std::vector<data::EventData>> events,
                        data::DeterminacyData determinacy = {data::Status::RulesetDetermined, {}, {}},
                        std::vector<data::AmbiguityData> ambiguities = {}) {
    // Starts from the parts of a real tournament, so that from_parts() accepts the record and only
    // the replaced parts are artificial.
    RecordParts parts = testing_support::parts_of(six_players(RoundOne::Played));
    if (events) parts.trace = data::TraceData{std::nullopt, std::move(*events), data::TraceLevel::Full};
    parts.determinacy = std::move(determinacy);
    parts.ambiguities = std::move(ambiguities);
    return DiagnosticRecord::from_parts(std::move(parts)).value();
}

constexpr std::string_view kBracket = "dutch.bracket.candidate_selection";
constexpr std::string_view kColours = "dutch.colour.allocation";

TEST(Auditability, WithoutTraceKeepsRulesetParametersAndFlags) {
    const data::DeterminacyData configured{
        data::Status::ConfigurationDetermined,
        {input("swiss.initial_colour", {data::ScopeData::Tournament{}}, data::ValueSource::RandomlyDetermined),
         input("swiss.number_of_rounds", {data::ScopeData::Tournament{}}, data::ValueSource::TournamentDefined),
         // A parameter read at a second scope key is listed again.
         input("swiss.number_of_rounds", {data::ScopeData::Round{2}}, data::ValueSource::TournamentDefined)},
        {}};
    const Auditability audit = Auditability::of(record(std::nullopt, configured));
    EXPECT_EQ(audit.ruleset, "fide:dutch:2026-02-01");
    EXPECT_EQ(audit.determining_parameters,
              (std::vector<std::string>{"swiss.initial_colour", "swiss.number_of_rounds", "swiss.number_of_rounds"}));
    // Of the three inputs only the initial colour has the random source, so it stands in both
    // lists, while the number of rounds stands only in the first.
    EXPECT_EQ(audit.randomly_determined, std::vector<std::string>{"swiss.initial_colour"});
    EXPECT_TRUE(audit.score_groups.empty());
    EXPECT_TRUE(audit.candidates.empty());
    // Being settled by configuration still counts as unique; the status Underdetermined in a later
    // test does not.
    EXPECT_TRUE(audit.normatively_unique);
    EXPECT_FALSE(audit.implementation_rule_used);
}

TEST(Auditability, FilesTheTracesCandidatesUnderTheirDecisions) {
    const Auditability audit = Auditability::of(record(std::vector<data::EventData>{
        event(PayloadData::ScoreGroupFormed{testing_support::points(1), {1, 6}}),
        event(rejected(4, "c6"), std::string(kBracket)),
        // A rejection whose context names no decision.
        event(rejected(2, "c1")),
        event(made(std::string(kBracket), 3)),
        event(PayloadData::ScoreGroupFormed{testing_support::points(0), {4, 3, 5}}),
        // Only rejections: listed without a selection.
        event(rejected(1, "c12"), std::string(kColours)),
        // The last decision-made event of a decision holds.
        event(made(std::string(kBracket), 7)),
        event(PayloadData::ColoursAllocated{1, 6}),
    }));
    // Members keep the order of their event, so {4, 3, 5} is not sorted.
    EXPECT_EQ(audit.score_groups, (std::vector<ScoreGroupFact>{{{1, 6}}, {{4, 3, 5}}}));
    // Decisions are listed in the order in which the trace first mentions them. The bracket entry
    // is opened by its rejection, selects 3 and is then overwritten with 7, keeping the rejection
    // of candidate 4. The allocated colours add nothing.
    const std::vector<CandidateFacts> expected = {
        {std::string(kBracket), 7, {{"c6", 4}}},
        {"unknown", std::nullopt, {{"c1", 2}}},
        {std::string(kColours), std::nullopt, {{"c12", 1}}},
    };
    EXPECT_EQ(audit.candidates, expected);
    EXPECT_FALSE(audit.implementation_rule_used);
}

TEST(Auditability, TieBreakMakesTheRunNotUniqueAndUsesTheImplementationRule) {
    const data::SelectionData selection{std::string(kBracket),
                                        "quorvane.tiebreak.canonical-sha256",
                                        {data::Digest({}), data::Digest({1})},
                                        data::Digest({}),
                                        1};
    data::AmbiguityData report{std::string(kBracket), {}, {}, {}, {}, std::nullopt, selection};
    // The record has no trace, so both flags must come from the determinacy and the ambiguity
    // report.
    const Auditability audit =
        Auditability::of(record(std::nullopt, {data::Status::Underdetermined, {}, {selection}}, {report}));
    EXPECT_FALSE(audit.normatively_unique);
    EXPECT_TRUE(audit.implementation_rule_used);
}

TEST(Auditability, ImplementationSelectionEventInTheTraceUsesTheImplementationRule) {
    const data::SelectionData selection{
        std::string(kColours), "quorvane.tiebreak.canonical-sha256", {data::Digest({})}, data::Digest({}), 1};
    // The counterpart of the test above: determinacy stays at its default and only the trace
    // mentions the selection, so the rule counts as used while the run remains unique.
    const Auditability audit = Auditability::of(
        record(std::vector<data::EventData>{event(PayloadData::ImplementationSelected{selection, 0})}));
    EXPECT_TRUE(audit.normatively_unique);
    EXPECT_TRUE(audit.implementation_rule_used);
}

// ---------------------------------------------------------------------------------------------
// Rounds paired by the engine.

Auditability of_round(const tournament::Tournament& tournament,
                      const quorvane_core::diagnostics::execution::ExecutionDiagnostics& diagnostics) {
    auto made = DiagnosticRecord::of_execution(tournament, diagnostics, 1);
    // Turns a refused record into an exception, so the test fails with the error's own message.
    if (!made.ok()) throw std::runtime_error(made.error().message());
    return Auditability::of(made.value());
}

// Imports with the traced policy, because the score groups and candidates compared below exist
// only if the engine records a trace.
tournament::Tournament imported(const tournament::Snapshot& snapshot) {
    return testing_support::must(
        tournament::Tournament::import(snapshot, {}, testing_support::traced_policy()));
}

TEST(AuditabilityOfARound, FirstRoundNamesTheInitialColourDrawnAtRandom) {
    // Round 1 has one score group, and only the initial colour (C.04.3 Art. 5.1, 5.2.5) lets the
    // configuration decide anything.
    const tournament::Tournament tournament = imported(six_players(RoundOne::NotPaired, std::nullopt, true));
    const Auditability audit = of_round(tournament, testing_support::run(tournament.snapshot()));
    EXPECT_EQ(audit.determining_parameters, std::vector<std::string>{"swiss.initial_colour"});
    EXPECT_EQ(audit.randomly_determined, std::vector<std::string>{"swiss.initial_colour"});
    EXPECT_EQ(audit.score_groups, (std::vector<ScoreGroupFact>{{{1, 2, 3, 4, 5, 6}}}));
    std::vector<std::string> decisions;
    for (const CandidateFacts& facts : audit.candidates) decisions.push_back(facts.decision);
    // The trace names the decisions in this order, which the next test relies on when it takes the
    // bracket at index 1.
    EXPECT_EQ(decisions,
              (std::vector<std::string>{"dutch.round.feasibility", std::string(kBracket), std::string(kColours)}));
    EXPECT_TRUE(audit.normatively_unique);
    EXPECT_FALSE(audit.implementation_rule_used);
}

TEST(AuditabilityOfARound, ListsTheRejectionsOfTheEnginesTrace) {
    // Every first-round game was drawn, so all six meet again in one bracket, where the
    // natural pairing 1-4, 2-5, 3-6 repeats every game (C.04.3 Art. 2.1.1, criterion C1).
    const tournament::Tournament tournament = imported(six_players(RoundOne::AllDrawn));
    // Kept in a variable because its trace is read a second time below, as the reference for the
    // summary.
    auto diagnostics = testing_support::run(tournament.snapshot());
    const Auditability audit = of_round(tournament, diagnostics);
    EXPECT_EQ(audit.score_groups, (std::vector<ScoreGroupFact>{{{1, 2, 3, 4, 5, 6}}}));
    EXPECT_TRUE(audit.determining_parameters.empty());

    std::vector<RejectedCandidate> traced;
    for (const auto& event : diagnostics.trace->events) {
        // These are the engine's own payload types, not the record's data types used above. The
        // pointer is null for every other kind of event, which is skipped.
        const auto* rejected =
            std::get_if<quorvane_core::diagnostics::trace::payload::CandidateRejected>(&event.payload.which());
        if (rejected) traced.push_back({std::string(rejected->criterion.text()), rejected->candidate});
    }
    ASSERT_EQ(audit.candidates.size(), 3u);
    const CandidateFacts& bracket = audit.candidates[1];
    EXPECT_EQ(bracket.decision, kBracket);
    ASSERT_FALSE(bracket.rejected.empty());
    EXPECT_EQ(bracket.rejected.front(), (RejectedCandidate{"c1", 0}));
    // The reference list takes the rejections of the whole trace, so equality also shows that all
    // of them belong to the bracket decision.
    EXPECT_EQ(bracket.rejected, traced);
}

TEST(CandidatesFor, FindsTheFirstEntryOfTheDecisionOrAppendsOne) {
    std::vector<CandidateFacts> facts = {{"a", 1, {}}, {"b", std::nullopt, {}}};
    // Compares addresses, not values: the caller gets the entry inside the vector and can change
    // it in place.
    EXPECT_EQ(&candidates_for(facts, "b"), &facts[1]);
    // Appending may move the vector's storage, so a reference taken before this call must not be
    // used after it.
    CandidateFacts& added = candidates_for(facts, "c");
    EXPECT_EQ(facts.size(), 3u);
    EXPECT_EQ(added, (CandidateFacts{"c", std::nullopt, {}}));
}

}  // namespace
}  // namespace quorvane_application::queries::auditability
