#pragma once

// What one participant did in one round, as the derived state records it, and the meetings of
// two participants. Everything is copied out of the snapshot; nothing refers back into it.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/domain/round.hpp"

namespace quorvane_core::state::history {

using domain::encounter::Role;
using domain::encounter::StateKind;
using domain::ids::EncounterId;
using domain::ids::ParticipantId;
using domain::points::Points;
using domain::result::ParticipantOutcome;
using domain::round::RoundNumber;

/// Whether a game counts as played for one participant.
enum class PlayState : std::uint8_t {
    NotPlayed = 0,
    Played = 1,
    NoResult = 2,  // scheduled, no result yet
};

/// The kind of an encounter's result as a whole.
enum class ResultKind : std::uint8_t {
    Played = 0,
    Forfeit = 1,
    DoubleForfeit = 2,
    Unplayed = 3,
    Special = 4,
    Pending = 5,  // scheduled or adjourned
};

/// Scheduled: no result. Adjourned: played (the game took place, C.04.2 Art. 3.1). Completed: by
/// the participant's own realization; forfeits and unplayed games are not played, an Other
/// realization by its played flag.
PlayState play_state(StateKind state, const std::optional<ParticipantOutcome>& outcome);

/// Pending unless completed; then Special when any side's realization is Other, Played when all
/// were played, Unplayed when none was, DoubleForfeit when no side appeared, else Forfeit.
ResultKind result_kind(const domain::encounter::State& state);

/// A seat in an encounter of the round.
template <Role R>
struct Game {
    std::optional<ParticipantOutcome> outcome;  // the participant's own, when completed
    std::vector<ParticipantId> opponents;       // the other seats' participants, in seat order
    EncounterId encounter;
    R role;
    StateKind state;
    PlayState played;
    ResultKind result;

    bool operator==(const Game&) const = default;
};

/// A participation record of the round, copied.
struct Participation {
    domain::participation::ParticipationKind kind;
    Points points;

    bool operator==(const Participation&) const = default;
};

/// Neither a seat nor a participation record in the round.
struct NoRecord {
    bool operator==(const NoRecord&) const = default;
};

template <Role R>
using Activity = std::variant<Game<R>, Participation, NoRecord>;

template <Role R>
struct RoundEntry {
    Activity<R> activity;
    RoundNumber round;

    /// The points this round gives the participant: a game's awarded points (0 without a
    /// result), a participation's points, 0 for no record.
    Points points() const {
        if (const auto* game = std::get_if<Game<R>>(&activity)) return game->outcome ? game->outcome->points() : Points::zero();
        if (const auto* participation = std::get_if<Participation>(&activity)) return participation->points;
        return Points::zero();
    }

    bool operator==(const RoundEntry&) const = default;
};

/// One encounter shared by two participants, the one with the lower identifier first.
template <Role R>
struct Meeting {
    struct Side {
        std::optional<ParticipantOutcome> outcome;  // absent unless the encounter is completed
        ParticipantId participant;
        R role;
        bool operator==(const Side&) const = default;
    };
    Side lower;
    Side higher;
    EncounterId encounter;
    RoundNumber round;
    StateKind state;
    ResultKind result;

    bool operator==(const Meeting&) const = default;
};

}  // namespace quorvane_core::state::history
