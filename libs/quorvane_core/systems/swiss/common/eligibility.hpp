#pragma once

// Which participants are to be paired in a round, and why every other one is not.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::eligibility {

using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using error::SwissError;

/// Why a participant is not paired in the round, in the order the tests are made.
enum class ExclusionReason : std::uint8_t { NotYetEntered = 0, Withdrawn = 1, Absent = 2 };

struct RoundEligibility {
    std::vector<ParticipantId> players;                  // to be paired, ascending
    std::map<ParticipantId, ExclusionReason> exclusions;  // every other participant of the state
    RoundNumber round;                                    // the round the state was derived for

    /// Classifies every participant of the derived state by the first test that holds: not
    /// yet entered (the round is before its entry round), withdrawn (its withdrawal round is at
    /// or before the round), announced absent, else to be paired. An absent participant the
    /// state does not hold is refused with SWS_UNKNOWN_PARTICIPANT, the smallest one first.
    template <domain::encounter::Role R>
    static Result<RoundEligibility, SwissError> of(const state::derive::DerivedState<R>& state,
                                                   const std::set<ParticipantId>& absent) {
        for (ParticipantId participant : absent)
            if (state.find(participant) == nullptr) return fail(error::UnknownParticipant{participant});
        RoundEligibility eligibility{{}, {}, state.round};
        for (const auto& participant : state.participants) {
            if (state.round < participant.entry_round)
                eligibility.exclusions.emplace(participant.participant, ExclusionReason::NotYetEntered);
            else if (participant.withdrawal_round && *participant.withdrawal_round <= state.round)
                eligibility.exclusions.emplace(participant.participant, ExclusionReason::Withdrawn);
            else if (absent.contains(participant.participant))
                eligibility.exclusions.emplace(participant.participant, ExclusionReason::Absent);
            else
                eligibility.players.push_back(participant.participant);
        }
        return eligibility;
    }

    bool operator==(const RoundEligibility&) const = default;
};

}  // namespace quorvane_core::systems::swiss::common::eligibility
