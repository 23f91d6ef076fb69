#pragma once

// What a bracket selection hands the round driver. The driver does not choose a bracket's
// candidate itself: it calls the bracket selector its pairing system holds and confirms the
// result with the decision "dutch.bracket.candidate_selection". Every selector keeps the same
// contract: it judges candidates by the quality criteria C5 to C21 (C.04.3 Art. 2.3 and 2.4),
// compared lexicographically in that order, the smaller measure winning on each, and among
// equally good candidates the earlier one in the rule order wins (Art. 3.8.1). A candidate that
// meets every criterion at its best attainable value is perfect and cites Art. 3.4.1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/evaluation/comparator.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection {

using candidates::candidate::Candidate;
using criteria::context::BracketContext;
using diagnostics::ambiguity::Summary;
using encoding::canonical::CanonicalWriter;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using error::DutchError;
using evaluation::comparator::LexicographicComparator;
using evaluation::criterion::CriterionId;
using evaluation::measure::CriterionMeasure;
using procedures::candidates::NormativeCandidates;
using procedures::decision::DecisionId;
using procedures::decision::RuleReference;
using procedures::procedure::ProcedureResult;
using rules::config::access::ConfigurationAccess;

/// The number of quality criteria, C5 to C21: the length of every candidate's measure list.
inline constexpr std::size_t kQualityCriteria = 17;

/// One of the quality criteria C5 to C21, by the evaluation that measures it (kind 0: the
/// downfloaters, C5 to C9; kind 1: the colours, C10 to C13; kind 2: the floats, C14 to C21) and
/// its index within that kind.
class QualityCriterion {
public:
    /// The criterion at a position of the fixed list ("c5" at 0 ... "c21" at 16); a position
    /// beyond the list is a defect of the caller.
    static QualityCriterion at(std::size_t position);
    /// The criterion whose identifier is exactly `text`; none for any other text.
    static std::optional<QualityCriterion> of_id(std::string_view text);
    /// All seventeen, in the order of the measures.
    static std::span<const QualityCriterion> all();

    std::uint8_t kind() const { return kind_; }
    std::uint8_t index() const { return index_; }
    /// Its place in a candidate's measure list: the index for kind 0, 5 plus it for kind 1, 9
    /// plus it for kind 2.
    std::size_t position() const;
    /// "c5" ... "c21".
    CriterionId id() const;
    /// C.04.3 Art. 2.3.1 for C5, Art. 2.4.1 to 2.4.16 for C6 to C21.
    RuleReference rule() const;

    bool operator==(const QualityCriterion&) const = default;

private:
    constexpr QualityCriterion(std::uint8_t kind, std::uint8_t index) : kind_(kind), index_(index) {}

    std::uint8_t kind_;
    std::uint8_t index_;
};

/// The rule of a quality criterion named by its identifier, for the comparisons of bracket
/// candidates; an identifier outside C5 to C21 is a defect of the comparator's owner.
RuleReference quality_rule(CriterionId criterion);

/// The comparator of the quality criteria: "c5" to "c21" in order, the smaller measure better.
LexicographicComparator quality_comparator();

/// How a selector recognised the candidate it offers.
enum class SelectionKind : std::uint8_t {
    /// It meets every quality criterion at its best attainable value (C.04.3 Art. 3.4.1).
    Perfect = 0,
    /// It is the best of the candidates compared (C.04.3 Art. 3.8.1).
    Best = 1,
};

/// A bracket candidate as a selector offers it: the candidate, its measures of C5 to C21 and
/// where it stands in the bracket's rule-order sequence.
class SelectedCandidate {
public:
    /// `measures` holds one measure per quality criterion, in their order; any other count is a
    /// defect of the selector.
    SelectedCandidate(std::optional<std::uint64_t> position, Candidate candidate,
                      std::vector<CriterionMeasure> measures, SelectionKind kind);

    /// The 0-based place in the bracket's rule-order sequence; absent when it does not fit 64 bits.
    const std::optional<std::uint64_t>& position() const { return position_; }
    const Candidate& candidate() const { return candidate_; }
    /// The seventeen measures, C5 first.
    std::span<const CriterionMeasure> measures() const { return measures_; }
    SelectionKind kind() const { return kind_; }

    /// The measure of the criterion.
    const CriterionMeasure& measure(QualityCriterion criterion) const { return measures_[criterion.position()]; }
    /// C.04.3 Art. 3.4.1 for a perfect candidate, Art. 3.8.1 for the best of those compared.
    RuleReference rule() const;
    /// The number the rule-order walk gave the candidate: its position.
    std::optional<std::uint64_t> walk_number() const { return position_; }

    /// Tag "quorvane.dutch.bracket_candidate", the set of pairs (each smaller identifier first,
    /// 16 bytes), the set of downfloaters (8 bytes each). Only the pairing enters: two selected
    /// candidates of one pairing have one digest whatever their position, measures or kind.
    void encode(CanonicalWriter& writer) const;
    /// An encounter per pair and the role "DOWNFLOATER" per downfloater.
    Summary summarize() const;

    bool operator==(const SelectedCandidate&) const = default;

private:
    std::optional<std::uint64_t> position_;
    Candidate candidate_;
    std::vector<CriterionMeasure> measures_;
    SelectionKind kind_;
};

/// The candidates a selection judged and rejected for breaking an absolute criterion.
struct Rejections {
    std::uint64_t c1 = 0;  // a repeated game (C.04.3 Art. 2.1.1)
    std::uint64_t c3 = 0;  // a colour conflict (C.04.3 Art. 2.1.3)
    std::uint64_t c4 = 0;  // the round cannot be completed after it (C.04.3 Art. 2.2.1)
    bool operator==(const Rejections&) const = default;
};

/// A selector's result. As a normative procedure it is the bracket's decision: its candidates as
/// they were kept, or no candidate citing the criterion that rejected candidates.
struct BracketSelection {
    /// The candidates kept as equally good; none when no candidate is acceptable.
    std::optional<NormativeCandidates<SelectedCandidate>> kept;
    /// The candidates judged, rejected ones included.
    std::uint64_t walked = 0;
    Rejections rejected;

    using Candidate = SelectedCandidate;
    static constexpr DecisionId kDecision = procedures::decision::kBracketCandidateSelection;

    /// The kept candidates in their order. Without any: no candidate, citing C.04.3 Art. 2.2.1
    /// when some candidate failed C4, else Art. 2.1.3 when some failed C3, else Art. 2.1.1.
    /// Reads no configuration.
    template <class S, class T>
    ProcedureResult<SelectedCandidate> run(const S& state, const ConfigurationAccess<T>& access) const;

    /// The rule a selection without acceptable candidate cites; a selection that rejected
    /// nothing is a defect of its selector, since every bracket has a candidate.
    RuleReference rejection_rule() const;
};

template <class S, class T>
ProcedureResult<SelectedCandidate> BracketSelection::run(const S&, const ConfigurationAccess<T>&) const {
    if (!kept) return ProcedureResult<SelectedCandidate>::no_candidate(rejection_rule());
    return ProcedureResult<SelectedCandidate>::candidates(kept->candidates());
}

/// A bracket selector: given the bracket's context, the round's trace sink and the round's trace
/// context, it judges the bracket's candidates and gives its selection. It may emit trace events
/// and changes nothing else; it keeps nothing between calls.
using BracketSelector = Result<BracketSelection, DutchError> (*)(const BracketContext& context, TraceSink& sink,
                                                                 TraceContext round);

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection
