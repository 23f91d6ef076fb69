#pragma once

// The one place where the Dutch engine asks whether two players of a round may meet and whether a
// player may receive the pairing-allocated bye, under the absolute criteria of C.04.3 Art. 2.1.
// Strictly (no relaxation profile), a pair or bye keeps C1 to C3 or is inadmissible. Under a
// relaxation profile, a breach the profile permits is still admissible and carries its
// departures, which the compatibility graph weighs so that the least departure is found.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/systems/swiss/common/rematch.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility/graph.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/absolute.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility {

using procedures::relaxation::Departure;
using procedures::relaxation::DepartureMeasure;
using common::rematch::PlayedPairs;
using criteria::absolute::Violation;
using domain::ids::ParticipantId;
using error::DutchError;
using facts::PlayerFacts;
using facts::RoundFacts;
using graph::CompatibilityGraph;
using procedures::relaxation_profile::RelaxationProfile;

/// Two participants of a round, in the order a caller names them.
using ParticipantPair = std::pair<ParticipantId, ParticipantId>;

/// The facts of a pair's two players, in the order they were asked for.
struct PairFacts {
    const PlayerFacts* first;
    const PlayerFacts* second;
};

/// Players of a round judged pair by pair as their strict graph would join them, without building
/// it: vertex i is the i-th player as they were given. Asking about a pair costs a comparison of
/// colour preferences and a search among the opponents of one player, so that a question about a
/// field where almost every pair may meet (a first round) need not list its pairs.
class StrictPairs {
public:
    std::size_t size() const { return players_.size(); }
    const PlayerFacts& facts(std::size_t v) const { return *players_[v]; }
    ParticipantId participant(std::size_t v) const { return players_[v]->participant; }
    /// Whether the two vertices may meet: they have not met (C1) and do not prefer the same colour
    /// absolutely unless one of them is a topscorer (C3).
    bool admissible(std::size_t u, std::size_t v) const {
        if (conflicting_[u] != kFree && conflicting_[u] == conflicting_[v]) return false;
        return !std::binary_search(met_[u].begin(), met_[u].end(), static_cast<std::uint32_t>(v));
    }
    /// Whether the vertex may receive the pairing-allocated bye: no round bars him.
    bool bye_eligible(std::size_t v) const { return players_[v]->bye_ineligibilities.empty(); }

private:
    friend class PairCompatibility;
    static constexpr std::uint8_t kFree = 2;

    std::vector<const PlayerFacts*> players_;
    /// The colour each vertex must have (0 White, 1 Black), kFree for none or a topscorer.
    std::vector<std::uint8_t> conflicting_;
    /// The vertices each vertex has met, ascending.
    std::vector<std::vector<std::uint32_t>> met_;
};

class PairCompatibility {
public:
    /// The compatibility of the round described by `facts`, which must outlive it; strict when
    /// `profile` is absent.
    PairCompatibility(std::optional<RelaxationProfile> profile, const RoundFacts& facts, PlayedPairs played)
        : profile_(std::move(profile)), facts_(&facts), played_(std::move(played)) {}

    const std::optional<RelaxationProfile>& profile() const { return profile_; }
    const RoundFacts& facts() const { return *facts_; }
    const PlayedPairs& played() const { return played_; }
    /// The same round judged without relaxation.
    PairCompatibility strict() const { return PairCompatibility(std::nullopt, *facts_, played_); }

    /// The facts of a and of b. DUT_PLAYER_NOT_TO_BE_PAIRED for the first of the two who is not a
    /// player of the round; DUT_DUPLICATE_PLAYER when a and b are one player.
    Result<PairFacts, DutchError> pair(ParticipantId a, ParticipantId b) const;

    /// The departures the pair needs under the profile, sorted; empty for a pair that keeps every
    /// criterion, none for a pair that is not admissible (strictly: any breach). The profile's
    /// maxima are not checked here; the completion check compares the round's total with them.
    std::optional<std::vector<Departure>> departures_of(const PlayerFacts& a, const PlayerFacts& b) const;

    /// Whether the player may receive the pairing-allocated bye: strictly, exactly when no round
    /// bars him; under relaxation, unless the profile refuses his ineligible bye.
    /// DUT_PLAYER_NOT_TO_BE_PAIRED when he is not a player of the round.
    Result<bool, DutchError> admits_bye(ParticipantId participant) const;

    /// The departures the pairs and the bye contain, sorted; none when a pair or the bye is not
    /// admissible. Refuses an unknown participant (the smallest first) with
    /// DUT_PLAYER_NOT_TO_BE_PAIRED and a participant named twice (the first in round order) with
    /// DUT_DUPLICATE_PLAYER.
    Result<std::optional<std::vector<Departure>>, DutchError> departures(std::span<const ParticipantPair> pairs,
                                                                        std::optional<ParticipantId> bye) const;

    /// The measure of the pairs' departures; none when a pair is not admissible.
    Result<std::optional<DepartureMeasure>, DutchError> pairs_measure(std::span<const ParticipantPair> pairs) const;

    /// The breaches of the absolute criteria by the pairs and the bye, judged strictly whatever
    /// the profile: sorted by criterion, and within one criterion in the round order of the
    /// pairs' higher-ranked players. Empty for a pairing that keeps C1 to C3. The same refusals
    /// as `departures`.
    Result<std::vector<Violation>, DutchError> evaluate(std::span<const ParticipantPair> pairs,
                                                        std::optional<ParticipantId> bye) const;

    /// The compatibility graph of the players, given in any order: vertices in round order, the
    /// admissible pairs as edges, the vertices admissible to the bye and, under relaxation, the
    /// departure weights (DUT_DEPARTURE_WEIGHT_OVERFLOW with the number of players when they do
    /// not fit the exact range). The same refusals as `departures`.
    Result<CompatibilityGraph, DutchError> graph(std::span<const ParticipantId> players) const;

    /// The players, given in any order, judged strictly whatever the profile, without their graph.
    /// The same refusals as `departures`.
    Result<StrictPairs, DutchError> strict_pairs(std::span<const ParticipantId> players) const;

private:
    /// Every participant named must be a player of the round (else the smallest unknown one is
    /// refused), and be named once (else the repeated one first in round order is refused).
    Result<void, DutchError> check_named(std::span<const ParticipantId> named) const;
    Result<const PlayerFacts*, DutchError> player(ParticipantId participant) const;
    /// `strict_pairs` of players already checked.
    StrictPairs judged_strictly(std::span<const ParticipantId> players) const;
    /// The bye's verdict under the profile, as `common::pab::admit_bye` gives it.
    common::admission::Admission bye_admission(const PlayerFacts& player) const;

    std::optional<RelaxationProfile> profile_;
    const RoundFacts* facts_;
    PlayedPairs played_;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility
