#pragma once

// The per-participant view of a tournament before a round is paired: for every enrolled
// participant what it did in each earlier round and its exact score, and for every pair that
// shared an encounter the list of their meetings. Colour histories, preferences and floats are
// not kept here; the Swiss rules compute them from the history entries.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/history.hpp"
#include "quorvane_core/state/participant_state.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::state::derive {

using arguments::Argument;
using domain::encounter::Role;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using history::Meeting;
using participant_state::ParticipantState;

/// The round needs the history of more rounds than the snapshot records.
struct RoundBeyondHistory {
    RoundNumber round;
    RoundNumber latest;  // the last recorded round plus one
    std::string_view code() const { return "STA_ROUND_BEYOND_HISTORY"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundBeyondHistory&) const = default;
};

struct ScoreOverflow {
    ParticipantId participant;
    std::string_view code() const { return "STA_SCORE_OVERFLOW"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ScoreOverflow&) const = default;
};

class StateError : public ErrorCases<RoundBeyondHistory, ScoreOverflow> {
public:
    using ErrorCases::ErrorCases;
    /// The code, ": " and the message.
    std::string display() const;
};

/// An ordered pair of participants, the lower identifier first.
using Pair = std::pair<ParticipantId, ParticipantId>;

template <Role R>
struct DerivedState {
    /// One per enrolment, ordered by participant, so a participant is found by bisection.
    std::vector<ParticipantState<R>> participants;
    /// Every pair that shared an encounter in the derived rounds, its meetings in the order
    /// they happened.
    std::map<Pair, std::vector<Meeting<R>>> meetings;
    /// The round the state was derived for.
    RoundNumber round;

    /// The participant's state, or null when it is not enrolled.
    const ParticipantState<R>* find(ParticipantId participant) const {
        auto at = std::lower_bound(participants.begin(), participants.end(), participant,
                                   [](const ParticipantState<R>& state, ParticipantId id) { return state.participant < id; });
        return at != participants.end() && at->participant == participant ? &*at : nullptr;
    }

    bool operator==(const DerivedState&) const = default;
};

/// The state before `target` is paired, made from the rounds before it: exactly target - 1
/// history entries per participant, the k-th for round k. Refused with RoundBeyondHistory when
/// the snapshot records fewer rounds (later rounds are ignored), and with ScoreOverflow for the
/// first participant, in enrolment order, whose exact score does not fit in points.
template <Role R>
Result<DerivedState<R>, StateError> derive(const snapshot::TournamentSnapshot<R>& snapshot, RoundNumber target);

}  // namespace quorvane_core::state::derive

#include "quorvane_core/state/detail/derive.hpp"
