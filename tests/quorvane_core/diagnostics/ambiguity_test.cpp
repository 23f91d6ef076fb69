/*
 * Tests the report made from an undetermined decision: its candidates sorted by digest, the items
 * in which they differ, what was missing and which values were read. from_decision builds a report
 * or refuses the decision, and with_fallback then attaches a selection whose decision and digests
 * must match that report. The last tests cover the summary items from which differences are
 * computed, namely their capped counts and their order. Digests decide the positions, so the tests
 * compute them instead of assuming that candidates keep their input order.
 */
#include "quorvane_core/diagnostics/ambiguity.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/procedures/decision_support.hpp"

namespace quorvane_core::diagnostics::ambiguity {
namespace {

using namespace quorvane_core::testing;
using determinacy::Determinacy;
using procedures::outcome::Determined;
using procedures::outcome::NormativeOutcome;
using procedures::outcome::Undetermined;
using procedures::missing::MissingSet;
using rules::config::parameter::ScopeKey;
using tiebreak_policy::TiebreakPolicy;

constexpr DecisionId kColours = quorvane_core::procedures::decision::kColourAllocation;

// Wraps candidates in an undetermined outcome under the colour decision. The defaults give an
// unknown determinant and no reads, so a test names only what it is about.
Decision<Pair> undetermined(std::vector<Pair> candidates, MissingDeterminant missing = MissingDeterminant::Unknown{},
                            ReadLog reads = {}) {
    return Decision<Pair>{NormativeOutcome<Pair>(Undetermined<Pair>{std::move(missing), std::move(candidates), {}}),
                          kColours, std::move(reads)};
}

/// The reads of a decision that looked up the configured mode and the unset initial colour.
ReadLog two_reads() {
    FakeAccess access(fake_schema(), configured_mode());
    (void)access.get_at(kMode, ScopeKey::tournament()).value();
    (void)access.get_at(kInitialColour, ScopeKey::tournament()).value();
    // Both lookups must come before this line, since it moves the access away to take its log.
    return std::move(access).into_reads();
}

// Gives a braced list a vector type, so the expected differences can be written in place.
std::vector<std::uint64_t> positions(std::initializer_list<std::uint64_t> list) { return list; }

TEST(AmbiguityReport, OppositeColoursDifferOnlyInTheirRoles) {
    auto report = AmbiguityReport::from_decision(TraceContext{}, undetermined({{1, 2}, {2, 1}}));
    ASSERT_TRUE(report.ok()) << report.error().message();
    const auto& candidates = report.value().candidates();
    ASSERT_EQ(candidates.size(), 2u);
    // Listed by ascending digest.
    const bool one_two_first = CandidateDigest::of(Pair{1, 2}) < CandidateDigest::of(Pair{2, 1});
    // There are just two candidates, so the digest comparison gives one position and the other is
    // 1 minus it. If the pair (1, 2) sorts second, one_white is 1 and two_white is 0.
    const std::uint64_t one_white = one_two_first ? 0 : 1;
    const std::uint64_t two_white = 1 - one_white;
    EXPECT_LT(candidates[0].digest, candidates[1].digest);
    EXPECT_EQ(candidates[one_white].summary, colour_pair(pid(1), pid(2)));

    // The shared encounter is no difference; each role is held by one candidate.
    CandidateDifference expected = {
        {SummaryItem::Role{pid(1), kBlack}, positions({two_white})},
        {SummaryItem::Role{pid(1), kWhite}, positions({one_white})},
        {SummaryItem::Role{pid(2), kBlack}, positions({one_white})},
        {SummaryItem::Role{pid(2), kWhite}, positions({two_white})},
    };
    EXPECT_EQ(report.value().differences(), expected);
    EXPECT_EQ(report.value().missing(), MissingDeterminant(MissingDeterminant::Unknown{}));
    EXPECT_FALSE(report.value().fallback());
}

// Builds one report from the list and one from its reverse; sorting by digest must make them
// equal, positions included.
TEST(AmbiguityReport, DoesNotDependOnTheOrderOfTheCandidates) {
    std::vector<Pair> candidates = {{1, 2}, {2, 1}, {1, 3}, {3, 4}};
    auto first = AmbiguityReport::from_decision(TraceContext{}, undetermined(candidates));
    std::reverse(candidates.begin(), candidates.end());
    auto reversed = AmbiguityReport::from_decision(TraceContext{}, undetermined(candidates));
    ASSERT_TRUE(first.ok() && reversed.ok());
    EXPECT_EQ(first.value(), reversed.value());
    // An item held by some but not all lists exactly their positions.
    for (const DifferingItem& item : first.value().differences()) {
        SCOPED_TRACE(item.positions.size());
        // An item held by all four candidates would be no difference, so a listed item has at most
        // three positions.
        EXPECT_LT(item.positions.size(), 4u);
        for (std::uint64_t position : item.positions)
            EXPECT_TRUE(first.value().candidates()[position].summary.contains(item.item));
    }
}

// An undetermined decision without candidates is still reportable: here the initial colour is
// missing, and there is nothing to compare.
TEST(AmbiguityReport, MissingValuesWithoutCandidates) {
    MissingSet missing = {{kInitialColour, ScopeKey::tournament()}};
    ReadLog reads = two_reads();
    auto report =
        AmbiguityReport::from_decision(TraceContext{}, undetermined({}, MissingDeterminant::Parameters{missing}, reads));
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report.value().missing(), MissingDeterminant(MissingDeterminant::Parameters{missing}));
    EXPECT_TRUE(report.value().candidates().empty());
    EXPECT_TRUE(report.value().differences().empty());
    // Every read is copied, the one that found a value included.
    EXPECT_EQ(report.value().reads(), reads);
    EXPECT_EQ(report.value().reads().size(), 2u);
}

TEST(AmbiguityReport, ContextMustNameThisDecisionOrNone) {
    // The round is set as well, so the equality below also shows that the rest of the context is
    // kept.
    TraceContext own;
    own.decision = kColours;
    own.round = domain::round::RoundNumber::first();
    auto accepted = AmbiguityReport::from_decision(own, undetermined({{1, 2}, {2, 1}}));
    ASSERT_TRUE(accepted.ok());
    EXPECT_EQ(accepted.value().context(), own);

    auto unnamed = AmbiguityReport::from_decision(TraceContext{}, undetermined({{1, 2}, {2, 1}}));
    ASSERT_TRUE(unnamed.ok());
    // A context that names no decision is accepted and takes over the id of the decision being
    // reported.
    EXPECT_EQ(unnamed.value().context().decision, kColours);
    EXPECT_EQ(unnamed.value().decision(), kColours);

    TraceContext other;
    other.decision = quorvane_core::procedures::decision::kPabAssignment;
    auto refused = AmbiguityReport::from_decision(other, undetermined({{1, 2}, {2, 1}}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "TRC_CONTEXT_MISMATCH");
    // The error names the decision that was passed in, not the one from the context.
    EXPECT_EQ(refused.error().arguments(),
              std::vector<arguments::Argument>{arguments::Argument::text("decision", kColours)});
}

// A determined value and an outcome without any candidate are both settled, so neither can be
// reported as ambiguous, and both give the same error.
TEST(AmbiguityReport, RefusesOutcomesThatAreNoAmbiguity) {
    const Decision<Pair> settled[] = {
        {NormativeOutcome<Pair>(Determined<Pair>{Determinacy::ruleset_determined(), {1, 2}}), kColours, {}},
        {NormativeOutcome<Pair>(NormativeOutcome<Pair>::NoCandidate{{"C.04.3", "1.9.3"}}), kColours, {}},
    };
    for (const auto& decision : settled) {
        auto report = AmbiguityReport::from_decision(TraceContext{}, decision);
        ASSERT_FALSE(report.ok());
        EXPECT_EQ(report.error().code(), "TRC_NOT_AN_AMBIGUITY");
        EXPECT_EQ(report.error().message(), "decision dutch.colour.allocation is not undetermined");
    }
}

/// A candidate whose label stays out of its encoding, so two unequal candidates share a digest.
struct Labelled {
    std::uint64_t label;
    std::uint64_t white;
    void encode(encoding::canonical::CanonicalWriter& writer) const { writer.tag("test.labelled").u64(white); }
    Summary summarize() const { return {SummaryItem::Bye{pid(label)}}; }
    bool operator==(const Labelled&) const = default;
};

// Labels 1 and 3 both encode white as 5, so their digests are equal although the candidates are
// not. Sorting by digest could not tell them apart, so the report is refused. They are not
// neighbours in the input, as label 2 stands between them.
TEST(AmbiguityReport, RefusesCandidatesWithOneDigest) {
    Decision<Labelled> decision{
        NormativeOutcome<Labelled>(Undetermined<Labelled>{MissingDeterminant::Unknown{}, {{1, 5}, {2, 6}, {3, 5}}, {}}),
        quorvane_core::procedures::decision::kPabAssignment, {}};
    auto report = AmbiguityReport::from_decision(TraceContext{}, decision);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().code(), "TRC_INDISTINGUISHABLE_CANDIDATES");
    EXPECT_EQ(report.error().message(), "decision dutch.pab.assignment has distinct candidates with equal digests");
}

TEST(AmbiguityReport, FallbackMustListTheReportsDigestsInOrder) {
    std::vector<Pair> candidates = {{1, 2}, {2, 1}, {3, 4}};
    // The value is taken at once, so a refused report throws here rather than in the checks below.
    auto report = AmbiguityReport::from_decision(TraceContext{}, undetermined(candidates)).value();
    std::vector<CandidateDigest> digests;
    for (const auto& candidate : report.candidates()) digests.push_back(candidate.digest);

    // The report lists its digests in ascending order, so the first one is also the smallest,
    // which is the one chosen here.
    auto fitting = determinacy::ImplementationSelection::make(kColours, TiebreakPolicy::canonical_sha256_v1(), digests,
                                                              digests[0])
                       .value();
    auto attached = AmbiguityReport::with_fallback(report, fitting);
    ASSERT_TRUE(attached.ok());
    EXPECT_EQ(attached.value().fallback(), fitting);

    // A selection keeps its digests sorted, so "another order" and "another count" are built by
    // reporting other candidates.
    struct Misfit {
        const char* name;
        DecisionId decision;
        std::vector<Pair> candidates;
    };
    // Each row breaks one thing. The first keeps the digests but names another decision; the next
    // two change the count to 2 and 4 against the report's 3; the last keeps three digests but has
    // (5, 6) in place of (3, 4).
    const Misfit misfits[] = {
        {"OtherDecision", quorvane_core::procedures::decision::kPabAssignment, candidates},
        {"OneDigestLess", kColours, {{1, 2}, {2, 1}}},
        {"OneDigestMore", kColours, {{1, 2}, {2, 1}, {3, 4}, {4, 3}}},
        {"OtherDigests", kColours, {{1, 2}, {2, 1}, {5, 6}}},
    };
    for (const Misfit& m : misfits) {
        SCOPED_TRACE(m.name);
        std::vector<CandidateDigest> listed;
        for (const Pair& pair : m.candidates) listed.push_back(CandidateDigest::of(pair));
        // Picks the smallest digest, as the fitting selection does, so that the selection itself
        // can be made and only the comparison with the report fails.
        auto chosen = *std::min_element(listed.begin(), listed.end());
        auto selection = determinacy::ImplementationSelection::make(m.decision, TiebreakPolicy::canonical_sha256_v1(),
                                                                    listed, chosen)
                             .value();
        auto refused = AmbiguityReport::with_fallback(report, selection);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), "TRC_FALLBACK_MISMATCH");
        // The message names the report's own decision, even in the row where the selection names
        // another.
        EXPECT_EQ(refused.error().message(),
                  "the implementation selection does not match the candidates of decision dutch.colour.allocation");
    }
}

// Counts arrive unsigned but are stored signed, so anything above the signed maximum is held at
// that maximum.
TEST(SummaryItem, CountsAreCappedAtTheLargestSignedValue) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::uint64_t kUMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        SummaryItem item;
        std::int64_t expected;
    };
    // The second row adds 1 to the signed maximum, which still fits an unsigned sum but not the
    // stored type. In the third, plain unsigned addition of two maxima and 5 would wrap around to
    // 3, so the cap has to take effect before the sum overflows.
    const Case cases[] = {
        {"SmallSum", SummaryItem::departures(1, 2, 3), 6},
        {"SumJustBeyondSigned", SummaryItem::departures(std::uint64_t(kMax), 1, 0), kMax},
        {"SumBeyondUnsigned", SummaryItem::departures(kUMax, kUMax, 5), kMax},
        {"PlayersBeyondSigned", SummaryItem::players(kUMax), kMax},
        {"Players", SummaryItem::players(12), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::get<SummaryItem::Value>(c.item.which()).value, c.expected);
    }
    // Zero counts still produce a named item, and the name tells departures and players apart.
    EXPECT_EQ(std::get<SummaryItem::Value>(SummaryItem::departures(0, 0, 0).which()).name, "DEPARTURES");
    EXPECT_EQ(std::get<SummaryItem::Value>(SummaryItem::players(0).which()).name, "PLAYERS");
}

TEST(SummaryItem, OrdersByVariantThenContent) {
    using I = SummaryItem;
    // Ascending: encounters by their sets element by element (a prefix first), roles by
    // participant then role text, byes by participant, values by name then value.
    const std::vector<SummaryItem> ascending = {
        I::Encounter{{pid(1), pid(2)}},   I::Encounter{{pid(1), pid(2), pid(3)}},
        I::Encounter{{pid(1), pid(3)}},   I::Role{pid(1), kWhite},
        I::Role{pid(2), kBlack},          I::Role{pid(2), kDownfloater},
        I::Bye{pid(1)},                   I::Bye{pid(9)},
        I::Value{kDepartures, 7},         I::Value{kPlayers, -1},
        I::Value{kPlayers, 3},
    };
    // Comparing neighbours is enough for a transitive order. PLAYERS with -1 comes after
    // DEPARTURES with 7, because the name is compared before the value.
    for (std::size_t i = 1; i < ascending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(ascending[i - 1], ascending[i]);
    }
}

}  // namespace
}  // namespace quorvane_core::diagnostics::ambiguity
