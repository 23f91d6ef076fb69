/*
 * Keeps, for pairs of players, the rounds in which they met, and decides from that whether a pair
 * may be formed. The index is filled either from a ready map of meetings or from the derived
 * state, where each meeting's state and outcomes decide whether it counts. Both ways store only
 * non-empty round lists, sorted and without repeats. Lookups put the two identifiers in ascending
 * order first, so they depend on keys stored that way round, and admission rests entirely on such
 * a lookup.
 */
#include "quorvane_core/systems/swiss/common/rematch.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"

namespace quorvane_core::systems::swiss::common::rematch {

namespace {

using chess::colour::ChessColour;
using domain::encounter::StateKind;
using domain::result::ParticipantOutcome;
using domain::result::ResultRealization;
using procedures::relaxation_profile::DepartureKind;

PlayerPair ordered(ParticipantId a, ParticipantId b) { return a < b ? PlayerPair{a, b} : PlayerPair{b, a}; }

void sort_unique(std::vector<RoundNumber>& rounds) {
    std::sort(rounds.begin(), rounds.end());
    // std::unique drops only adjacent equals, so the sort has to come first: 3, 1, 3 becomes 1, 3,
    // 3 and then 1, 3.
    rounds.erase(std::unique(rounds.begin(), rounds.end()), rounds.end());
}

/// A side played the game over the board: played, or a special result that counts as played.
bool over_the_board(const std::optional<ParticipantOutcome>& outcome) {
    if (!outcome) return false;
    const ResultRealization& realization = outcome->realization();
    if (realization.kind() == ResultRealization::Kind::Played) return true;
    return realization.kind() == ResultRealization::Kind::Other && realization.other_details() &&
           realization.other_details()->played;
}

}  // namespace

PlayedPairs::PlayedPairs(const std::map<PlayerPair, std::vector<RoundNumber>>& meetings) {
    for (const auto& [pair, rounds] : meetings) {
        // Skipped before the indexing below, which would otherwise create an entry with no rounds
        // and make two equal indexes compare unequal.
        if (rounds.empty()) continue;
        // The input may hold a pair both ways round, and both keys land here. With {1,2} at rounds
        // 1 and 3 and {2,1} at round 3, the entry grows to 1, 3, 3 and is reduced to 1, 3.
        auto& kept = pairs_[ordered(pair.first, pair.second)];
        kept.insert(kept.end(), rounds.begin(), rounds.end());
        sort_unique(kept);
    }
}

Result<PlayedPairs, SwissError> PlayedPairs::among(const state::derive::DerivedState<ChessColour>& state,
                                                   std::span<const ParticipantId> players) {
    // The binary search below needs this order; on an unsorted list it could miss a player and
    // silently drop his meetings.
    if (!std::ranges::is_sorted(players)) throw Defect("the players of a round are listed in ascending order");
    auto plays = [&](ParticipantId participant) { return std::ranges::binary_search(players, participant); };
    PlayedPairs played;
    for (const auto& [pair, meetings] : state.meetings) {
        if (pair.first == pair.second || !plays(pair.first) || !plays(pair.second)) continue;
        std::vector<RoundNumber> rounds;
        for (const auto& meeting : meetings) {
            switch (meeting.state) {
                // One such game ends the whole call, and the pairs gathered so far are discarded.
                case StateKind::Scheduled: return fail(error::ResultMissing{pair.first, meeting.round});
                // An adjourned game was played; only its result is still open (C.04.2 Art. 3.1).
                case StateKind::Adjourned: rounds.push_back(meeting.round); break;
                case StateKind::Completed:
                    // Both sides must have an outcome that counts; if either is missing or was not
                    // played, the round is left out.
                    if (over_the_board(meeting.lower.outcome) && over_the_board(meeting.higher.outcome))
                        rounds.push_back(meeting.round);
                    break;
            }
        }
        if (rounds.empty()) continue;
        sort_unique(rounds);
        // The key is stored as the state gives it, without reordering, so lookups rely on the
        // state's keys having the smaller identifier first.
        played.pairs_.emplace(pair, std::move(rounds));
    }
    return played;
}

const std::vector<RoundNumber>* PlayedPairs::rounds(ParticipantId a, ParticipantId b) const {
    auto at = pairs_.find(ordered(a, b));
    // The pointer refers into this object's own map, so it must not outlive the object.
    return at == pairs_.end() || at->second.empty() ? nullptr : &at->second;
}

Admission PlayedPairs::admission(RoundNumber round, ParticipantId a, ParticipantId b,
                                 const std::optional<RelaxationProfile>& profile) const {
    const std::vector<RoundNumber>* earlier = rounds(a, b);
    if (earlier == nullptr) return Admission::Admitted{};
    if (profile && profile->permits(DepartureKind::RepeatedGame))
        return procedures::relaxation::Departure::with_rule(round, {a, b}, {"C.04.1", "2"}, procedures::relaxation::RepeatedGame{*earlier},
                                                profile->entry(DepartureKind::RepeatedGame).maximum);
    return Admission::Rejected{common::admission::AbsoluteCriterion::C1};
}

}  // namespace quorvane_core::systems::swiss::common::rematch
