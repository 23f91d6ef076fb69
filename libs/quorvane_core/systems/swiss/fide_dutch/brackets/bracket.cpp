/*
 * Finds which players of a bracket a list of pairs leaves over, and reports the bracket to a trace
 * sink. The first task counts how often each participant is named, refuses outsiders, and then
 * walks the bracket in its own order. The second builds an event from the bracket's fields and, if
 * given, its computed parameters. Neither changes the bracket.
 */
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"

#include <map>
#include <optional>
#include <set>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket {

Result<std::vector<ParticipantId>, DutchError> Bracket::downfloaters(
    const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) const {
    // A player paired with himself is counted twice, so he is reported as a duplicate just like
    // one named in two pairs.
    std::map<ParticipantId, std::size_t> listed;  // how often each paired participant is named
    for (const auto& [first, second] : pairs) {
        ++listed[first];
        ++listed[second];
    }

    // Players of later score groups are not members, so a pair reaching into them is refused. This
    // check precedes the one for repeats, so a list with both errors reports the outsider.
    std::set<ParticipantId> members(moved_down.begin(), moved_down.end());
    members.insert(residents.begin(), residents.end());
    // The map is ascending, so the first stranger met is the smallest.
    for (const auto& [participant, count] : listed)
        if (!members.contains(participant)) return fail(error::NotInBracket{participant});

    std::vector<ParticipantId> unpaired;
    std::optional<ParticipantId> repeated;
    // With 7 moved down, residents 3, 5 and 9, and the single pair (7, 3), the walk leaves 5 and
    // 9.
    auto visit = [&](ParticipantId player) {
        const auto found = listed.find(player);
        if (found == listed.end()) unpaired.push_back(player);
        else if (found->second > 1 && !repeated) repeated = player;
    };
    for (ParticipantId player : moved_down) visit(player);
    for (ParticipantId player : residents) visit(player);
    if (repeated) return fail(error::DuplicatePlayer{*repeated});
    return unpaired;
}

void Bracket::trace(diagnostics::trace::sink::TraceSink& sink, diagnostics::trace::context::TraceContext context,
                    const parameters::BracketParameters* parameters) const {
    using diagnostics::trace::payload::BracketFormed;
    using diagnostics::trace::payload::BracketTargets;
    if (!sink.accepts(diagnostics::trace::payload::kind_of<BracketFormed>())) return;

    std::optional<BracketTargets> targets;
    if (parameters) {
        // Checked before the event is built, whose construction is then treated as unable to fail.
        // It is reached only when the sink accepts the event.
        if (parameters->m1 > parameters->max_pairs) throw Defect("M1 never exceeds MaxPairs");
        targets = BracketTargets{parameters->max_pairs, parameters->m1};
    }
    auto payload =
        cant_fail(BracketFormed::make(number, score, residents, moved_down, targets), "M1 never exceeds MaxPairs");

    // The context was passed by value, so setting its bracket and rule leaves the caller's copy
    // alone.
    context.bracket = diagnostics::trace::context::GroupNumber{number};
    context.rule = procedures::decision::RuleReference{"C.04.3", "1.3.2"};
    sink.emit(std::move(context), std::move(payload));
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket
