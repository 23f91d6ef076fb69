/*
 * Cuts the round's players into runs of equal score and hands out the brackets one after another.
 * The groups are built once from the facts. Each bracket after the first needs the previous
 * bracket and its pairs, because the players those pairs leave over become its moved-down players.
 * The bracket number, one above the group's index, is what links one step to the next.
 */
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::scoregroup {

// Compares each player with the last group alone, so the order of the groups is the order of the
// facts: scores 3, 3, 2.5 give a group of two and then a group of one.
ScoreGroups ScoreGroups::of(const facts::RoundFacts& facts) {
    ScoreGroups result;
    for (const facts::PlayerFacts& player : facts.players) {
        // Lowest terms make equal scores equal field by field.
        if (result.groups.empty() || result.groups.back().score != player.score)
            result.groups.push_back(ScoreGroup{{}, player.score});
        result.groups.back().members.push_back(player.participant);
    }
    return result;
}

Bracket ScoreGroups::bracket(std::size_t index, std::vector<ParticipantId> moved_down) const {
    if (index >= groups.size())
        throw Defect("score group " + std::to_string(index) + " asked of " + std::to_string(groups.size()));
    // The number is index + 1, so an index of 2^32 - 1 would wrap to number 0 in the cast below.
    if (index >= std::numeric_limits<std::uint32_t>::max()) throw Defect("a bracket number beyond 32 bits");
    std::vector<ParticipantId> lower;
    // With three groups, index 1 gives bracket number 2 and the third group's members as `lower`;
    // for the last group `lower` stays empty.
    for (std::size_t later = index + 1; later < groups.size(); ++later)
        lower.insert(lower.end(), groups[later].members.begin(), groups[later].members.end());
    return Bracket{std::move(moved_down), groups[index].members, std::move(lower), groups[index].score,
                   static_cast<std::uint32_t>(index + 1)};
}

std::optional<Bracket> ScoreGroups::first_bracket() const {
    if (groups.empty()) return std::nullopt;
    return bracket(0, {});
}

Result<std::optional<Bracket>, DutchError> ScoreGroups::next_bracket(
    const Bracket& previous, const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) const {
    // Computed before the check for a last group, so an error in the pairs is returned there too.
    std::vector<ParticipantId> downfloaters = TRY(previous.downfloaters(pairs));
    // The previous number is the index of the group after it.
    if (previous.number >= groups.size()) return std::optional<Bracket>();
    return std::optional<Bracket>(bracket(previous.number, std::move(downfloaters)));
}

void ScoreGroups::trace(diagnostics::trace::sink::TraceSink& sink,
                        const diagnostics::trace::context::TraceContext& context) const {
    using diagnostics::trace::payload::ScoreGroupFormed;
    // Spares copying a context and a member list per group for events the sink would not keep.
    if (!sink.accepts(diagnostics::trace::payload::kind_of<ScoreGroupFormed>())) return;
    for (const ScoreGroup& group : groups) {
        diagnostics::trace::context::TraceContext event = context;
        event.bracket = diagnostics::trace::context::GroupScore{group.score};
        event.rule = procedures::decision::RuleReference{"C.04.3", "1.3.1"};
        sink.emit(std::move(event), ScoreGroupFormed{group.score, group.members});
    }
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::scoregroup
