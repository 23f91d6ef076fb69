#pragma once

// The pairing numbers a round is paired with. Participants not yet entered leave the numbering,
// so the players after them move up, and so do participants absent from every round since they
// entered, the round paired included (announced absences and requested byes only): until they
// are first paired they have in effect not entered. Withdrawn participants, and absent ones who
// have been paired before, keep their places, so the round's numbers keep their gaps.

#include <cstdint>
#include <map>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::tpn {

using domain::ids::ParticipantId;
using error::SwissError;

/// Two inverse maps over exactly the players of the round.
struct TpnIndex {
    std::map<std::uint32_t, ParticipantId> by_tpn;
    std::map<ParticipantId, std::uint32_t> by_participant;

    /// Each player's pairing number less the count of the numbers below it that are out of the
    /// numbering: those of participants not yet entered, and of participants announced absent
    /// from the round who have had only announced absences and requested byes since entering. A player the state does not hold is SWS_UNKNOWN_PARTICIPANT; numbers that are
    /// not one-to-one, as enrolled or after renumbering, are SWS_DUPLICATE_TPN (a number given
    /// to a second participant) or SWS_CONFLICTING_TPN (a participant given a second number).
    static Result<TpnIndex, SwissError> for_round(const state::derive::DerivedState<chess::colour::ChessColour>& state,
                                                  const eligibility::RoundEligibility& eligibility);

    bool operator==(const TpnIndex&) const = default;
};

}  // namespace quorvane_core::systems::swiss::common::tpn
