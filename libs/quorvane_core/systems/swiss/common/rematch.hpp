#pragma once

// Which players of a round have already played each other (C.04.1 Art. 2: two players meet at
// most once), and the admission of one pair under that rule, strictly or under the relaxation
// profile.

#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::rematch {

using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using error::SwissError;
using procedures::relaxation_profile::RelaxationProfile;
using admission::Admission;

/// Two participants, the smaller identifier first.
using PlayerPair = std::pair<ParticipantId, ParticipantId>;

/// For every pair of distinct players of the round that played a game that counts, the rounds of
/// those games, ascending and each once. A forfeited or unplayed game does not count: the two
/// did not meet over the board. An adjourned game does.
class PlayedPairs {
public:
    PlayedPairs() = default;
    /// The given meetings, each key put smaller identifier first, the rounds sorted and without
    /// repetition; a pair without a round is left out.
    explicit PlayedPairs(const std::map<PlayerPair, std::vector<RoundNumber>>& meetings);

    /// The meetings among the round's players (`players` ascending, as the round's eligibility
    /// lists them), read from the derived state's pair index. A game of two players of the round
    /// that is still scheduled has no result yet: refused with SWS_RESULT_MISSING naming the
    /// pair's lower identifier and the game's round.
    static Result<PlayedPairs, SwissError> among(const state::derive::DerivedState<chess::colour::ChessColour>& state,
                                                 std::span<const ParticipantId> players);

    /// The rounds in which `a` and `b` met, in either order; null when they never did.
    const std::vector<RoundNumber>* rounds(ParticipantId a, ParticipantId b) const;
    bool met(ParticipantId a, ParticipantId b) const { return rounds(a, b) != nullptr; }
    const std::map<PlayerPair, std::vector<RoundNumber>>& pairs() const { return pairs_; }

    /// Two players who never met are admitted. Two who did are a repeated-game departure (rule
    /// C.04.1 Art. 2, with the rounds of their meetings and the profile's maximum) when a profile
    /// is given and permits repeated games; otherwise the pair is rejected for C1.
    Admission admission(RoundNumber round, ParticipantId a, ParticipantId b,
                        const std::optional<RelaxationProfile>& profile) const;

    bool operator==(const PlayedPairs&) const = default;

private:
    std::map<PlayerPair, std::vector<RoundNumber>> pairs_;
};

}  // namespace quorvane_core::systems::swiss::common::rematch
