#pragma once

// The report of a decision the rules and the configuration left open: which decision, where in
// the round, why (the missing values, or none), the candidates left (each by its canonical digest
// and a short summary), the summary items that tell them apart, the reads the decision made and,
// once the tie-break has chosen, the implementation selection. The tournament service explains a
// round's pairing from these reports.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/error.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/outcome.hpp"
#include "quorvane_core/rules/config/access.hpp"

namespace quorvane_core::diagnostics::ambiguity {

using encoding::canonical::CandidateDigest;
using encoding::canonical::CanonicalEncode;
using determinacy::ImplementationSelection;
using domain::ids::ParticipantId;
using error::DiagnosticsError;
using procedures::decision::DecisionId;
using procedures::outcome::Decision;
using procedures::outcome::MissingDeterminant;
using rules::config::access::ReadLog;
using trace::context::TraceContext;

inline constexpr std::string_view kWhite = "WHITE";
inline constexpr std::string_view kBlack = "BLACK";
inline constexpr std::string_view kDownfloater = "DOWNFLOATER";
inline constexpr std::string_view kPlayers = "PLAYERS";
inline constexpr std::string_view kDepartures = "DEPARTURES";

/// One fact about a candidate. Items order by variant, then: encounters by their participant
/// sets (element by element, a prefix first), roles by participant then role text, byes by
/// participant, values by name then value.
class SummaryItem {
public:
    /// These participants meet in a game.
    struct Encounter {
        std::set<ParticipantId> participants;
        auto operator<=>(const Encounter&) const = default;
    };
    /// The participant has the role "WHITE", "BLACK" or "DOWNFLOATER".
    struct Role {
        ParticipantId participant;
        std::string_view role;
        std::strong_ordering operator<=>(const Role& other) const {
            if (auto order = participant <=> other.participant; order != 0) return order;
            return role.compare(other.role) <=> 0;
        }
        bool operator==(const Role&) const = default;
    };
    /// The participant receives the pairing-allocated bye.
    struct Bye {
        ParticipantId participant;
        auto operator<=>(const Bye&) const = default;
    };
    /// A named count: "PLAYERS" or "DEPARTURES".
    struct Value {
        std::string_view name;
        std::int64_t value;
        std::strong_ordering operator<=>(const Value& other) const {
            if (auto order = name.compare(other.name) <=> 0; order != 0) return order;
            return value <=> other.value;
        }
        bool operator==(const Value&) const = default;
    };
    using Case = std::variant<Encounter, Role, Bye, Value>;

    template <class C>
        requires std::constructible_from<Case, C>
    SummaryItem(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    /// The count of players of a feasible round, capped at the largest signed 64-bit value.
    static SummaryItem players(std::uint64_t count);
    /// The departures a permitted departure allows: the three counts summed, saturating at the
    /// largest unsigned 64-bit value, then capped at the largest signed one.
    static SummaryItem departures(std::uint64_t repeated_games, std::uint64_t ineligible_byes,
                                  std::uint64_t colour_conflicts);

    const Case& which() const { return case_; }
    std::strong_ordering operator<=>(const SummaryItem& other) const { return case_ <=> other.case_; }
    bool operator==(const SummaryItem&) const = default;

private:
    Case case_;
};

using Summary = std::set<SummaryItem>;

/// The summary of a pair's colours: the encounter, White's role and Black's role.
Summary colour_pair(ParticipantId white, ParticipantId black);

/// Every candidate type of a decision summarizes itself.
template <class C>
concept SummarizeCandidate = requires(const C& candidate) {
    { candidate.summarize() } -> std::same_as<Summary>;
};

/// One candidate as a report lists it; the candidate itself is not kept.
struct ReportedCandidate {
    CandidateDigest digest;
    Summary summary;
    bool operator==(const ReportedCandidate&) const = default;
};

/// A summary item that some listed candidate lacks, with the positions of those holding it.
struct DifferingItem {
    SummaryItem item;
    std::vector<std::uint64_t> positions;
    bool operator==(const DifferingItem&) const = default;
};

/// The differing items, in the order of summary items.
using CandidateDifference = std::vector<DifferingItem>;

class AmbiguityReport {
public:
    /// The report of an undetermined decision: TRC_NOT_AN_AMBIGUITY for another outcome,
    /// TRC_CONTEXT_MISMATCH when the context names another decision (one naming none is
    /// accepted), TRC_INDISTINGUISHABLE_CANDIDATES for two candidates with one digest. The
    /// candidates are listed by ascending digest, whatever their order in the outcome.
    template <CanonicalEncode C>
        requires SummarizeCandidate<C>
    static Result<AmbiguityReport, DiagnosticsError> from_decision(TraceContext context, const Decision<C>& decision);

    /// The report with the selection as its fallback; TRC_FALLBACK_MISMATCH unless the selection
    /// is for this decision and lists exactly the report's digests, in order.
    static Result<AmbiguityReport, DiagnosticsError> with_fallback(AmbiguityReport report,
                                                                   ImplementationSelection selection);

    DecisionId decision() const { return decision_; }
    const TraceContext& context() const { return context_; }
    const MissingDeterminant& missing() const { return missing_; }
    const std::vector<ReportedCandidate>& candidates() const { return candidates_; }
    const CandidateDifference& differences() const { return differences_; }
    const ReadLog& reads() const { return reads_; }
    const std::optional<ImplementationSelection>& fallback() const { return fallback_; }

    bool operator==(const AmbiguityReport&) const = default;

private:
    AmbiguityReport(DecisionId decision, TraceContext context, MissingDeterminant missing,
                    std::vector<ReportedCandidate> candidates, CandidateDifference differences, ReadLog reads)
        : decision_(decision),
          context_(std::move(context)),
          missing_(std::move(missing)),
          candidates_(std::move(candidates)),
          differences_(std::move(differences)),
          reads_(std::move(reads)) {}

    static Result<AmbiguityReport, DiagnosticsError> assemble(DecisionId decision, TraceContext context,
                                                              MissingDeterminant missing,
                                                              std::vector<ReportedCandidate> candidates,
                                                              const ReadLog& reads);

    DecisionId decision_;
    TraceContext context_;
    MissingDeterminant missing_;
    std::vector<ReportedCandidate> candidates_;
    CandidateDifference differences_;
    ReadLog reads_;
    std::optional<ImplementationSelection> fallback_;
};

template <CanonicalEncode C>
    requires SummarizeCandidate<C>
Result<AmbiguityReport, DiagnosticsError> AmbiguityReport::from_decision(TraceContext context,
                                                                         const Decision<C>& decision) {
    const auto* undetermined = std::get_if<procedures::outcome::Undetermined<C>>(&decision.outcome.which());
    if (undetermined == nullptr) return fail(error::NotAnAmbiguity{decision.decision});
    if (context.decision && *context.decision != decision.decision)
        return fail(error::ContextMismatch{decision.decision});
    std::vector<ReportedCandidate> candidates;
    candidates.reserve(undetermined->candidates.size());
    for (const C& candidate : undetermined->candidates)
        candidates.push_back({CandidateDigest::of(candidate), candidate.summarize()});
    return assemble(decision.decision, std::move(context), undetermined->missing, std::move(candidates),
                    decision.reads);
}

}  // namespace quorvane_core::diagnostics::ambiguity
