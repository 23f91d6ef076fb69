#include "quorvane_core/state/detail/participant_index.hpp"

#include <algorithm>
#include <cstdint>

namespace quorvane_core::state::detail {

std::optional<std::size_t> position_of(std::span<const domain::ids::ParticipantId> ascending,
                                       domain::ids::ParticipantId participant) {
    if (ascending.empty()) return std::nullopt;
    // Distinct ascending identifiers: the one at offset (id - first) can only be id itself when
    // no identifier before it is missing.
    const std::uint64_t first = ascending.front().value();
    if (participant.value() >= first) {
        const std::uint64_t offset = participant.value() - first;
        if (offset < ascending.size() && ascending[offset] == participant) return static_cast<std::size_t>(offset);
    }
    auto at = std::lower_bound(ascending.begin(), ascending.end(), participant);
    if (at == ascending.end() || *at != participant) return std::nullopt;
    return static_cast<std::size_t>(at - ascending.begin());
}

}  // namespace quorvane_core::state::detail
