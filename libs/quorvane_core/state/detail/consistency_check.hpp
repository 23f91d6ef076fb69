#pragma once

// The consistency check over a builder's fields. The phases that do not depend on the role type
// live in consistency_check.cpp; the walk over the rounds' encounters is generic.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "quorvane_core/state/consistency.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::state::consistency {

namespace detail {

/// The enrolment each participant's later checks use: the first of its enrolments in the order
/// of (participant, pairing number, entry, withdrawal).
using Enrolled = std::map<ParticipantId, const snapshot::Enrolment*>;

/// Duplicate participants and pairing numbers, withdrawals not after entry.
Enrolled check_enrolments(std::span<const snapshot::Enrolment> enrolments, std::vector<SnapshotError>& errors);

/// Repeated round numbers, then the first gap in 1, 2, 3 ...
void check_round_numbers(std::vector<RoundNumber> numbers, std::vector<SnapshotError>& errors);

/// Values and random events addressed to participants without an enrolment.
void check_configuration(const rules::config::configuration::TournamentConfiguration& configuration,
                         const Enrolled& enrolled, std::vector<SnapshotError>& errors);

/// Sorts the violations into their canonical order and removes exact repetitions.
void sort_and_deduplicate(std::vector<SnapshotError>& errors);

}  // namespace detail

template <domain::encounter::Role R>
std::vector<SnapshotError> check(const snapshot::SnapshotBuilder<R>& builder) {
    using domain::result::ResultRealization;
    std::vector<SnapshotError> errors;

    const detail::Enrolled enrolled = detail::check_enrolments(builder.enrolments(), errors);

    std::vector<RoundNumber> numbers;
    numbers.reserve(builder.rounds().size());
    for (const auto& round : builder.rounds()) numbers.push_back(round.round());
    detail::check_round_numbers(std::move(numbers), errors);

    std::set<EncounterId> encounters;
    for (const auto& round : builder.rounds())
        for (const auto& encounter : round.encounters())
            if (!encounters.insert(encounter.id()).second) errors.push_back(DuplicateEncounter{encounter.id()});

    const std::vector<R>& roles = builder.layout().roles();
    for (const auto& record : builder.rounds()) {
        const RoundNumber round = record.round();
        // Seats and participation records naming each participant in this round.
        std::map<ParticipantId, std::uint64_t> named;
        for (const auto& encounter : record.encounters()) {
            const auto& seats = encounter.seats();
            if (seats.size() != roles.size()) {
                errors.push_back(EncounterArity{round, encounter.id(), roles.size(), seats.size()});
            } else {
                // Seats are sorted by role, so their roles compare position by position.
                for (std::size_t i = 0; i < seats.size(); ++i) {
                    if (seats[i].role != roles[i]) {
                        errors.push_back(EncounterRoles{round, encounter.id()});
                        break;
                    }
                }
            }
            const auto& outcomes = encounter.state().outcomes();
            for (std::size_t i = 0; i < seats.size(); ++i) {
                const ParticipantId participant = seats[i].participant;
                ++named[participant];
                auto found = enrolled.find(participant);
                if (found == enrolled.end()) {
                    errors.push_back(UnknownParticipant{round, participant});
                    continue;
                }
                check_takes_part(round, *found->second, errors);
                // A completed encounter holds one outcome per seat; others hold none.
                if (i < outcomes.size() && outcomes[i].realization().kind() == ResultRealization::Kind::Withdrew &&
                    !found->second->withdrawal_round)
                    errors.push_back(WithdrewNotWithdrawn{round, encounter.id(), participant});
            }
        }
        for (const auto& participation : record.participations()) {
            ++named[participation.participant];
            auto found = enrolled.find(participation.participant);
            if (found == enrolled.end()) {
                errors.push_back(UnknownParticipant{round, participation.participant});
                continue;
            }
            check_record_window(round, participation, *found->second, errors);
        }
        for (const auto& [participant, count] : named)
            if (count >= 2) errors.push_back(ParticipantTwiceInRound{round, participant});
    }

    detail::check_configuration(builder.configuration(), enrolled, errors);
    detail::sort_and_deduplicate(errors);
    return errors;
}

}  // namespace quorvane_core::state::consistency
