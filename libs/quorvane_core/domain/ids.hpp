/*
 * Defines four number types that cannot be mixed up, each passing itself as Self to
 * PositiveNumber, which supplies the value, ordering, text and encoding. The base constructor is
 * protected and stays so when inherited, so other code has to go through make and handle its
 * error.
 */
#pragma once

// Identifiers of tournaments, participants and encounters, and pairing numbers. Each is made
// only through `make`, which refuses 0, so an identifier that exists is positive.

#include <cstdint>
#include <string>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/detail/positive_number.hpp"
#include "quorvane_core/domain/error.hpp"

namespace quorvane_core::domain::ids {

// The integer type given here also sets the encoded width, so changing it changes the bytes
// written.
class TournamentId : public detail::PositiveNumber<TournamentId, std::uint64_t> {
public:
    static Result<TournamentId, error::DomainError> make(std::uint64_t value);

private:
    using PositiveNumber::PositiveNumber;
};

class ParticipantId : public detail::PositiveNumber<ParticipantId, std::uint64_t> {
public:
    // Checks only for 0, not whether such a participant exists.
    static Result<ParticipantId, error::DomainError> make(std::uint64_t value);
    /// "ParticipantId(7)".
    std::string debug() const { return fmt::format("ParticipantId({})", value()); }

private:
    using PositiveNumber::PositiveNumber;
};

class EncounterId : public detail::PositiveNumber<EncounterId, std::uint64_t> {
public:
    // Fails with InvalidIdentifier of kind Encounter for 0.
    static Result<EncounterId, error::DomainError> make(std::uint64_t value);
    /// "EncounterId(7)".
    std::string debug() const { return fmt::format("EncounterId({})", value()); }

private:
    using PositiveNumber::PositiveNumber;
};

class PairingNumber : public detail::PositiveNumber<PairingNumber, std::uint32_t> {
public:
    // Fails with InvalidPairingNumber for 0.
    static Result<PairingNumber, error::DomainError> make(std::uint32_t value);

private:
    using PositiveNumber::PositiveNumber;
};

}  // namespace quorvane_core::domain::ids
