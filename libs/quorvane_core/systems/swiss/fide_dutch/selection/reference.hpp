#pragma once

// The rule-by-rule choice of a bracket's candidate (C.04.3 Art. 3): the bracket's candidates are
// generated in the order the rules give them (Art. 3.6 and 3.7), each is judged against the
// absolute criteria C1, C3 and C4 and then measured by the quality criteria C5 to C21, and the
// best acceptable one is kept, the earlier one on equal measures (Art. 3.8.1). The walk stops at
// the first candidate that meets every quality criterion at its best attainable value
// (Art. 3.4.1): no later candidate can be better, and ties go to the earlier one.
//
// The judge is usable on its own: a faster search checks the candidate it finds with the same
// judge, so that no candidate the rules would refuse is ever accepted.

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/downfloaters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/homogeneous.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::reference {

using candidates::candidate::Candidate;
using criteria::context::BracketContext;
using criteria::downfloaters::DownfloaterBounds;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using domain::ids::ParticipantId;
using error::DutchError;
using evaluation::measure::CriterionMeasure;

/// Sends one trace event: only when the sink keeps the payload's kind is the context copied,
/// the rule set on the copy and the event built. Shared with the faster selection's events.
using sequence::homogeneous::emit;

/// The absolute criteria a bracket candidate can break, in this order.
enum class RejectedBy : std::uint8_t {
    /// Two of its players met before (C.04.3 Art. 2.1.1).
    C1 = 0,
    /// Two of its players prefer the same colour absolutely (Art. 2.1.3).
    C3 = 1,
    /// The rest of the round cannot be paired after it (Art. 2.2.1).
    C4 = 2,
};

/// The judgement of one candidate.
class Verdict {
public:
    struct Rejected {
        RejectedBy criterion;
        /// C1 and C3: the offending pair, the higher-ranked player first. C4: the candidate's
        /// downfloaters in its order.
        std::vector<ParticipantId> participants;
        bool operator==(const Rejected&) const = default;
    };
    struct Acceptable {
        /// Every quality criterion is at its best attainable value in the bracket.
        bool perfect;
        /// C5 to C21, in the order of the quality criteria.
        std::vector<CriterionMeasure> measures;
        bool operator==(const Acceptable&) const = default;
    };
    using Case = std::variant<Rejected, Acceptable>;

    template <class C>
        requires std::constructible_from<Case, C>
    Verdict(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    Case&& into_case() && { return std::move(case_); }

    bool operator==(const Verdict&) const = default;

private:
    Case case_;
};

/// Judges the candidates of one bracket against what the bracket allows at best. Holds a
/// reference to the bracket context, which must outlive it; judging changes nothing.
class Judge {
public:
    /// The judge of the context's bracket: DUT_PLAYER_NOT_TO_BE_PAIRED for the first player of
    /// the bracket (MDPs first) who is not a player of the round; the errors of the float
    /// criteria's ideal values are returned unchanged.
    static Result<Judge, DutchError> make(const BracketContext& context);
    // A temporary would be gone before the judge is used.
    static void make(const BracketContext&&) = delete;

    /// The verdict on a candidate of this bracket, the checks in this order: the absolute
    /// criteria of its pairs (a breach the relaxation profile permits is passed over), the
    /// completion of the round after it (C4), then its measures of C5 to C21. The errors of the
    /// compatibility, the candidate context and the evaluations are returned unchanged.
    Result<Verdict, DutchError> judge(const Candidate& candidate) const;

    const DownfloaterBounds& bounds() const { return bounds_; }
    /// The best attainable values of C14 to C21 in the bracket, in that order.
    const std::vector<CriterionMeasure>& ideal() const { return ideal_; }

private:
    Judge(const BracketContext& context, DownfloaterBounds bounds, std::vector<CriterionMeasure> ideal)
        : context_(&context), bounds_(std::move(bounds)), ideal_(std::move(ideal)) {}

    const BracketContext* context_;
    DownfloaterBounds bounds_;
    std::vector<CriterionMeasure> ideal_;
};

/// The bracket selector of the rules' own definition: walks the bracket's candidates in rule
/// order, judging each, until the first perfect one or the end of the sequence, and keeps the
/// first of the best acceptable candidates. DUT_PARAMETERS_OF_ANOTHER_BRACKET, before anything
/// else, when the context's parameters do not fit its bracket; the judge's errors end the walk
/// and are returned. No acceptable candidate is no error: the selection keeps none and counts
/// the rejections. At the full trace level every candidate, rejection, measure and comparison
/// is recorded under the decision "dutch.bracket.candidate_selection".
Result<BracketSelection, DutchError> select_reference(const BracketContext& context, TraceSink& sink,
                                                      TraceContext round);

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::reference
