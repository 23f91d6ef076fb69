#pragma once

// The tournament of 40 players and 9 rounds that several tests share: it is run through the
// aggregate alone, the way the arbiter runs one. The players are entered in bulk and the starting
// list numbered, the initial colour is drawn, and every round is generated, accepted and given its
// results. Along the way come a late entry renumbered in (round 4), a withdrawal and a half-point
// requested bye (round 6), an announced absence (round 7), forfeits, and round 8 paired under an
// acknowledgement of the one game of round 7 still without a result.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/tournament.hpp"

namespace quorvane_application::testing_support {

/// One generated round, as the arbiter sees it before accepting it.
struct FortyPlayersRound {
    const tournament::Tournament& before;  ///< the tournament before the round is accepted
    const services::pairing::ProposedRound& proposal;
    /// The facts the round was paired from: the snapshot, or its adjourned reading in round 8.
    const tournament::Snapshot& paired_from;
    /// The players announced absent from the round, ascending.
    const std::vector<types::PlayerId>& absent;
    /// The acknowledgement of the games without a result the round was paired under (round 8).
    const std::optional<missing_results::MissingResultsAcknowledgement>& acknowledgement;
};

/// Plays the tournament, calling `inspect` with every generated round before it is accepted, and
/// gives the tournament after its ninth round has all its results. The draws (ratings, colour,
/// results) come from a fixed seed, so every run plays the same tournament.
tournament::Tournament play_forty_players(const std::function<void(const FortyPlayersRound&)>& inspect = {});

/// The tournament `play_forty_players` gives, played once per test program and shared.
const tournament::Tournament& forty_players();

}  // namespace quorvane_application::testing_support
