#pragma once

// What the arbiter is shown when asking why a round is paired the way it is: the ruleset that
// made the pairing, the configuration parameters that decided it and which of them were drawn at
// random, the score groups (C.04.3 Art. 1.3.1), for each decision the candidate it selected and
// the candidates rejected with the criterion that rejected them, whether the rules and the
// configuration alone determined the pairing, and whether the implementation's tie-break had to
// choose. A pure reading of a diagnostic record; the tournament is never consulted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/diagnostics/record.hpp"

namespace quorvane_application::queries::auditability {

/// The members of one score group, in the engine's order.
struct ScoreGroupFact {
    std::vector<std::uint64_t> members;
    bool operator==(const ScoreGroupFact&) const = default;
};

/// A candidate rejected on a criterion; no candidate number when the rejection concerned the
/// round as a whole rather than a numbered candidate.
struct RejectedCandidate {
    std::string criterion;
    std::optional<std::uint64_t> candidate;
    bool operator==(const RejectedCandidate&) const = default;
};

/// The candidates of one decision: the one selected, when the trace names it, and those
/// rejected, in event order.
struct CandidateFacts {
    std::string decision;
    std::optional<std::uint64_t> selected;
    std::vector<RejectedCandidate> rejected;
    bool operator==(const CandidateFacts&) const = default;
};

/// The entry of the decision (texts compared byte for byte, the first match), appended without
/// selection or rejections when the list has none.
CandidateFacts& candidates_for(std::vector<CandidateFacts>& facts, std::string_view decision);

struct Auditability {
    std::string ruleset;
    /// The parameter of every determining input, in the inputs' order: a parameter read at two
    /// scope keys is listed twice.
    std::vector<std::string> determining_parameters;
    /// Those of the determining inputs whose value was drawn at random.
    std::vector<std::string> randomly_determined;
    /// One per score-group event of the trace, in event order.
    std::vector<ScoreGroupFact> score_groups;
    /// In the order the decisions first appear in the trace.
    std::vector<CandidateFacts> candidates;
    /// The run was not underdetermined.
    bool normatively_unique;
    /// The run has an implementation selection, or its trace shows the tie-break choosing.
    bool implementation_rule_used;

    /// The summary of the record; without a trace the score groups and candidates stay empty.
    static Auditability of(const diagnostics::record::DiagnosticRecord& record);

    bool operator==(const Auditability&) const = default;
};

}  // namespace quorvane_application::queries::auditability
