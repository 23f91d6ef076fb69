#pragma once

// The derivation of a snapshot's per-participant state, generic over the role type.

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "quorvane_core/state/derive.hpp"

namespace quorvane_core::state::derive {

template <Role R>
Result<DerivedState<R>, StateError> derive(const snapshot::TournamentSnapshot<R>& snapshot, RoundNumber target) {
    using history::Activity;
    using history::Game;
    using history::RoundEntry;
    using domain::result::ParticipantOutcome;

    const std::size_t derived = target.value() - 1;
    const auto& rounds = snapshot.rounds();
    if (rounds.size() < derived) {
        RoundNumber latest = RoundNumber::first();
        if (!rounds.empty()) {
            auto next = rounds.back().round().next();
            latest = next.ok() ? next.value() : target;
        }
        return fail(RoundBeyondHistory{target, latest});
    }

    std::map<ParticipantId, std::vector<RoundEntry<R>>> histories;
    for (const auto& enrolment : snapshot.enrolments()) histories[enrolment.participant].reserve(derived);
    std::map<Pair, std::vector<Meeting<R>>> meetings;

    for (std::size_t k = 0; k < derived; ++k) {
        const auto& record = rounds[k];
        std::map<ParticipantId, Activity<R>> activities;
        for (const auto& encounter : record.encounters()) {
            const auto& seats = encounter.seats();
            const auto& state = encounter.state();
            const history::ResultKind result = history::result_kind(state);
            // A completed encounter holds one outcome per seat, in seat order.
            auto outcome_of = [&](std::size_t seat) -> std::optional<ParticipantOutcome> {
                if (state.kind() != domain::encounter::StateKind::Completed) return std::nullopt;
                return state.outcomes()[seat];
            };
            for (std::size_t i = 0; i < seats.size(); ++i) {
                for (std::size_t j = i + 1; j < seats.size(); ++j) {
                    const bool in_order = seats[i].participant < seats[j].participant;
                    const std::size_t lower = in_order ? i : j;
                    const std::size_t higher = in_order ? j : i;
                    meetings[Pair{seats[lower].participant, seats[higher].participant}].push_back(Meeting<R>{
                        {outcome_of(lower), seats[lower].participant, seats[lower].role},
                        {outcome_of(higher), seats[higher].participant, seats[higher].role},
                        encounter.id(),
                        record.round(),
                        state.kind(),
                        result,
                    });
                }
            }
            for (std::size_t i = 0; i < seats.size(); ++i) {
                std::vector<ParticipantId> opponents;
                opponents.reserve(seats.size() - 1);
                for (const auto& other : seats)
                    if (other.participant != seats[i].participant) opponents.push_back(other.participant);
                std::optional<ParticipantOutcome> outcome = outcome_of(i);
                const history::PlayState played = history::play_state(state.kind(), outcome);
                activities.insert_or_assign(seats[i].participant,
                                            Game<R>{std::move(outcome), std::move(opponents), encounter.id(),
                                                    seats[i].role, state.kind(), played, result});
            }
        }
        for (const auto& participation : record.participations())
            activities.insert_or_assign(participation.participant,
                                        history::Participation{participation.kind, participation.points});
        // Activities of participants without an enrolment are dropped here.
        for (auto& [participant, entries] : histories) {
            auto found = activities.find(participant);
            if (found == activities.end()) entries.push_back(RoundEntry<R>{history::NoRecord{}, record.round()});
            else entries.push_back(RoundEntry<R>{std::move(found->second), record.round()});
        }
    }

    std::vector<ParticipantState<R>> participants;
    participants.reserve(snapshot.enrolments().size());
    for (const auto& enrolment : snapshot.enrolments()) {
        std::vector<RoundEntry<R>> entries;
        if (auto taken = histories.extract(enrolment.participant)) entries = std::move(taken.mapped());
        // The exact sum in points; a sum that does not fit is refused, never widened or rounded.
        domain::points::Points score = domain::points::Points::zero();
        for (const RoundEntry<R>& entry : entries) {
            auto sum = score.checked_add(entry.points());
            if (!sum.ok()) return fail(ScoreOverflow{enrolment.participant});
            score = sum.value();
        }
        participants.push_back(ParticipantState<R>{std::move(entries), enrolment.participant, enrolment.pairing_number,
                                                   score, target, enrolment.entry_round, enrolment.withdrawal_round});
    }
    return DerivedState<R>{std::move(participants), std::move(meetings), target};
}

}  // namespace quorvane_core::state::derive
