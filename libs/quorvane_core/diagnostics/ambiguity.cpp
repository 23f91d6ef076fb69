/*
 * Builds the summary items and assembles the report of an undecided decision. `assemble` sorts the
 * candidates by digest, refuses equal digests, then works out which summary items tell the
 * candidates apart. `with_fallback` later attaches the selection made among those same candidates,
 * and relies on that digest order to compare the two lists.
 */
#include "quorvane_core/diagnostics/ambiguity.hpp"

#include <limits>

namespace quorvane_core::diagnostics::ambiguity {

namespace {

constexpr std::uint64_t kMaxSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// The comparison is made unsigned, before the cast; a larger count would otherwise turn negative.
std::int64_t capped(std::uint64_t value) { return static_cast<std::int64_t>(std::min(value, kMaxSigned)); }

// Stops at the maximum instead of wrapping: the largest value plus 1 would otherwise come out as 0
// and report no departures.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint64_t>::max() : sum;
}

}  // namespace

SummaryItem SummaryItem::players(std::uint64_t count) { return Value{kPlayers, capped(count)}; }

SummaryItem SummaryItem::departures(std::uint64_t repeated_games, std::uint64_t ineligible_byes,
                                    std::uint64_t colour_conflicts) {
    std::uint64_t sum = saturating_add(saturating_add(repeated_games, ineligible_byes), colour_conflicts);
    return Value{kDepartures, capped(sum)};
}

// Two candidates that pair the same players with colours swapped share the encounter item and
// differ only in the two role items.
Summary colour_pair(ParticipantId white, ParticipantId black) {
    return {SummaryItem::Encounter{{white, black}}, SummaryItem::Role{white, kWhite},
            SummaryItem::Role{black, kBlack}};
}

Result<AmbiguityReport, DiagnosticsError> AmbiguityReport::assemble(DecisionId decision, TraceContext context,
                                                                    MissingDeterminant missing,
                                                                    std::vector<ReportedCandidate> candidates,
                                                                    const ReadLog& reads) {
    // Sorting puts equal digests side by side, so the loop below need only compare neighbours. It
    // must also precede the difference step, whose positions index this sorted list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.digest < b.digest; });
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (candidates[i - 1].digest == candidates[i].digest)
            return fail(error::IndistinguishableCandidates{decision});

    // The union of all summaries; being a set, it yields each item once and in item order.
    Summary all;
    for (const ReportedCandidate& candidate : candidates) all.insert(candidate.summary.begin(), candidate.summary.end());
    CandidateDifference differences;
    for (const SummaryItem& item : all) {
        std::vector<std::uint64_t> positions;
        // Positions come out ascending. Of three candidates, an item held by the first and third
        // gets {0, 2}; one held by all three has three positions and is dropped.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i].summary.contains(item)) positions.push_back(i);
        // An item every candidate holds tells none of them apart.
        if (positions.size() < candidates.size()) differences.push_back({item, std::move(positions)});
    }

    // Fills in the decision for a context that named none; `from_decision` has already refused one
    // naming another.
    context.decision = decision;
    return AmbiguityReport(decision, std::move(context), std::move(missing), std::move(candidates),
                           std::move(differences), reads);
}

Result<AmbiguityReport, DiagnosticsError> AmbiguityReport::with_fallback(AmbiguityReport report,
                                                                         ImplementationSelection selection) {
    // The sizes are compared before `std::equal`, which would otherwise read past the end of a
    // shorter report list. Both lists are in ascending digest order, so comparing position by
    // position compares the sets.
    bool fits = selection.decision() == report.decision_ &&
                selection.candidates().size() == report.candidates_.size() &&
                std::equal(selection.candidates().begin(), selection.candidates().end(), report.candidates_.begin(),
                           [](const CandidateDigest& digest, const ReportedCandidate& candidate) {
                               return digest == candidate.digest;
                           });
    if (!fits) return fail(error::FallbackMismatch{report.decision_});
    report.fallback_ = std::move(selection);
    return report;
}

}  // namespace quorvane_core::diagnostics::ambiguity
