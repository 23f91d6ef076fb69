#pragma once

// Round facts written as a table of players, for the tests of the absolute criteria, the pair
// compatibility and the completion check: each row gives exactly what those read (score, round
// pairing number, colours, topscorer mark, bye record), so a test states its situation directly
// instead of replaying the rounds that would lead to it.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/systems/swiss/common/pab.hpp"
#include "quorvane_core/systems/swiss/common/rematch.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::testing_support {

struct PlayerRow {
    std::uint64_t id;
    std::uint32_t tpn;
    domain::points::Points score;
    /// One letter per earlier round: 'W', 'B', or '-' for a round without a played game.
    const char* colours = "";
    bool topscorer = false;
    std::vector<procedures::relaxation::PabIneligibility> byes = {};
};

/// The facts of round `round` with the rows' players, put into round order (score descending,
/// then TPN ascending).
systems::swiss::fide_dutch::facts::RoundFacts table(std::uint32_t round, std::vector<PlayerRow> rows);

/// The players of the facts, ascending, as the round's eligibility lists them.
std::vector<domain::ids::ParticipantId> players_of(const systems::swiss::fide_dutch::facts::RoundFacts& facts);

/// A player whose TPN equals his identifier, not a topscorer.
PlayerRow row(std::uint64_t id, domain::points::Points score, const char* colours = "",
              std::vector<procedures::relaxation::PabIneligibility> byes = {});

/// Players `first` to `first + count - 1`, TPN equal to the identifier, all on zero points with no
/// colours and no bye record.
std::vector<PlayerRow> plain_rows(std::uint64_t first, std::uint64_t count);

/// Pairs of players that met, each with the rounds of their meetings.
using Meetings = std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint32_t>>>;
using RawPairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

/// The pairs that met, each with the rounds of their meetings.
systems::swiss::common::rematch::PlayedPairs met(const Meetings& meetings);

/// The pairs as participants, in the given order.
std::vector<std::pair<domain::ids::ParticipantId, domain::ids::ParticipantId>> pairs_of(const RawPairs& raw);

/// A profile that permits repeated games only, without a maximum.
procedures::relaxation_profile::RelaxationProfile repeats_permitted();
/// A profile that permits byes to ineligible players only, without a maximum.
procedures::relaxation_profile::RelaxationProfile byes_permitted();

/// A bye ineligibility: an earlier pairing-allocated bye (scored false) or a round scored without
/// playing (scored true).
procedures::relaxation::PabIneligibility earlier_bye(std::uint32_t round);
procedures::relaxation::PabIneligibility scored_unplayed(std::uint32_t round);

}  // namespace quorvane_core::testing_support
