#pragma once

// The derivation of a snapshot's per-participant state, generic over the role type.

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/detail/participant_index.hpp"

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

    // One history per enrolment, at the enrolment's position: a snapshot's enrolments are
    // sorted by participant without repeats, so a participant's position is found by
    // `position_of`.
    const auto& enrolments = snapshot.enrolments();
    std::vector<ParticipantId> enrolled;
    enrolled.reserve(enrolments.size());
    for (const auto& enrolment : enrolments) enrolled.push_back(enrolment.participant);
    auto position = [&](ParticipantId participant) { return state::detail::position_of(enrolled, participant); };
    std::vector<std::vector<RoundEntry<R>>> histories(enrolled.size());
    for (auto& entries : histories) entries.reserve(derived);

    // Every meeting in the order it happened, with its pair; grouped by pair below.
    std::vector<Pair> pairs;
    std::vector<Meeting<R>> met;
    std::size_t seat_pairs = 0;
    for (std::size_t k = 0; k < derived; ++k)
        for (const auto& encounter : rounds[k].encounters())
            seat_pairs += encounter.seats().size() * (encounter.seats().size() - 1) / 2;
    pairs.reserve(seat_pairs);
    met.reserve(seat_pairs);

    std::vector<Activity<R>> activities(enrolled.size(), history::NoRecord{});
    for (std::size_t k = 0; k < derived; ++k) {
        const auto& record = rounds[k];
        // A later seat or record of the same participant replaces an earlier one; a checked
        // snapshot names nobody twice in a round. Participants without an enrolment are dropped.
        auto put = [&](ParticipantId participant, Activity<R> activity) {
            if (auto at = position(participant)) activities[*at] = std::move(activity);
        };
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
                    pairs.push_back(Pair{seats[lower].participant, seats[higher].participant});
                    met.push_back(Meeting<R>{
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
                put(seats[i].participant, Game<R>{std::move(outcome), std::move(opponents), encounter.id(), seats[i].role,
                                                  state.kind(), played, result});
            }
        }
        for (const auto& participation : record.participations())
            put(participation.participant, history::Participation{participation.kind, participation.points});
        for (std::size_t at = 0; at < histories.size(); ++at)
            histories[at].push_back(RoundEntry<R>{std::exchange(activities[at], history::NoRecord{}), record.round()});
    }

    // Grouped by pair, each pair's meetings staying in the order they happened: the positions
    // are sorted stably by pair, then the map is filled in key order, each insertion at its end.
    std::vector<std::size_t> order(met.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pairs[a] < pairs[b]; });
    std::map<Pair, std::vector<Meeting<R>>> meetings;
    for (std::size_t i : order) {
        if (meetings.empty() || meetings.rbegin()->first != pairs[i])
            meetings.emplace_hint(meetings.end(), pairs[i], std::vector<Meeting<R>>{});
        meetings.rbegin()->second.push_back(std::move(met[i]));
    }

    std::vector<ParticipantState<R>> participants;
    participants.reserve(enrolments.size());
    for (std::size_t at = 0; at < enrolments.size(); ++at) {
        const auto& enrolment = enrolments[at];
        std::vector<RoundEntry<R>> entries = std::move(histories[at]);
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
