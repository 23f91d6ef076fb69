#pragma once

// The boards of a paired round: the round's pairs in board order, the strongest pairs first,
// each with its colours and the colour rule of C.04.3 Art. 5.2 that decided them, together with
// the pairing-allocated bye.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pab.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::boards {

using chess::colour::ChessColour;
using colour::allocation::ColourRule;
using compatibility::ParticipantPair;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using error::DutchError;
using facts::RoundFacts;
using pab::PabAward;

struct RoundBoard {
    ParticipantId white;
    ParticipantId black;
    /// Counted from 1 in board order.
    std::uint32_t board;
    /// The colour rule that decided the colours, C.04.3 Art. 5.2.1 to 5.2.5.
    ColourRule rule;

    bool operator==(const RoundBoard&) const = default;
};

/// A paired round as the FIDE Dutch System gives it.
struct RoundPairing {
    /// In board order.
    std::vector<RoundBoard> boards;
    /// Absent in a round of an even number of players.
    std::optional<PabAward> bye;
    RoundNumber round;
    /// Present only when this round decided the initial colour itself (C.04.3 Art. 5.1): absent
    /// when it was configured or no board needed it.
    std::optional<ChessColour> initial_colour;

    bool operator==(const RoundPairing&) const = default;
};

/// The pairs in board order, each kept as given: sorted stably by the score of its higher-ranked
/// player, descending; then the sum of the two scores, descending; then the round pairing number
/// of its higher-ranked player, ascending. The higher-ranked player of a pair has the higher
/// score, or on equal scores the smaller pairing number. DUT_PLAYER_NOT_TO_BE_PAIRED for the
/// first player, pair by pair, that is not a player of the round; SWS_SCORE_OVERFLOW naming the
/// higher-ranked player of a pair whose sum of scores cannot be represented.
Result<std::vector<ParticipantPair>, DutchError> board_order(const RoundFacts& facts,
                                                             std::span<const ParticipantPair> pairs);

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::boards
