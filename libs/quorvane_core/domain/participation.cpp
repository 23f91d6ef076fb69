/*
 * Writes participation records as canonical bytes, part after part.
 */
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_core::domain::participation {

void ParticipationKind::encode(CanonicalWriter& writer) const {
    writer.u8(static_cast<std::uint8_t>(kind_));
    // Only other() supplies a code, so the tag tells whether one follows.
    if (code_) code_->encode(writer);
}

void ParticipationRecord::encode(CanonicalWriter& writer) const {
    participant.encode(writer);
    kind.encode(writer);
    points.encode(writer);
}

}  // namespace quorvane_core::domain::participation
