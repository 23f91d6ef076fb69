/*
 * Validates the seats and the outcomes of an encounter, returning the first broken rule as an
 * error. Both functions look at the list as a whole; neither changes the caller's data.
 */
#include "quorvane_core/domain/detail/encounter_checks.hpp"

#include <algorithm>
#include <cstddef>

namespace quorvane_core::domain::detail {

using result::NominalOutcome;
using result::ResultRealization;

Result<void, error::DomainError> check_seat_participants(std::vector<ids::ParticipantId> participants) {
    if (participants.size() < 2) return fail(error::EncounterTooFewParticipants{});
    // Sorting the by-value copy puts equal identifiers side by side, which adjacent_find needs: 7,
    // 3, 7 becomes 3, 7, 7 and reports 7.
    std::sort(participants.begin(), participants.end());
    auto twice = std::adjacent_find(participants.begin(), participants.end());
    if (twice != participants.end()) return fail(error::DuplicateEncounterParticipant{twice->value()});
    return {};
}

Result<void, error::DomainError> check_outcomes(std::span<const result::ParticipantOutcome> outcomes) {
    using Kind = ResultRealization::Kind;
    auto count = [&](auto&& predicate) {
        return static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), predicate));
    };
    auto realized = [](Kind kind) {
        return [kind](const result::ParticipantOutcome& o) { return o.realization().kind() == kind; };
    };
    // An empty list passes here, so the number of sides has to be checked elsewhere.
    if (outcomes.empty() || count(realized(Kind::Other)) > 0) return {};
    // Tested before the mixed rule, so one Played beside one Unplayed is reported as
    // LonePlayedParticipant, not MixedUnplayed.
    if (count(realized(Kind::Played)) == 1) return fail(error::LonePlayedParticipant{});
    const std::size_t absent =
        count([](const result::ParticipantOutcome& o) { return o.realization().did_not_appear(); });
    if (count(realized(Kind::ForfeitWin)) > 0 && absent == 0) return fail(error::ForfeitWinWithoutAbsentSide{});
    const std::size_t unplayed = count(realized(Kind::Unplayed));
    if (unplayed > 0 && unplayed < outcomes.size()) return fail(error::MixedUnplayed{});
    // Counts nominal outcomes, whatever their realization.
    auto wins = count([](const result::ParticipantOutcome& o) { return o.nominal().kind() == NominalOutcome::Kind::Win; });
    if (wins >= 2) return fail(error::MultipleWins{});
    return {};
}

}  // namespace quorvane_core::domain::detail
