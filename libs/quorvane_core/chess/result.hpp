#pragma once

// The pairing of one chess board and the completed encounters an arbiter's recorded results
// make of it.

#include <cstdint>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/result.hpp"

namespace quorvane_core::chess::result {

using colour::ChessColour;
using domain::error::DomainError;
using domain::points::Points;
using domain::result::NominalOutcome;

/// The six results of a played game, with their codes.
enum class PlayedResult : std::uint8_t {
    WhiteWins = 0,
    BlackWins = 1,
    Draw = 2,
    BothLose = 3,
    WhiteDrawBlackLoss = 4,
    WhiteLossBlackDraw = 5,
};

/// The points the chess constructors award; `forfeit_loss` is what a side that did not appear
/// gets (the application passes its loss points).
struct ChessScoring {
    Points win;
    Points draw;
    Points loss;
    Points forfeit_loss;
};

/// What one side is awarded for an encounter that was not played.
struct UnplayedAward {
    NominalOutcome nominal;
    Points points;
};

struct ChessPairing {
    using Encounter = domain::encounter::Encounter<ChessColour>;

    domain::ids::EncounterId encounter;
    domain::ids::ParticipantId white;
    domain::ids::ParticipantId black;

    Result<Encounter, DomainError> scheduled() const;
    Result<Encounter, DomainError> adjourned() const;
    /// Both sides' outcomes, as `Encounter::completed` checks them.
    Result<Encounter, DomainError> completed(domain::result::ParticipantOutcome white_outcome,
                                             domain::result::ParticipantOutcome black_outcome) const;
    /// A played game: wins get `win`, draws `draw`, losses `loss`.
    Result<Encounter, DomainError> played(PlayedResult result, const ChessScoring& scoring) const;
    /// The loser did not appear: the winner a forfeit win with `win`, the loser a forfeit loss
    /// with `forfeit_loss`, refused at once when that is positive.
    Result<Encounter, DomainError> forfeit(ChessColour winner, const ChessScoring& scoring) const;
    /// As `forfeit`, the loser's absence being a withdrawal.
    Result<Encounter, DomainError> forfeit_by_withdrawal(ChessColour winner, const ChessScoring& scoring) const;
    /// Neither side appeared: two forfeit losses with `forfeit_loss`.
    Result<Encounter, DomainError> double_forfeit(const ChessScoring& scoring) const;
    /// Not played; each side gets the award decided for it.
    Result<Encounter, DomainError> unplayed(const UnplayedAward& white_award, const UnplayedAward& black_award) const;
};

}  // namespace quorvane_core::chess::result
