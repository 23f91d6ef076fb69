#pragma once

// A seeded random Swiss tournament for the simulator: a field of rated players, a few of them
// entering late, and the facts that happen between rounds: announced absences (zero points),
// requested byes, withdrawals, and after each round its results, drawn from the rating
// difference of each board, with draws and now and then a forfeit. How often these happen is
// the field's kind of events: rarely, or as often as in an everyday open. The tournament records every
// round as the arbiter would and builds the snapshot of the next round from those facts through
// the snapshot builder, so the engine pairs each round from exactly what a real tournament
// would hold.
//
// Every draw comes from one 64-bit Mersenne Twister, whose output the C++ standard fixes, with
// integer arithmetic only (no floating point, no standard distribution, whose algorithms differ
// between libraries): the same seed gives the same tournament everywhere.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "simulator/error.hpp"

namespace bench::simulator {

using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::points::Points;
using quorvane_core::systems::swiss::fide_dutch::round::boards::RoundPairing;
using ChessSnapshot = quorvane_core::state::snapshot::TournamentSnapshot<ChessColour>;

/// The points of a game: 1, ½, 0 or 3, 1, 0.
enum class Scoring : std::uint8_t { Standard, ThreeOneZero };

/// "1-0.5-0" or "3-1-0", as the command line names them.
std::string_view name(Scoring scoring);

/// How often a field's players enter late, withdraw, are absent, ask for a bye or lose a game by
/// forfeit.
enum class Events : std::uint8_t {
    /// Now and then: the fields of the bench signature.
    Rare,
    /// As in an everyday open: several half-point and zero-point byes announced for every round,
    /// a forfeit on one board in twenty-five, late entries up to round 4.
    Everyday,
};

/// "rare" or "everyday", as the command line names them.
std::string_view name(Events events);

/// The largest field a tournament holds.
inline constexpr std::uint32_t kMostPlayers = 9999;

/// What a seeded tournament is made of.
struct TournamentSpec {
    std::uint32_t players;
    std::uint32_t rounds;
    std::uint64_t seed;
    Scoring scoring = Scoring::Standard;
    Events events = Events::Rare;

    bool operator==(const TournamentSpec&) const = default;
};

/// Every award of the tournament, as configured (or as the schema's defaults give it).
struct Awards {
    Points win = Points::zero();
    Points draw = Points::zero();
    Points loss = Points::zero();
    /// The pairing-allocated bye.
    Points pab = Points::zero();
    Points absence = Points::zero();
    Points late_entry = Points::zero();
    /// A requested bye: the points of a draw.
    Points requested_bye = Points::zero();
};

struct Player {
    ParticipantId id;
    /// By rating, highest first.
    std::uint32_t pairing_number;
    std::int32_t rating;
    std::uint32_t entry_round;
    /// The first round he no longer plays.
    std::optional<std::uint32_t> withdrawal_round;
};

/// What the simulator knows of a player's past rounds, independently of the engine, to check
/// the rounds the engine pairs.
struct History {
    /// The colours of his played games, in order; forfeits are not played games.
    std::vector<ChessColour> colours;
    /// Everybody he played a game against.
    std::set<ParticipantId> opponents;
    /// He had the pairing-allocated bye, or a round he did not play gave him a win's points
    /// (C.04.1 Art. 4), so he may not receive it again.
    bool bye_barred = false;
    Points score = Points::zero();
};

/// The round about to be paired: who is announced absent from it and why.
struct RoundPlan {
    std::uint32_t round;
    /// Zero-point absences and requested byes, for the pairing system's absent set.
    std::set<ParticipantId> absent;
    std::set<ParticipantId> absences;
    std::set<ParticipantId> requested_byes;
    /// Everybody to be paired: entered, not withdrawn, not absent.
    std::set<ParticipantId> players;
};

class Tournament {
public:
    /// The field these settings describe: ratings, pairing numbers and late entries drawn from
    /// their seed, and the configuration of their scoring. Two to 9999 players (encounter
    /// identifiers number each round's boards from round · 10000) and at least one round.
    explicit Tournament(const TournamentSpec& spec);

    const TournamentSpec& spec() const { return spec_; }
    const Awards& awards() const { return awards_; }
    const std::vector<Player>& players() const { return players_; }
    const std::map<ParticipantId, History>& histories() const { return histories_; }
    const quorvane_core::rules::config::configuration::TournamentConfiguration& configuration() const {
        return configuration_;
    }
    /// The rounds recorded so far.
    std::uint32_t recorded() const { return static_cast<std::uint32_t>(rounds_.size()); }

    /// Draws what happens before the next round: withdrawals, absences and requested byes.
    RoundPlan plan();
    /// The snapshot of everything recorded so far, built through the snapshot builder.
    /// SIM_SNAPSHOT_REFUSED with the builder's refusal.
    quorvane_core::Result<ChessSnapshot, SimulationError> snapshot() const;
    /// Records the planned round as paired: a result for every board, the pairing-allocated bye
    /// and the planned participations. SIM_RESULT_REFUSED when the chess rules refuse a result.
    quorvane_core::Result<void, SimulationError> record(const RoundPlan& plan, const RoundPairing& pairing);

private:
    std::uint64_t draw(std::uint64_t bound) { return random_() % bound; }
    /// True with a probability of `per_mille` / 1000.
    bool chance(std::uint64_t per_mille) { return draw(1000) < per_mille; }
    /// The per-mille rates of the field's events.
    struct Rates {
        std::uint64_t late_entry;     // of the field
        std::uint64_t withdrawal;     // per player and round, from round 3 on
        std::uint64_t absence;        // announced, zero points, per player and round
        std::uint64_t requested_bye;  // the points of a draw, per player and round
        std::uint64_t forfeit;        // per board
    };
    static Rates rates(Events events);

    TournamentSpec spec_;
    std::mt19937_64 random_;
    Awards awards_;
    quorvane_core::rules::config::configuration::TournamentConfiguration configuration_;
    std::vector<Player> players_;
    std::map<ParticipantId, History> histories_;
    std::vector<quorvane_core::state::snapshot::RoundRecord<ChessColour>> rounds_;
};

}  // namespace bench::simulator
