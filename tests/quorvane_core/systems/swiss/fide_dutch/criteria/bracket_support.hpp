#pragma once

// A round written as a table of players (see round_table_support.hpp) together with what the
// bracket criteria are judged against: its pair compatibility, its score groups, and for one
// bracket its parameters and context. Each holds references into itself, so it is made in place
// and never copied or moved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::testing_support {

/// Round 4 of the rows' players; strict without a profile.
class TableRound {
public:
    explicit TableRound(std::vector<PlayerRow> rows, const Meetings& meetings = {},
                        std::optional<procedures::relaxation_profile::RelaxationProfile> profile = std::nullopt);
    TableRound(const TableRound&) = delete;
    TableRound& operator=(const TableRound&) = delete;

    const systems::swiss::fide_dutch::facts::RoundFacts facts;
    const systems::swiss::fide_dutch::compatibility::PairCompatibility compatibility;
    const systems::swiss::fide_dutch::brackets::scoregroup::ScoreGroups groups;
};

/// The bracket of the group at `index` (from 0) with the given MDPs, its parameters as the round
/// computes them (a round without them throws) and its context.
class TableBracket {
public:
    TableBracket(const TableRound& round, std::size_t index, const std::vector<std::uint64_t>& moved_down = {});
    TableBracket(const TableBracket&) = delete;
    TableBracket& operator=(const TableBracket&) = delete;

    const systems::swiss::fide_dutch::brackets::bracket::Bracket bracket;
    const systems::swiss::fide_dutch::brackets::parameters::BracketParameters parameters;
    const systems::swiss::fide_dutch::criteria::context::BracketContext context;

    /// The candidate context of the pairs; an error or a candidate failing C4 throws.
    systems::swiss::fide_dutch::criteria::context::CandidateContext candidate(const RawPairs& pairs) const;
};

}  // namespace quorvane_core::testing_support
