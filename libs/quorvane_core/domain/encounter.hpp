#pragma once

// An encounter (a game) of any kind, generic over the role type R of its seats (for chess the
// colour). Its two constructors guarantee the invariants every reader relies on: seats sorted by
// role and then participant, at least two of them, nobody seated twice, and a completed
// encounter holding exactly one outcome per seat, in seat order, whose outcomes fit together.
// Roles are not checked against the tournament's layout here; the snapshot check does that.

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/detail/encounter_checks.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::domain::encounter {

using encoding::canonical::CanonicalWriter;
using ids::EncounterId;
using ids::ParticipantId;
using result::ParticipantOutcome;

/// What a role type offers: a total order (seats sort by it) and a canonical encoding.
template <class R>
concept Role = std::copyable<R> && std::totally_ordered<R> && encoding::canonical::CanonicalEncode<R>;

template <Role R>
struct Seat {
    R role;
    ParticipantId participant;

    bool operator==(const Seat&) const = default;
    /// By role, then by participant.
    friend bool operator<(const Seat& a, const Seat& b) {
        if (a.role < b.role) return true;
        if (b.role < a.role) return false;
        return a.participant < b.participant;
    }
};

/// The kind of an encounter's state, in this order.
enum class StateKind : std::uint8_t { Scheduled, Adjourned, Completed };

template <Role R>
class Encounter;

/// Scheduled, Adjourned, or Completed with one outcome per seat in seat order. A completed
/// state is made only by `Encounter::completed`, which checks its outcomes.
class State {
public:
    static State scheduled() { return State(StateKind::Scheduled, {}); }
    static State adjourned() { return State(StateKind::Adjourned, {}); }

    StateKind kind() const { return kind_; }
    /// The outcomes of a completed encounter, in seat order; empty otherwise.
    const std::vector<ParticipantOutcome>& outcomes() const { return outcomes_; }

    bool operator==(const State&) const = default;

private:
    template <Role R>
    friend class Encounter;
    State(StateKind kind, std::vector<ParticipantOutcome> outcomes) : kind_(kind), outcomes_(std::move(outcomes)) {}

    StateKind kind_;
    std::vector<ParticipantOutcome> outcomes_;
};

template <Role R>
class Encounter {
public:
    /// A scheduled or adjourned encounter, its seats sorted; refused with
    /// EncounterTooFewParticipants or DuplicateEncounterParticipant. A completed state is a
    /// defect of the caller: completed encounters are made by `completed`, which checks the
    /// outcomes against the seats.
    static Result<Encounter, error::DomainError> without_result(EncounterId id, std::vector<Seat<R>> seats, State state) {
        if (state.kind() == StateKind::Completed)
            throw Defect("Encounter::without_result was given a completed state");
        std::stable_sort(seats.begin(), seats.end());
        TRY(detail::check_seat_participants(participants_of(seats)));
        return Encounter(id, std::move(seats), std::move(state));
    }

    /// A completed encounter from each seat with its outcome, in any order; refused with a seat
    /// fault first, then with the first broken rule of the outcomes taken together.
    static Result<Encounter, error::DomainError> completed(EncounterId id,
                                                           std::vector<std::pair<Seat<R>, ParticipantOutcome>> results) {
        std::stable_sort(results.begin(), results.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Seat<R>> seats;
        std::vector<ParticipantOutcome> outcomes;
        seats.reserve(results.size());
        outcomes.reserve(results.size());
        for (auto& [seat, outcome] : results) {
            seats.push_back(std::move(seat));
            outcomes.push_back(std::move(outcome));
        }
        TRY(detail::check_seat_participants(participants_of(seats)));
        TRY(detail::check_outcomes(outcomes));
        return Encounter(id, std::move(seats), State(StateKind::Completed, std::move(outcomes)));
    }

    EncounterId id() const { return id_; }
    /// Sorted by role, then participant.
    const std::vector<Seat<R>>& seats() const { return seats_; }
    const State& state() const { return state_; }

    /// The identifier, the state's kind as one byte (the outcomes travel with the seats), then
    /// the set of seats: each its role, its participant and, when completed, a presence byte 1
    /// and its outcome, else the byte 0.
    void encode(CanonicalWriter& writer) const {
        id_.encode(writer);
        writer.u8(static_cast<std::uint8_t>(state_.kind()));
        std::vector<SeatEncoding> seats;
        seats.reserve(seats_.size());
        const bool completed = state_.kind() == StateKind::Completed;
        for (std::size_t i = 0; i < seats_.size(); ++i)
            seats.push_back({&seats_[i], completed ? &state_.outcomes()[i] : nullptr});
        writer.set(seats);
    }

    bool operator==(const Encounter&) const = default;

private:
    struct SeatEncoding {
        const Seat<R>* seat;
        const ParticipantOutcome* outcome;  // null unless the encounter is completed
        void encode(CanonicalWriter& writer) const {
            seat->role.encode(writer);
            seat->participant.encode(writer);
            if (outcome) {
                writer.u8(1);
                outcome->encode(writer);
            } else {
                writer.u8(0);
            }
        }
    };

    Encounter(EncounterId id, std::vector<Seat<R>> seats, State state)
        : id_(id), seats_(std::move(seats)), state_(std::move(state)) {}

    static std::vector<ParticipantId> participants_of(const std::vector<Seat<R>>& seats) {
        std::vector<ParticipantId> participants;
        participants.reserve(seats.size());
        for (const Seat<R>& seat : seats) participants.push_back(seat.participant);
        return participants;
    }

    EncounterId id_;
    std::vector<Seat<R>> seats_;
    State state_;
};

}  // namespace quorvane_core::domain::encounter
