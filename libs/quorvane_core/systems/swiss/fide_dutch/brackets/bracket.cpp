#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"

#include <map>
#include <optional>
#include <set>

namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket {

Result<std::vector<ParticipantId>, DutchError> Bracket::downfloaters(
    const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) const {
    std::map<ParticipantId, std::size_t> listed;  // how often each paired participant is named
    for (const auto& [first, second] : pairs) {
        ++listed[first];
        ++listed[second];
    }

    std::set<ParticipantId> members(moved_down.begin(), moved_down.end());
    members.insert(residents.begin(), residents.end());
    // The map is ascending, so the first stranger met is the smallest.
    for (const auto& [participant, count] : listed)
        if (!members.contains(participant)) return fail(error::NotInBracket{participant});

    std::vector<ParticipantId> unpaired;
    std::optional<ParticipantId> repeated;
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

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket
