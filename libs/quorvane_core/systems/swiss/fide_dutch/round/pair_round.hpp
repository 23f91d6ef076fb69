#pragma once

// The FIDE Dutch System (C.04.3) as a round pairing system. From a snapshot it derives every
// player's state, reads the round's configuration, checks that the round can be completed
// (Art. 1.9.3, under the relaxation profile when the strict round cannot be), pairs the score
// brackets from the highest down (Art. 1.3), each with the candidate its bracket selector
// proposes, moves each bracket's downfloaters into the next, gives the pairing-allocated bye,
// orders the boards and allocates their colours (Art. 5). Every rule-bound choice on that road
// is a decision of the execution record, so that it is recorded, explained and, where the rules
// leave it open, settled by the decision policy. Nothing is kept between calls.

#include <cstdint>
#include <functional>
#include <set>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/accelerated.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::pair_round {

using boards::RoundPairing;
using chess::colour::ChessColour;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using error::DutchError;
using procedures::pipeline::Execution;
using procedures::pipeline::Interrupt;
using selection::BracketSelector;
using state::snapshot::TournamentSnapshot;

/// The bracket selector the engine pairs with: the search by weighted matchings, confirmed on every
/// bracket by the judge of the rule-order walk, which chooses itself where the search does not
/// apply. Every user of the engine takes it from here.
inline constexpr BracketSelector default_selector = selection::accelerated::select_accelerated;

/// The steps of pairing a round, in the order they come; the bracket steps come once per bracket.
enum class RoundStep : std::uint8_t {
    /// The players' state, eligibility, scoring, round facts and played pairs.
    Derivation,
    /// Whether the whole round can be completed (C4), strictly and, where that fails, relaxed;
    /// with the feasibility and relaxation decisions.
    Completion,
    /// One bracket's parameters (MaxPairs, M1) and context.
    BracketParameters,
    /// One bracket's candidate chosen by the selector and decided.
    BracketSelection,
    /// The pairing-allocated bye.
    Bye,
    BoardOrder,
    /// The colours of every board, the initial colour decided where it is needed.
    Colours,
};

/// Hears of each step of a round as it ends, with the bracket's number for the bracket steps
/// (0 for the others): a developer's measure of where a round's time goes.
using StepListener = std::function<void(RoundStep step, std::uint32_t bracket)>;

/// The FIDE Dutch System with the bracket selector it pairs with and the participants announced
/// absent from the round it pairs. A plain value; it can pair any number of rounds.
struct FideDutchSystem {
    /// Proposes each bracket's candidates; a system without one is a defect of its owner.
    BracketSelector selector = default_selector;
    /// Announced absent: left out of the round's players, so neither paired nor given the bye.
    std::set<ParticipantId> absent;

    using Pairing = RoundPairing;

    /// Pairs `round` of the snapshot, every decision through `execution`. Ends with invalid input
    /// naming one problem when the round's facts or configuration cannot be paired from (the
    /// derivation, the eligibility, the scoring points, the number of rounds, the round facts,
    /// the played pairs, the initial colour), with the stop a decision recorded, with any other
    /// interrupt of the execution unchanged, and with a system defect for every other Dutch
    /// error, which means the engine contradicts itself. The snapshot is only read.
    Result<RoundPairing, Interrupt> pair_round(const TournamentSnapshot<ChessColour>& snapshot, RoundNumber round,
                                               Execution& execution) const;
    /// The same pairing, telling `on_step` of every step as it ends.
    Result<RoundPairing, Interrupt> pair_round(const TournamentSnapshot<ChessColour>& snapshot, RoundNumber round,
                                               Execution& execution, const StepListener& on_step) const;
};

static_assert(procedures::scheduling::RoundPairingSystem<FideDutchSystem, ChessColour>);

/// Invalid input with the one problem the error describes: its code, message and arguments.
Interrupt input(const DutchError& error);
/// The scheduling engine's system defect carrying the error's code, message and arguments.
Interrupt defect(const DutchError& error);

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::pair_round
