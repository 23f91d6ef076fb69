/*
 * Settles who gets the bye from the players left unpaired and encodes the award, treating any
 * mismatch between the parity of the round and the players left over as an error.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round/pab.hpp"

#include <vector>

namespace quorvane_core::systems::swiss::fide_dutch::round::pab {

void PabAward::encode(CanonicalWriter& writer) const {
    writer.tag("quorvane.dutch.pab_award").u64(participant.value());
    points.encode(writer);
}

Summary PabAward::summarize() const { return {diagnostics::ambiguity::SummaryItem::Bye{participant}}; }

Result<std::optional<ParticipantId>, DutchError> pab_assignee(const PairCompatibility& compatibility,
                                                              std::span<const ParticipantId> left_over) {
    const bool odd = compatibility.facts().players.size() % 2 == 1;
    if (!odd && left_over.empty()) return std::optional<ParticipantId>();
    // The size is tested before the first element is touched. A player who is unknown or not
    // admitted falls through to the error below, while a failure of the admission check itself is
    // returned unchanged.
    if (odd && left_over.size() == 1 && compatibility.facts().player(left_over.front()) != nullptr) {
        const ParticipantId player = left_over.front();
        if (TRY(compatibility.admits_bye(player))) return std::optional<ParticipantId>(player);
    }
    return fail(error::PlayersLeftUnpaired{std::vector<ParticipantId>(left_over.begin(), left_over.end())});
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::pab
