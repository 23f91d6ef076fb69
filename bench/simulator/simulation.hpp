#pragma once

// Plays a seeded tournament round by round: each round is paired by the FIDE Dutch engine
// through the scheduling engine, checked, recorded with drawn results, and the next round's
// snapshot is built from the record. What each round cost is reported as it is paired.
//
// The simulator is a developer's tool, in the spirit of a chess engine's bench: its signature,
// a digest over every pairing it made, changes whenever the engine pairs any round otherwise.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "simulator/error.hpp"
#include "simulator/tournament.hpp"

namespace bench::simulator {

using quorvane_core::systems::swiss::fide_dutch::selection::BracketSelector;

/// The size of a bracket's objective board, the input of the accelerated search.
struct BoardSize {
    std::size_t components = 0;
    /// The binary logarithm of the product of (range + 1) over its components: the bits its
    /// packed weights take (the search needs at most 100).
    double bits = 0;
};

/// Where a round's processor time went, step by step.
struct StepTimes {
    /// The round's snapshot built from the recorded facts, as an import builds it.
    std::chrono::nanoseconds import{0};
    /// The players' state and the round facts.
    std::chrono::nanoseconds derivation{0};
    /// The completion check of the whole round with its decisions.
    std::chrono::nanoseconds completion{0};
    struct Bracket {
        std::uint32_t number = 0;
        /// Its moved-down players and residents.
        std::size_t players = 0;
        /// Its parameters MaxPairs and M1, and its context.
        std::chrono::nanoseconds parameters{0};
        /// The selector's choice and its decision.
        std::chrono::nanoseconds selection{0};
    };
    std::vector<Bracket> brackets;
    std::chrono::nanoseconds bye{0};
    std::chrono::nanoseconds board_order{0};
    std::chrono::nanoseconds colours{0};
};

/// What one round cost the engine.
struct RoundFigures {
    std::uint32_t round = 0;
    std::uint64_t boards = 0;
    bool bye = false;
    /// Paired under the relaxation profile: no legal round existed.
    bool relaxed = false;
    /// Only when the round was counted (`SimulationOptions::count`).
    std::optional<std::uint64_t> brackets;
    /// The candidates the bracket selections judged, over all brackets.
    std::optional<std::uint64_t> candidates;
    /// The brackets whose candidate the rule-order walk chose.
    std::optional<std::uint64_t> walked_brackets;
    /// The widest objective board of the round's brackets (most bits, then most components),
    /// when counted.
    std::optional<BoardSize> largest_board;
    /// The scheduling engine's call, wall-clock.
    std::chrono::nanoseconds time{0};
    /// The processor time the process spent in that call (the engine runs on one thread).
    std::chrono::nanoseconds cpu_time{0};
    /// The process's peak resident set so far (getrusage), in KiB.
    std::int64_t peak_kib = 0;
    /// The steps of the counting pass, and the import of the scheduled pairing, when counted.
    std::optional<StepTimes> steps;
};

struct SimulationOptions {
    /// The bracket selector the engine pairs with.
    BracketSelector selector;
    /// Counts brackets and candidates by pairing each round a second time, outside the
    /// scheduling engine, through an execution whose trace sink counts (and checks that the
    /// second pairing is the first), and times the steps of that second pairing.
    bool count = false;
    /// Checks every round on the simulator's own record: everybody to be paired paired once, the
    /// boards numbered with colours and a rule, no repeated game, no ineligible bye and no
    /// absolute colour conflict outside the departures a relaxed round declares.
    bool check = true;
};

/// The pairings of a tournament's rounds, in order.
using Pairings = std::vector<RoundPairing>;

/// Plays the tournament of `spec` to its last round; `on_round` hears of each round as soon as
/// it is paired. Pairs under a relaxation profile that permits every departure, so that a round
/// with no legal pairing (a small field late in a long event) is still paired, as a relaxed
/// round. The first failure ends the tournament.
quorvane_core::Result<Pairings, SimulationError> simulate(
    const TournamentSpec& spec, const SimulationOptions& options,
    const std::function<void(const RoundFigures&)>& on_round = nullptr);

/// Plays the tournament of `spec` to its last round as `simulate` does and gives the snapshot of
/// everything it recorded: every round with its results.
quorvane_core::Result<ChessSnapshot, SimulationError> played_snapshot(const TournamentSpec& spec,
                                                                      const SimulationOptions& options);

/// A digest over the pairings of several tournaments, fed one tournament at a time.
class Signature {
public:
    /// Every round of one tournament: its number, each board (White, Black, colour rule) and
    /// the bye (participant and points).
    void add(const Pairings& tournament);
    /// SHA-256 over everything added, 64 hexadecimal digits.
    std::string hex() const;

private:
    quorvane_core::encoding::canonical::CanonicalWriter writer_;
};

}  // namespace bench::simulator
