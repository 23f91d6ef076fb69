#include "quorvane_core/systems/swiss/common/tpn.hpp"

#include <algorithm>
#include <utility>
#include <vector>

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

    std::vector<std::uint32_t> not_entered;
    for (const auto& participant : state.participants)
        if (state.round < participant.entry_round) not_entered.push_back(participant.pairing_number.value());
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
