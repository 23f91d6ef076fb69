#pragma once

// The consistency check over a builder's fields. The phases that do not depend on the role type
// live in consistency_check.cpp; the walk over the rounds' encounters is generic.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/state/consistency.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::state::consistency {

namespace detail {

/// The enrolment each participant's later checks use: the first of its enrolments in the order
/// of (participant, pairing number, entry, withdrawal), kept as a compact array sorted by
/// participant, in which every seat of every round is looked up.
class Enrolled {
public:
    /// The first enrolment of each participant, ascending by participant.
    explicit Enrolled(std::vector<const snapshot::Enrolment*> first_per_participant);

    std::size_t size() const { return participants_.size(); }
    /// The participant's position in the array, or none when it has no enrolment.
    std::optional<std::size_t> position(ParticipantId participant) const;
    const snapshot::Enrolment& at(std::size_t position) const { return *enrolments_[position]; }
    /// The participant's enrolment, or null when it has none.
    const snapshot::Enrolment* find(ParticipantId participant) const {
        auto found = position(participant);
        return found ? enrolments_[*found] : nullptr;
    }

private:
    std::vector<ParticipantId> participants_;
    std::vector<const snapshot::Enrolment*> enrolments_;
};

/// Duplicate participants and pairing numbers, withdrawals not after entry.
Enrolled check_enrolments(std::span<const snapshot::Enrolment> enrolments, std::vector<SnapshotError>& errors);

/// Repeated round numbers, then the first gap in 1, 2, 3 ...
void check_round_numbers(std::vector<RoundNumber> numbers, std::vector<SnapshotError>& errors);

/// Values and random events addressed to participants without an enrolment.
void check_configuration(const rules::config::configuration::TournamentConfiguration& configuration,
                         const Enrolled& enrolled, std::vector<SnapshotError>& errors);

/// Every identifier that occurs more than once, once each, ascending; sorts the list in place.
template <class Id>
std::vector<Id> repeated(std::vector<Id>& ids) {
    std::sort(ids.begin(), ids.end());
    std::vector<Id> twice;
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i] == ids[i - 1] && (twice.empty() || twice.back() != ids[i])) twice.push_back(ids[i]);
    return twice;
}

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

    std::vector<EncounterId> encounters;
    for (const auto& round : builder.rounds())
        for (const auto& encounter : round.encounters()) encounters.push_back(encounter.id());
    for (EncounterId encounter : detail::repeated(encounters)) errors.push_back(DuplicateEncounter{encounter});

    const std::vector<R>& roles = builder.layout().roles();
    // Per round, how often each enrolled participant is named by a seat or a participation
    // record, and every naming of a participant without an enrolment.
    std::vector<std::uint32_t> named(enrolled.size(), 0);
    std::vector<std::size_t> named_positions;
    std::vector<ParticipantId> named_unknown;
    auto name = [&](ParticipantId participant) -> const snapshot::Enrolment* {
        auto at = enrolled.position(participant);
        if (!at) {
            named_unknown.push_back(participant);
            return nullptr;
        }
        if (named[*at]++ == 0) named_positions.push_back(*at);
        return &enrolled.at(*at);
    };
    for (const auto& record : builder.rounds()) {
        const RoundNumber round = record.round();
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
                const snapshot::Enrolment* enrolment = name(participant);
                if (enrolment == nullptr) {
                    errors.push_back(UnknownParticipant{round, participant});
                    continue;
                }
                check_takes_part(round, *enrolment, errors);
                // A completed encounter holds one outcome per seat; others hold none.
                if (i < outcomes.size() && outcomes[i].realization().kind() == ResultRealization::Kind::Withdrew &&
                    !enrolment->withdrawal_round)
                    errors.push_back(WithdrewNotWithdrawn{round, encounter.id(), participant});
            }
        }
        for (const auto& participation : record.participations()) {
            const snapshot::Enrolment* enrolment = name(participation.participant);
            if (enrolment == nullptr) {
                errors.push_back(UnknownParticipant{round, participation.participant});
                continue;
            }
            check_record_window(round, participation, *enrolment, errors);
        }
        // A second game, a game and a record, or two records; the final sort orders them.
        for (std::size_t at : named_positions) {
            if (named[at] >= 2) errors.push_back(ParticipantTwiceInRound{round, enrolled.at(at).participant});
            named[at] = 0;
        }
        named_positions.clear();
        for (ParticipantId participant : detail::repeated(named_unknown))
            errors.push_back(ParticipantTwiceInRound{round, participant});
        named_unknown.clear();
    }

    detail::check_configuration(builder.configuration(), enrolled, errors);
    detail::sort_and_deduplicate(errors);
    return errors;
}

}  // namespace quorvane_core::state::consistency
