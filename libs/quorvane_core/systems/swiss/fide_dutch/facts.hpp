#pragma once

// What the FIDE Dutch System knows of each player before a round: the pairing score, the
// round pairing number, the topscorer mark, the colour facts, the float history and the record
// towards the pairing-allocated bye. The players are held in the Dutch order, score descending
// and then pairing number ascending; "higher-ranked" always means earlier in this order. Built
// once per round and never changed.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/pab.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts/floats.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts {

using chess::colour::ChessColour;
using colour::ColourFacts;
using procedures::relaxation::PabIneligibility;
using common::parameters::ScoringPoints;
using domain::ids::ParticipantId;
using domain::points::Points;
using domain::round::RoundNumber;
using error::DutchError;
using floats::FloatHistory;

struct PlayerFacts {
    ParticipantId participant;
    /// The round pairing number.
    std::uint32_t tpn;
    /// The pairing score before the round.
    Points score;
    /// A score above the topscorer threshold of the last round (C.04.3 Art. 1.8).
    bool topscorer;
    ColourFacts colour;
    FloatHistory floats;
    /// Every round that bars the pairing-allocated bye, in history order.
    std::vector<PabIneligibility> bye_ineligibilities;
    /// The earliest of them; absent exactly when the player may receive the bye.
    std::optional<PabIneligibility> first_bye_ineligibility;

    bool operator==(const PlayerFacts&) const = default;
};

struct RoundFacts {
    /// Half the maximum score possible before the last declared round; absent in other rounds.
    std::optional<Points> topscorer_threshold;
    /// Score descending, then round pairing number ascending.
    std::vector<PlayerFacts> players;
    /// Each player's position in `players`.
    std::map<ParticipantId, std::size_t> index;
    RoundNumber round;

    /// The facts of the eligibility's players for the round the state was derived for, the
    /// first error ending it: the round pairing numbers' errors; SWS_ROUND_BEYOND_DECLARED when
    /// the round is after `number_of_rounds`; DUT_MAXIMUM_SCORE_OVERFLOW when the threshold of
    /// the last round does not fit; then, player by player in the eligibility's order,
    /// SWS_UNKNOWN_PARTICIPANT, SWS_RESULT_MISSING, SWS_SCORE_OVERFLOW and the float history's
    /// errors.
    static Result<RoundFacts, DutchError> derive(const state::derive::DerivedState<ChessColour>& state,
                                                 const common::eligibility::RoundEligibility& eligibility,
                                                 const ScoringPoints& scoring, std::uint32_t number_of_rounds);

    /// The player's facts, or null when the participant is not a player of the round.
    const PlayerFacts* player(ParticipantId participant) const;
    /// The facts of a participant the caller knows to be a player of the round; any other
    /// participant is a defect of the caller, reported with the caller's broken invariant.
    const PlayerFacts& at(ParticipantId participant, const char* invariant) const;

    bool operator==(const RoundFacts&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts
