/*
 * Runs the parts of the consistency check that do not depend on the role type. The enrolments come
 * first, because they yield the Enrolled index in which the walk over the rounds and the
 * configuration check look participants up. Each phase appends to one shared list in whatever
 * order it finds things, repeats included, and sort_and_deduplicate must run last to put that list
 * in its final form.
 */
#include "quorvane_core/state/detail/consistency_check.hpp"

#include <algorithm>

#include "quorvane_core/state/detail/participant_index.hpp"

namespace quorvane_core::state::consistency::detail {

using rules::config::parameter::ScopeKey;

// Both arrays share their positions, and the bisection needs them ascending by participant. The
// pointers are not owned: the enrolments they point to must outlive this object.
Enrolled::Enrolled(std::vector<const snapshot::Enrolment*> first_per_participant)
    : enrolments_(std::move(first_per_participant)) {
    participants_.reserve(enrolments_.size());
    for (const snapshot::Enrolment* enrolment : enrolments_) participants_.push_back(enrolment->participant);
}

std::optional<std::size_t> Enrolled::position(ParticipantId participant) const {
    return state::detail::position_of(participants_, participant);
}

Enrolled check_enrolments(std::span<const snapshot::Enrolment> enrolments, std::vector<SnapshotError>& errors) {
    std::vector<const snapshot::Enrolment*> ordered;
    ordered.reserve(enrolments.size());
    for (const snapshot::Enrolment& enrolment : enrolments) ordered.push_back(&enrolment);
    // Sorts pointers by the enrolments they point to, which leaves the caller's list untouched and
    // brings enrolments of one participant next to each other.
    std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return *a < *b; });

    std::vector<const snapshot::Enrolment*> first;
    std::vector<PairingNumber> numbers;
    first.reserve(ordered.size());
    numbers.reserve(ordered.size());
    for (const snapshot::Enrolment* enrolment : ordered) {
        if (!first.empty() && first.back()->participant == enrolment->participant)
            errors.push_back(DuplicateParticipant{enrolment->participant});
        else
            first.push_back(enrolment);
        // Repeated enrolments count too, so a participant listed twice with number 5 gives both a
        // duplicate participant and a duplicate number.
        numbers.push_back(enrolment->pairing_number);
        if (enrolment->withdrawal_round && *enrolment->withdrawal_round <= enrolment->entry_round)
            errors.push_back(
                WithdrawalNotAfterEntry{enrolment->participant, enrolment->entry_round, *enrolment->withdrawal_round});
    }
    for (PairingNumber number : repeated(numbers)) errors.push_back(DuplicatePairingNumber{number});
    return Enrolled(std::move(first));
}

void check_round_numbers(std::vector<RoundNumber> numbers, std::vector<SnapshotError>& errors) {
    for (RoundNumber number : repeated(numbers)) errors.push_back(DuplicateRound{number});
    // Relies on repeated() having just sorted the list in place. For 1, 2, 2, 4 it leaves 1, 2, 4,
    // and the loop then expects 3 and finds 4.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    // Distinct numbers ascending from 1: the i-th must be i + 1. Only the first gap is reported;
    // the numbers after it would all be off by the same gap.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i].value() != i + 1) {
            // numbers[i] > i + 1 here, so the expected round is a valid round number.
            errors.push_back(RoundsNotContiguous{RoundNumber::make(static_cast<std::uint32_t>(i + 1)).value(), numbers[i]});
            return;
        }
    }
}

void check_configuration(const rules::config::configuration::TournamentConfiguration& configuration,
                         const Enrolled& enrolled, std::vector<SnapshotError>& errors) {
    auto check_key = [&](const ScopeKey& key) {
        // Keys with any other scope name no participant and are passed over.
        if (const auto* at = std::get_if<ScopeKey::Participant>(&key.which()))
            if (enrolled.find(at->participant) == nullptr) errors.push_back(ConfigurationUnknownParticipant{at->participant});
    };
    for (const auto& [key, value] : configuration.values()) check_key(key.second);
    for (const auto& [key, event] : configuration.random_events()) check_key(event.at);
}

void sort_and_deduplicate(std::vector<SnapshotError>& errors) {
    std::sort(errors.begin(), errors.end());
    // std::unique drops only adjacent equals, hence the sort first. Two configuration values for
    // the same unknown participant end as one violation.
    errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
}

}  // namespace quorvane_core::state::consistency::detail
