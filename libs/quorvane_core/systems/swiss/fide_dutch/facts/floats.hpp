#pragma once

// What each earlier round did to a player's place in the score order: a float up or down
// against an opponent of another score, a pairing-allocated bye, points scored without
// playing, or nothing (C.04.3 Art. 1.4).

#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts::floats {

using chess::colour::ChessColour;
using domain::ids::ParticipantId;
using domain::points::Points;
using domain::round::RoundNumber;
using error::DutchError;

/// A played game against an opponent whose pairing score before that round differed.
struct Float {
    ParticipantId opponent;
    /// The opponent's score was higher: the player floated up; lower: down.
    bool upward;
    bool operator==(const Float&) const = default;
};

/// The player received the pairing-allocated bye in that round (a downfloat).
struct PairingAllocatedBye {
    bool operator==(const PairingAllocatedBye&) const = default;
};

/// No played game, and more points than a loss (a downfloat, C.04.3 Art. 1.4.3).
struct ScoredWithoutPlaying {
    bool operator==(const ScoredWithoutPlaying&) const = default;
};

/// Anything else, a played game between players of equal score included.
struct NoFloat {
    bool operator==(const NoFloat&) const = default;
};

using RoundFloat = std::variant<Float, PairingAllocatedBye, ScoredWithoutPlaying, NoFloat>;

struct FloatHistory {
    /// One per history entry, in history order: element i is the player's (i+1)-th round.
    std::vector<RoundFloat> rounds;
    /// The round being paired.
    RoundNumber round;

    /// The floats of the participant's history. A game without result is SWS_RESULT_MISSING; a
    /// played game needs exactly one opponent (DUT_NOT_A_TWO_PLAYER_GAME) whom the state holds
    /// (SWS_UNKNOWN_PARTICIPANT naming the opponent); the two pairing scores before that round
    /// are compared exactly, their errors naming whose score failed.
    static Result<FloatHistory, DutchError> of(const state::derive::DerivedState<ChessColour>& state,
                                               const state::participant_state::ParticipantState<ChessColour>& participant,
                                               Points draw, Points loss);

    bool operator==(const FloatHistory&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts::floats
