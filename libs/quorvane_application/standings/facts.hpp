#pragma once

// The compact, checked picture of a tournament that standings are computed from: who takes part
// (with pairing number and rating), what a win, a draw and a loss are worth, and what every
// participant did in every round. The facts are recorded one by one and checked as they come;
// the `View` reads them up to a round and classifies every participant's round the way the
// tie-breaks need it. Nothing is cached: facts and views are values built anew for every
// request.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/standings/units.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::standings::facts {

using errors::ApplicationError;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::systems::swiss::common::parameters::ScoringPoints;
using types::Outcome;
using types::PlayerId;
using types::Points;
using types::Round;
using types::Tpn;

struct PlayerFact {
    Tpn tpn;
    std::optional<std::uint32_t> rating;  // the international rating
    bool operator==(const PlayerFact&) const = default;
};

/// What one participant did in one round, as recorded.
struct Raw {
    struct Game {
        Outcome outcome;  // this participant's side
        PlayerId opponent;
        ChessColour colour;
        bool operator==(const Game&) const = default;
    };
    struct Participation {
        ParticipationKind kind;
        Points points;
        bool operator==(const Participation&) const = default;
    };
    std::variant<Game, Participation> value;
    bool operator==(const Raw&) const = default;
};

/// How a participant's round counts for the tie-breaks. The classes FORFEIT_LOSS and
/// OFF_ROUND_UP_TO_DRAW are the voluntarily unplayed rounds, which the cuts remove first.
enum class EntryClass : std::uint8_t {
    Played,               // a game both sides played
    ForfeitWin,           // this side won by forfeit
    ForfeitLoss,          // this side lost by forfeit, or by withdrawal
    GameNotPlayed,        // not played on this side, or played on this side only
    PairingAllocatedBye,  // the pairing-allocated bye
    OffRoundAboveDraw,    // another round without a game, worth more than a draw
    OffRoundUpToDraw,     // another round without a game, worth a draw or less
};

/// One participant in one round, as the tie-breaks read it.
struct ViewEntry {
    Points points;
    std::optional<PlayerId> opponent;  // present for games only
    EntryClass entry_class;
    ChessColour colour;  // White for a round without a game
    bool won;            // the nominal result of a game is a win
    bool operator==(const ViewEntry&) const = default;
};

/// The facts read up to a round: every participant has exactly one entry per round 1 to R.
struct View {
    std::optional<std::uint32_t> unrated_rating;
    Points win;
    Points draw;
    Points loss;
    std::map<PlayerId, Tpn> pairing_numbers;
    std::map<PlayerId, std::optional<std::uint32_t>> ratings;
    std::map<PlayerId, std::vector<ViewEntry>> entries;  // rounds 1 to R in order
    std::uint32_t round;                                 // R, at least 1
    /// The least common multiple of the denominators of the scoring and of every entry's points:
    /// the tie-breaks count in units of its inverse.
    std::uint64_t denominator = 1;

    /// The participant's entry of round r (1 to R); a participant or round outside the view is
    /// a defect of the caller.
    const ViewEntry& entry(PlayerId player, std::uint32_t r) const;
    /// The points as a whole number of 1/`denominator`: the scoring's, or an entry's (other points
    /// are a defect of the caller).
    units::Units units(Points points) const;
    bool operator==(const View&) const = default;
};

class StandingsFacts {
public:
    /// Facts under this scoring, with no participant and no round yet. The scoring must order
    /// the results: win > draw > loss >= 0 (APP_INVALID_STANDINGS_FACTS, problem "scoring").
    static Result<StandingsFacts, ApplicationError> make(std::optional<std::uint32_t> unrated_rating,
                                                         ScoringPoints scoring);

    /// Records a participant: APP_INVALID_STANDINGS_FACTS when it is recorded already
    /// (duplicate_player) or another one has its pairing number (duplicate_tpn).
    Result<void, ApplicationError> player(PlayerId id, Tpn tpn, std::optional<std::uint32_t> rating);
    /// Records a game of the round, both sides. Refused, in this order, as self_pairing, then
    /// unknown_player or duplicate_record for White, then for Black.
    Result<void, ApplicationError> game(Round round, PlayerId white, PlayerId black, const Outcome& white_outcome,
                                        const Outcome& black_outcome);
    /// Records a round without a game: unknown_player, or duplicate_record when the participant
    /// has a record of the round already.
    Result<void, ApplicationError> participation(Round round, PlayerId player, ParticipationKind kind, Points points);

    /// The facts read up to round R: "empty" without participants; "missing_record" for the
    /// first round and participant (in that order) without a record; "realizations" when both
    /// sides of a game are forfeit wins, naming the participant met first. DOM_POINTS_OVERFLOW
    /// when the points have no common denominator below 2^64 (no tournament's points can: their
    /// range is checked when they are given).
    Result<View, ApplicationError> view(Round round) const;

    const std::optional<std::uint32_t>& unrated_rating() const { return unrated_rating_; }
    const ScoringPoints& scoring() const { return scoring_; }
    const std::map<PlayerId, PlayerFact>& players() const { return players_; }
    const std::map<std::pair<Round, PlayerId>, Raw>& records() const { return records_; }

    bool operator==(const StandingsFacts&) const = default;

private:
    StandingsFacts(std::optional<std::uint32_t> unrated_rating, ScoringPoints scoring)
        : unrated_rating_(unrated_rating), scoring_(scoring) {}

    std::optional<std::uint32_t> unrated_rating_;
    ScoringPoints scoring_;
    std::map<PlayerId, PlayerFact> players_;
    std::set<Tpn> pairing_numbers_;  // of the players, for the duplicate check
    std::map<std::pair<Round, PlayerId>, Raw> records_;
};

/// The facts of the tournament up to the round, in this order: the scoring (its SWS_ or CFG_
/// error, or problem "scoring"), every participant in the enrolments' order with its
/// international rating, then round by round every game and every participation record. A round
/// that has not been paired is refused with APP_ROUND_NOT_PAIRED, one with a game without a
/// result with APP_ROUND_NOT_COMPLETE: there are no standings after it yet.
Result<StandingsFacts, ApplicationError> standings_facts(const tournament::Tournament& tournament, Round round);

}  // namespace quorvane_application::standings::facts
