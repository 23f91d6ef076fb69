#pragma once

// The breaches of the absolute criteria by one pair (C1 a repeated game, C3 two non-topscorers
// with the same absolute colour preference) and the form in which every breach is reported.

#include <optional>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"
#include "quorvane_core/systems/swiss/common/rematch.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute {

using chess::colour::ChessColour;
using common::admission::AbsoluteCriterion;
using procedures::relaxation::PabIneligibility;
using common::rematch::PlayedPairs;
using domain::ids::ParticipantId;
using facts::PlayerFacts;

/// One breach of an absolute criterion.
struct Violation {
    AbsoluteCriterion criterion;
    /// C1 and C3: the pair, higher-ranked first. C2: the player given the bye.
    std::vector<ParticipantId> participants;
    /// C3: the colour both players prefer absolutely.
    std::optional<ChessColour> colour;
    /// C2: the player's first bye ineligibility.
    std::optional<PabIneligibility> ineligibility;

    static Violation repeated_game(ParticipantId higher, ParticipantId lower);
    static Violation colour_conflict(ParticipantId higher, ParticipantId lower, ChessColour colour);
    static Violation ineligible_bye(ParticipantId player, PabIneligibility ineligibility);

    bool operator==(const Violation&) const = default;
};

/// Whether `a` stands before `b` in the round order: the higher score (compared exactly), and on
/// equal scores the smaller round pairing number.
bool ranks_above(const PlayerFacts& a, const PlayerFacts& b);

/// The breaches of the pair in the order C1, C3, each naming the higher-ranked player first: C1
/// when the two have met; C3 when neither is a topscorer and both have an absolute preference for
/// the same colour. A pair never breaches C2, which concerns the bye. Empty for a legal pair.
std::vector<Violation> pair_violations(const PlayedPairs& played, const PlayerFacts& a, const PlayerFacts& b);

/// The colour a player prefers absolutely, if he does.
std::optional<ChessColour> absolute_preference(const PlayerFacts& player);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute
