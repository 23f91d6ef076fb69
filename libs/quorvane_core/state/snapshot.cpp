/*
 * Produces parts of a snapshot's canonical bytes: an enrolment's fields in fixed order, and the
 * provenance keywords that round records encode as text.
 */
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::state::snapshot {

void Enrolment::encode(CanonicalWriter& writer) const {
    participant.encode(writer);
    pairing_number.encode(writer);
    entry_round.encode(writer);
    if (withdrawal_round) {
        writer.u8(1);
        withdrawal_round->encode(writer);
    } else {
        writer.u8(0);
    }
}

// Changing a spelling here changes the encoded bytes of every round with that provenance.
std::string_view keyword(Provenance provenance) {
    switch (provenance) {
        case Provenance::Generated: return "GENERATED";
        case Provenance::Manual: return "MANUAL";
        case Provenance::ManualOverride: return "MANUAL_OVERRIDE";
    }
    unreachable("provenance out of range");
}

}  // namespace quorvane_core::state::snapshot
