/*
 * Keeps the parts of a round's record that do not depend on the candidate type. Settling a
 * decision emits its events and appends its determinacy through made; if the round must end, stop
 * follows, so the determinacy is already recorded when the interrupt leaves. Relaxation has one
 * slot, filled at most once, and into_records comes last because it moves the contents out.
 */
#include "quorvane_core/procedures/pipeline.hpp"

namespace quorvane_core::procedures::pipeline {

namespace payload = diagnostics::trace::payload;

void Execution::made(const TraceContext& context, DecisionId decision, Determinacy determinacy,
                     std::uint64_t candidates, std::optional<std::uint64_t> selected) {
    // The context and the determinacy are copied only for a sink that keeps the event.
    if (trace_.accepts(payload::kind_of<payload::DecisionMade>()))
        trace_.emit(context, payload::DecisionMade{candidates, decision, determinacy.kind(), selected});
    // Appended whether or not the sink took the event, and moved only now because the event reads
    // its kind first.
    determinacies_.push_back(std::move(determinacy));
}

void Execution::emit_undetermined(const TraceContext& context, DecisionId decision, std::uint64_t candidates,
                                  const MissingSet* missing) {
    if (!trace_.accepts(payload::kind_of<payload::DecisionUndetermined>())) return;
    // Stays empty for a null set, which tells candidates the rules leave equivalent from missing
    // configuration values.
    std::optional<MissingSet> copy;
    if (missing != nullptr) copy = *missing;
    trace_.emit(context, payload::DecisionUndetermined{candidates, decision, std::move(copy)});
}

void Execution::emit_selection(const TraceContext& context,
                               const diagnostics::determinacy::ImplementationSelection& selection) {
    if (!trace_.accepts(payload::kind_of<payload::ImplementationSelected>())) return;
    trace_.emit(context, payload::ImplementationSelected{selection, std::nullopt});
}

Interrupt Execution::stop(DecisionId decision, StopReason reason) {
    // The reason is copied here and moved only on the next line; once this is set, later decide
    // calls return it without running their procedure.
    stop_ = Stop{decision, reason};
    return Interrupt::Stopped{decision, std::move(reason)};
}

Result<void, Interrupt> Execution::relaxation_applied(RoundRelaxation relaxation) {
    // The permission test comes first because the profile comparison dereferences the optional. A
    // second outcome fails and leaves the first in place.
    if (!policy_.relaxation || relaxation.profile() != *policy_.relaxation || relaxation_)
        return fail(Interrupt(Interrupt::Scheduling{scheduling_error::RelaxationMismatch{}}));
    relaxation_ = RelaxationOutcome::Applied{std::move(relaxation)};
    return {};
}

Result<void, Interrupt> Execution::relaxation_refused(RelaxationRefusal refusal) {
    if (!policy_.relaxation || relaxation_)
        return fail(Interrupt(Interrupt::Scheduling{scheduling_error::RelaxationMismatch{}}));
    relaxation_ = RelaxationOutcome::Refused{std::move(refusal)};
    return {};
}

ExecutionRecords Execution::into_records() && {
    return ExecutionRecords{std::move(determinacies_), std::move(ambiguities_), std::move(stop_),
                            std::move(relaxation_)};
}

}  // namespace quorvane_core::procedures::pipeline
