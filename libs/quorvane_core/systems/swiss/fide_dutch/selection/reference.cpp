/*
 * Walks the candidates of one bracket in sequence order, turns each into a verdict and keeps the
 * preferred acceptable one while counting the rejections by cause. Judge::make works out once what
 * the bracket can reach at best; judge then tests a candidate against that, stopping at the first
 * ground for rejection before it measures anything. The unnamed helpers translate a rejection into
 * its counter, its cited rule and its trace event. The events of one candidate carry the same
 * position, the candidate's ordinal, which ties them together in the trace.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::reference {

namespace {

using criteria::absolute::AbsoluteCriterion;
using diagnostics::trace::payload::CandidateRejected;
using diagnostics::trace::payload::CriterionMeasured;
using diagnostics::trace::payload::kind_of;
using evaluation::criterion::CriterionId;
using procedures::decision::RuleReference;

/// The identifier and article a rejection cites.
CriterionId rejection_id(RejectedBy criterion) {
    switch (criterion) {
        case RejectedBy::C1: return CriterionId("c1");
        case RejectedBy::C3: return CriterionId("c3");
        case RejectedBy::C4: return CriterionId("c4");
    }
    // The switch has no default, so control gets here only with a value outside the enumeration. A
    // new enumerator needs its own case here, in rejection_rule and in count_of.
    unreachable("a candidate is rejected by C1, C3 or C4");
}

// C1 and C3 take their article from the shared admission rules; C4 is cited directly because
// AbsoluteCriterion covers only C1, C2 and C3.
RuleReference rejection_rule(RejectedBy criterion) {
    switch (criterion) {
        case RejectedBy::C1: return common::admission::rule(AbsoluteCriterion::C1);
        case RejectedBy::C3: return common::admission::rule(AbsoluteCriterion::C3);
        case RejectedBy::C4: return {"C.04.3", "2.2.1"};
    }
    unreachable("a candidate is rejected by C1, C3 or C4");
}

/// Whether the round's relaxation profile lets a pair break the criterion.
bool permitted(const BracketContext& context, AbsoluteCriterion criterion) {
    const auto& profile = context.compatibility().profile();
    // Without a profile nothing is relaxed, so every absolute criterion stays binding.
    if (!profile) return false;
    switch (criterion) {
        case AbsoluteCriterion::C1: return profile->repeated_game.permitted;
        case AbsoluteCriterion::C2: return profile->ineligible_bye.permitted;
        case AbsoluteCriterion::C3: return profile->colour_conflict.permitted;
    }
    unreachable("an absolute criterion is C1, C2 or C3");
}

// Returns a reference into the caller's tally, so that incrementing the result updates the
// selection itself.
std::uint64_t& count_of(Rejections& rejections, RejectedBy criterion) {
    switch (criterion) {
        case RejectedBy::C1: return rejections.c1;
        case RejectedBy::C3: return rejections.c3;
        case RejectedBy::C4: return rejections.c4;
    }
    unreachable("a candidate is rejected by C1, C3 or C4");
}

/// Records a rejected candidate (kind 3), naming the players concerned, when the sink keeps it.
void trace_rejection(TraceSink& sink, const TraceContext& walk, std::uint64_t position,
                     const Verdict::Rejected& rejected) {
    if (!sink.accepts(kind_of<CandidateRejected>())) return;
    // The participants go on a copy: set on the walk's own context, they would stick to the events
    // of later candidates.
    TraceContext about = TraceContext(walk).about(rejected.participants);
    emit(sink, about, rejection_rule(rejected.criterion),
         CandidateRejected{position, rejection_id(rejected.criterion), CriterionMeasure::boolean(true)});
}

/// Records each of an acceptable candidate's measures (kind 5), when the sink keeps them.
void trace_measures(TraceSink& sink, const TraceContext& walk, std::uint64_t position,
                    const std::vector<CriterionMeasure>& measures) {
    if (!sink.accepts(kind_of<CriterionMeasured>())) return;
    // The measures are looked up by the criterion's position, so the vector must hold one entry
    // per quality criterion in that same order; judge builds it so.
    for (const QualityCriterion criterion : QualityCriterion::all())
        emit(sink, walk, criterion.rule(), CriterionMeasured{position, criterion.id(), measures[criterion.position()]});
}

}  // namespace

Result<Judge, DutchError> Judge::make(const BracketContext& context) {
    const auto& bracket = context.bracket();
    const auto& facts = context.compatibility().facts();
    for (const auto* players : {&bracket.moved_down, &bracket.residents})
        for (const ParticipantId player : *players)
            if (facts.player(player) == nullptr) return fail(error::PlayerNotToBePaired{player});

    // These ideals depend on the bracket and the players' facts, not on a candidate, so they are
    // computed once here and reused for each verdict.
    const criteria::floats::FloatCriteria floats{bracket, facts};
    std::vector<CriterionMeasure> ideal;
    ideal.reserve(criteria::floats::kFloatCriteria);
    for (std::size_t index = 0; index < criteria::floats::kFloatCriteria; ++index)
        ideal.push_back(TRY(floats.ideal(index)));
    return Judge(context, DownfloaterBounds::of(context), std::move(ideal));
}

Result<Verdict, DutchError> Judge::judge(const Candidate& candidate) const {
    const BracketContext& context = *context_;
    const auto& facts = context.compatibility().facts();

    // The absolute criteria first, in the compatibility's order of its findings: C1 before C3.
    const auto violations = TRY(context.compatibility().evaluate(candidate.pairs, std::nullopt));
    // The first violation that is not permitted decides the verdict. If a candidate breaks both C1
    // and C3, it is rejected for C1; if the profile permits C1, the loop passes on and rejects it
    // for C3.
    for (const auto& violation : violations) {
        if (permitted(context, violation.criterion)) continue;
        switch (violation.criterion) {
            case AbsoluteCriterion::C1: return Verdict(Verdict::Rejected{RejectedBy::C1, violation.participants});
            case AbsoluteCriterion::C3: return Verdict(Verdict::Rejected{RejectedBy::C3, violation.participants});
            // Candidates are evaluated without a bye, so a C2 finding means a broken internal
            // assumption. It is thrown as a defect rather than returned as a DutchError.
            case AbsoluteCriterion::C2: throw Defect("a bracket candidate names no bye, so no pair breaks C2");
        }
        unreachable("an absolute criterion is C1, C2 or C3");
    }

    // Two outcomes are kept apart: an error leaves through TRY, while an empty result means the
    // rest of the round cannot be completed and becomes a C4 rejection. The check must precede the
    // downfloater evaluation, which dereferences the context.
    const auto candidate_context = TRY(context.candidate(candidate.pairs));
    if (!candidate_context) return Verdict(Verdict::Rejected{RejectedBy::C4, candidate.unpaired});

    const auto downfloaters = TRY(criteria::downfloaters::DownfloaterEvaluation::of(*candidate_context));
    const auto colours = TRY(criteria::colour::evaluate_colours(facts, candidate.pairs));
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    const auto floats = TRY((criteria::floats::FloatCriteria{context.bracket(), facts}.evaluate(candidate.pairs)));

    // Filled in the order downfloaters, colours, floats, which is the order of the quality
    // criteria that trace_measures relies on.
    std::vector<CriterionMeasure> measures;
    measures.reserve(kQualityCriteria);
    for (std::size_t k = 0; k < criteria::downfloaters::kDownfloaterCriteria; ++k)
        measures.push_back(downfloaters.measure(k));
    for (std::size_t k = 0; k < criteria::colour::kColourCriteria; ++k) measures.push_back(colours.measure(k));
    measures.insert(measures.end(), floats.measures.begin(), floats.measures.end());

    // Perfect needs all three groups at their best: downfloaters within the bracket's bounds,
    // every colour list empty, and the float measures equal to the ideals. The four-iterator
    // std::equal also yields false if the lengths differ.
    bool perfect = downfloaters.fulfils_all(bounds_);
    for (const auto& list : colours.lists) perfect = perfect && list.empty();
    perfect = perfect && std::equal(floats.measures.begin(), floats.measures.end(), ideal_.begin(), ideal_.end());
    return Verdict(Verdict::Acceptable{perfect, std::move(measures)});
}

Result<BracketSelection, DutchError> select_reference(const BracketContext& context, TraceSink& sink,
                                                      TraceContext round) {
    const auto& bracket = context.bracket();
    // Refuses parameters that do not fit the bracket before anything is judged or traced.
    const auto preparation = TRY(candidates::prepare::CandidatePreparation::make(bracket, context.parameters()));
    const Judge judge = TRY(Judge::make(context));
    const auto comparator = quality_comparator();

    TraceContext walk = std::move(round);
    // Decision and bracket are set before the context is handed to the preference, so that
    // comparison events are filed under the same decision as those of the loop.
    walk.decision = procedures::decision::kBracketCandidateSelection;
    walk.bracket = diagnostics::trace::context::GroupNumber{bracket.number};
    const procedures::candidates::BracketPreference<SelectedCandidate> prefer(comparator, sink, walk, quality_rule);

    BracketSelection selection;
    sequence::heterogeneous::BracketCandidates sequence(preparation);
    while (auto candidate = sequence.next()) {
        const std::uint64_t position = candidate->ordinal;
        // Traced before it is judged, so a candidate's own event precedes its rejection or
        // measures, and is recorded even if judging ends in an error.
        candidate->trace(sink, walk, bracket, position);
        Verdict verdict = TRY(judge.judge(candidate->generated.candidate));
        // Counts rejected and acceptable candidates alike: after two C1 rejections, one C4
        // rejection and two acceptable candidates, walked is 5 and the rejections add up to 3.
        ++selection.walked;

        auto which = std::move(verdict).into_case();
        if (const auto* rejected = std::get_if<Verdict::Rejected>(&which)) {
            ++count_of(selection.rejected, rejected->criterion);
            trace_rejection(sink, walk, position, *rejected);
            continue;
        }
        auto& acceptable = std::get<Verdict::Acceptable>(which);
        // Must come before the measures are moved into the selected candidate below.
        trace_measures(sink, walk, position, acceptable.measures);
        const bool perfect = acceptable.perfect;
        SelectedCandidate selected(position, std::move(candidate->generated.candidate), std::move(acceptable.measures),
                                   perfect ? SelectionKind::Perfect : SelectionKind::Best);
        // The first acceptable candidate starts the kept set with nothing to compare against; each
        // later one has to go through the preference.
        if (!selection.kept)
            selection.kept = procedures::candidates::NormativeCandidates<SelectedCandidate>::make(std::move(selected));
        else
            selection.kept->offer(std::move(selected), prefer);
        // A perfect candidate is the best of the bracket, and ties go to the earlier candidate.
        if (perfect) {
            // A kept candidate that is not perfect must have lost to this one in offer. If the
            // front is still of another kind, the comparator and the judge disagree about what is
            // best, and the walk throws instead of returning a doubtful choice.
            if (selection.kept->candidates().front().kind() != SelectionKind::Perfect)
                throw Defect("the walk stops at a perfect candidate, which it keeps");
            break;
        }
    }
    return selection;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::reference
