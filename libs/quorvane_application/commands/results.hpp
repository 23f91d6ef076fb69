#pragma once

// Recording and correcting the result of a game. A result replaces the game's encounter by a new
// one with the same identifier and players and rebuilds the whole snapshot, so the snapshot's
// consistency check runs on every result. Points come from the tournament's scoring, except for
// a game not played, whose awards are given with the result.

#include <variant>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"

namespace quorvane_application::commands::results {

using errors::ApplicationError;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using tournament::Tournament;
using types::Award;
using types::GameId;

/// The result the arbiter gives for one game.
struct GameResult {
    // Played games.
    struct WhiteWins {
        bool operator==(const WhiteWins&) const = default;
    };
    struct BlackWins {
        bool operator==(const BlackWins&) const = default;
    };
    struct Draw {
        bool operator==(const Draw&) const = default;
    };
    struct BothLose {
        bool operator==(const BothLose&) const = default;
    };
    struct WhiteDrawBlackLoss {
        bool operator==(const WhiteDrawBlackLoss&) const = default;
    };
    struct WhiteLossBlackDraw {
        bool operator==(const WhiteLossBlackDraw&) const = default;
    };
    /// The side of the colour wins; the other did not appear.
    struct ForfeitWin {
        ChessColour winner;
        bool operator==(const ForfeitWin&) const = default;
    };
    /// The side of the colour wins because the other withdrew.
    struct WithdrawalForfeit {
        ChessColour winner;
        bool operator==(const WithdrawalForfeit&) const = default;
    };
    /// Neither side appeared.
    struct DoubleForfeit {
        bool operator==(const DoubleForfeit&) const = default;
    };
    /// Not played; each side gets its award.
    struct Unplayed {
        Award white;
        Award black;
        bool operator==(const Unplayed&) const = default;
    };
    /// Adjourned: no result yet.
    struct Adjourned {
        bool operator==(const Adjourned&) const = default;
    };

    std::variant<WhiteWins, BlackWins, Draw, BothLose, WhiteDrawBlackLoss, WhiteLossBlackDraw, ForfeitWin,
                 WithdrawalForfeit, DoubleForfeit, Unplayed, Adjourned>
        value;

    bool operator==(const GameResult&) const = default;
};

/// The result of a game without one (scheduled or adjourned): APP_UNKNOWN_GAME, then
/// APP_RESULT_ALREADY_RECORDED for a completed game, then as `store`.
Result<void, ApplicationError> record_result(Tournament& tournament, GameId game, const GameResult& result);

/// Replaces the result of a completed game, of any round, by any other, `Adjourned` included:
/// APP_UNKNOWN_GAME, then APP_NO_RESULT_TO_CORRECT for a game without a result, then as `store`.
/// Nothing else of the tournament changes.
Result<void, ApplicationError> correct_result(Tournament& tournament, GameId game, const GameResult& result);

/// Builds the game's new encounter from the result and the scoring and rebuilds the snapshot:
/// APP_UNKNOWN_GAME; the scoring's CFG_ or SWS_ error, for every result; the DOM_ error of an
/// award or of the outcomes; APP_INCONSISTENT when the snapshot refuses it; APP_SCORING_OUT_OF_RANGE
/// for the awards of an unplayed game that the engine could not add up exactly with the
/// tournament's other points (`tournament::check_points_range`). A side that did not
/// appear gets the scoring's forfeit-loss points, which are never positive.
Result<void, ApplicationError> store(Tournament& tournament, GameId game, const GameResult& result);

}  // namespace quorvane_application::commands::results
