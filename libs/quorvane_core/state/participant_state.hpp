#pragma once

// One participant's state before a round is paired: what it did in every earlier round and its
// score, with the enrolment facts that say whether it takes part in the round.

#include <optional>
#include <vector>

#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/history.hpp"

namespace quorvane_core::state::participant_state {

template <domain::encounter::Role R>
struct ParticipantState {
    std::vector<history::RoundEntry<R>> history;  // one entry per derived round, in round order
    domain::ids::ParticipantId participant;
    domain::ids::PairingNumber pairing_number;
    domain::points::Points score;  // the exact sum of the points of the history's entries
    domain::round::RoundNumber round;  // the round the state was derived for
    domain::round::RoundNumber entry_round;
    std::optional<domain::round::RoundNumber> withdrawal_round;

    bool operator==(const ParticipantState&) const = default;
};

}  // namespace quorvane_core::state::participant_state
