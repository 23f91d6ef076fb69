#include "quorvane_core/systems/swiss/common/tpn.hpp"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/state/history.hpp"

namespace quorvane_core::systems::swiss::common::tpn {

namespace {

using Numbered = std::pair<ParticipantId, std::uint32_t>;

/// The two maps of the numbers, or the first number shared by two participants or participant
/// given two numbers.
Result<TpnIndex, SwissError> one_to_one(const std::vector<Numbered>& numbers) {
    TpnIndex index;
    for (const auto& [participant, number] : numbers) {
        auto [at_number, new_number] = index.by_tpn.emplace(number, participant);
        if (!new_number && at_number->second != participant)
            return fail(error::DuplicateTpn{domain::ids::PairingNumber::make(number).value()});
        auto [at_participant, new_participant] = index.by_participant.emplace(participant, number);
        if (!new_participant && at_participant->second != number) return fail(error::ConflictingTpn{participant});
    }
    return index;
}

/// Whether the participant, announced absent from the round, has stayed away from every round
/// since his entry: each one an announced absence or a requested bye. A game (forfeited or not)
/// or a pairing-allocated bye means he has been paired; any other record is not read as an
/// absence.
bool absent_throughout(const state::participant_state::ParticipantState<chess::colour::ChessColour>& participant,
                       const eligibility::RoundEligibility& eligibility) {
    const auto exclusion = eligibility.exclusions.find(participant.participant);
    if (exclusion == eligibility.exclusions.end() || exclusion->second != eligibility::ExclusionReason::Absent)
        return false;
    using Kind = domain::participation::ParticipationKind::Kind;
    for (const auto& entry : participant.history) {
        if (entry.round < participant.entry_round) continue;
        const auto* stayed_away = std::get_if<state::history::Participation>(&entry.activity);
        if (stayed_away == nullptr) return false;
        const Kind kind = stayed_away->kind.kind();
        if (kind != Kind::Absence && kind != Kind::RequestedBye) return false;
    }
    return true;
}

}  // namespace

Result<TpnIndex, SwissError> TpnIndex::for_round(const state::derive::DerivedState<chess::colour::ChessColour>& state,
                                                 const eligibility::RoundEligibility& eligibility) {
    std::vector<Numbered> enrolled;
    enrolled.reserve(eligibility.players.size());
    for (ParticipantId player : eligibility.players) {
        const auto* participant = state.find(player);
        if (participant == nullptr) return fail(error::UnknownParticipant{player});
        enrolled.emplace_back(player, participant->pairing_number.value());
    }
    TRY(one_to_one(enrolled));

    // Out of the numbering: the participants not yet entered, and those who have been absent
    // from every round since they entered, this one included. Such a player has in effect not
    // entered the pairing yet, so the players below him keep the numbers (and with them the
    // colours of C.04.3 Art. 5.2.5) they would have without him; from the first round he is
    // paired in he takes his own place again.
    std::vector<std::uint32_t> not_entered;
    for (const auto& participant : state.participants)
        if (state.round < participant.entry_round || absent_throughout(participant, eligibility))
            not_entered.push_back(participant.pairing_number.value());
    std::sort(not_entered.begin(), not_entered.end());

    std::vector<Numbered> renumbered;
    renumbered.reserve(enrolled.size());
    for (const auto& [player, number] : enrolled) {
        const auto below = static_cast<std::uint64_t>(
            std::lower_bound(not_entered.begin(), not_entered.end(), number) - not_entered.begin());
        // Fewer numbers below than the number itself keeps it positive; otherwise it stays.
        renumbered.emplace_back(player, below < number ? number - static_cast<std::uint32_t>(below) : number);
    }
    return one_to_one(renumbered);
}

}  // namespace quorvane_core::systems::swiss::common::tpn
