#pragma once

// A participant's round without a game: a bye, an absence, not yet entered, withdrawn, or a
// round described by a code of its own, with the points it was awarded.

#include <compare>
#include <cstdint>
#include <optional>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::domain::participation {

using encoding::canonical::CanonicalWriter;

/// In this order: PairingAllocatedBye, RequestedBye, Absence, NotYetEntered, Withdrawn,
/// Other(code).
class ParticipationKind {
public:
    enum class Kind : std::uint8_t { PairingAllocatedBye, RequestedBye, Absence, NotYetEntered, Withdrawn, Other };

    static ParticipationKind pairing_allocated_bye() { return ParticipationKind(Kind::PairingAllocatedBye); }
    static ParticipationKind requested_bye() { return ParticipationKind(Kind::RequestedBye); }
    static ParticipationKind absence() { return ParticipationKind(Kind::Absence); }
    static ParticipationKind not_yet_entered() { return ParticipationKind(Kind::NotYetEntered); }
    static ParticipationKind withdrawn() { return ParticipationKind(Kind::Withdrawn); }
    static ParticipationKind other(result::ResultCode code) { return ParticipationKind(Kind::Other, std::move(code)); }

    Kind kind() const { return kind_; }
    /// The code of an Other kind; empty for the others.
    const std::optional<result::ResultCode>& other_code() const { return code_; }

    /// A tag byte (0 to 5 in the order above); Other is followed by its code.
    void encode(CanonicalWriter& writer) const;

    bool operator==(const ParticipationKind&) const = default;
    std::strong_ordering operator<=>(const ParticipationKind&) const = default;

private:
    explicit ParticipationKind(Kind kind, std::optional<result::ResultCode> code = std::nullopt)
        : kind_(kind), code_(std::move(code)) {}
    Kind kind_;
    std::optional<result::ResultCode> code_;
};

/// A plain record; the snapshot's consistency check relates it to the participant's enrolment.
struct ParticipationRecord {
    ids::ParticipantId participant;
    ParticipationKind kind;
    points::Points points;

    /// The participant, the kind, then the points.
    void encode(CanonicalWriter& writer) const;

    bool operator==(const ParticipationRecord&) const = default;
};

}  // namespace quorvane_core::domain::participation
