/*
 * Makes the four number types, turning 0 into an error and wrapping other values unchanged. The
 * three identifiers share one error struct, told apart by kind.
 */
#include "quorvane_core/domain/ids.hpp"

namespace quorvane_core::domain::ids {

using error::IdentifierKind;
using error::InvalidIdentifier;

Result<TournamentId, error::DomainError> TournamentId::make(std::uint64_t value) {
    if (value == 0) return fail(InvalidIdentifier{IdentifierKind::Tournament});
    return TournamentId(value);
}

// The kind must match the type, since it alone decides which code and message the caller sees.
Result<ParticipantId, error::DomainError> ParticipantId::make(std::uint64_t value) {
    if (value == 0) return fail(InvalidIdentifier{IdentifierKind::Participant});
    return ParticipantId(value);
}

Result<EncounterId, error::DomainError> EncounterId::make(std::uint64_t value) {
    if (value == 0) return fail(InvalidIdentifier{IdentifierKind::Encounter});
    return EncounterId(value);
}

// Takes 32 bits, unlike the identifiers, and fails with its own case.
Result<PairingNumber, error::DomainError> PairingNumber::make(std::uint32_t value) {
    if (value == 0) return fail(error::InvalidPairingNumber{});
    return PairingNumber(value);
}

}  // namespace quorvane_core::domain::ids
