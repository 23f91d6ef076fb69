#pragma once

// How a tournament's standings are ranked: the tie-break sequence and where it came from, the
// rule for participants still tied after every tie-break, the rating assumed for unrated
// participants, the corrections made to the tie-break settings after play began, and the
// drawings of lots that decided remaining ties.
//
// The tie-break settings are fixed once the first round is paired (they must be announced
// before the start, FIDE tie-break regulations); afterwards they change only by a recorded
// correction, which notes the round from which it applies and what it replaced. The tournament
// aggregate enforces that rule; the values here are plain records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_application::standings::settings {

using descriptor::TieBreakSequence;
using errors::ApplicationError;
using types::PlayerId;
using types::Round;

/// Where the sequence in force came from: defined for this tournament (every correction gives
/// this source), or supplied from outside (a TRF file).
enum class SequenceSource : std::uint8_t { TournamentDefined, ExternallySupplied };
/// "TOURNAMENT_DEFINED", "EXTERNALLY_SUPPLIED".
std::string_view keyword(SequenceSource source);

/// What happens to participants still tied after every tie-break: a drawing of lots orders
/// them (recorded per tied group and round), or they share the rank.
enum class RemainingTies : std::uint8_t { DrawingOfLots, Shared };
/// "DRAWING_OF_LOTS", "SHARED".
std::string_view keyword(RemainingTies rule);

struct SequenceInForce {
    TieBreakSequence sequence;
    SequenceSource source;
    bool operator==(const SequenceInForce&) const = default;
};

/// A change of the tie-break settings after the first round was paired.
struct TieBreakCorrection {
    Round before_round;  // the first round whose standings it concerns: last paired round + 1
    std::optional<TieBreakSequence> replaced_sequence;
    RemainingTies replaced_remaining_ties;
    std::optional<TieBreakSequence> sequence;  // absent: no sequence
    RemainingTies remaining_ties;
    bool operator==(const TieBreakCorrection&) const = default;
};

/// The order a drawing of lots gave a tied group after a round, first placed first.
struct DrawingOfLots {
    Round round;
    std::vector<PlayerId> order;
    /// "app:system_random" when the system's random source drew the order; absent when the
    /// arbiter recorded a drawing made outside the system. Checked as a random method only when
    /// stored settings are checked.
    std::optional<std::string> method;
    bool operator==(const DrawingOfLots&) const = default;
};

struct StandingsSettings {
    std::optional<SequenceInForce> sequence;
    RemainingTies remaining_ties = RemainingTies::DrawingOfLots;
    /// The rating assumed for a participant without one where a tie-break needs a rating; not
    /// part of the fixed tie-break settings, so it may change at any time.
    std::optional<std::uint32_t> unrated_rating;
    std::vector<TieBreakCorrection> corrections;   // in the order made
    std::vector<DrawingOfLots> drawings_of_lots;  // in the order made

    // Builders for readers of stored settings; nothing is checked.
    StandingsSettings with_sequence(TieBreakSequence sequence, SequenceSource source) &&;
    StandingsSettings with_correction(TieBreakCorrection correction) &&;
    StandingsSettings with_drawing_of_lots(DrawingOfLots drawing) &&;

    bool operator==(const StandingsSettings&) const = default;
};

/// One problem of stored settings: where it is, in the document's notation
/// ("standings.corrections[0].before_round"), and the error.
struct PathError {
    std::string path;
    ApplicationError error;
    bool operator==(const PathError&) const = default;
};

/// Every problem of stored settings against the tournament they belong to (its snapshot and
/// its number of rounds, 0 when unknown), in this order:
///   - each correction: before_round from 2 (a correction follows the first pairing) up to the
///     next round to be paired, never before an earlier correction's, out of place or not
///     (correction_out_of_place); one that replaces the settings by the same settings, also
///     when it is out of place (correction_changes_nothing);
///   - the last correction must give the settings in force (last_correction_not_in_force);
///   - each drawing of lots: its round within the number of rounds (APP_ROUND_BEYOND_SCHEDULE),
///     each participant enrolled (APP_UNKNOWN_PLAYER), two or more participants each once
///     (drawing_of_lots_order), a valid random method (its CFG_ error), and no earlier drawing
///     for the same round and the same participants (drawing_of_lots_repeated).
std::vector<PathError> problems(
    const StandingsSettings& settings,
    const quorvane_core::state::snapshot::TournamentSnapshot<quorvane_core::chess::colour::ChessColour>& snapshot,
    std::uint32_t number_of_rounds);

}  // namespace quorvane_application::standings::settings
