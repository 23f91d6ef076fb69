#pragma once

// Ranked standings after a round: participants ordered by points and then by each tie-break of
// the sequence in force, with shared ranks for those still tied, the tied groups a drawing of
// lots has ordered, and those still waiting for one. Also the operations of the tournament that
// ask for the standings after a round and draw or record lots for a tied group.
//
// Standings are computed anew from the tournament on every request; nothing derived is kept.

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/random/source.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/standings/facts.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_application/tournament.hpp"

namespace quorvane_application::standings::ranking {

using descriptor::NotComputedReason;
using descriptor::RankOrderDescriptor;
using descriptor::TieBreakSequence;
using errors::ApplicationError;
using facts::StandingsFacts;
using quorvane_core::Result;
using settings::DrawingOfLots;
using settings::RemainingTies;
using tournament::Tournament;
using types::PlayerId;
using types::Points;
using types::Round;

/// One ranking criterion, and why its column holds no values when it does not.
struct StandingsEntry {
    RankOrderDescriptor descriptor;
    std::optional<NotComputedReason> not_computed;
    bool operator==(const StandingsEntry&) const = default;
};

struct StandingsRow {
    PlayerId participant;
    std::uint32_t rank;  // from 1; the members of a tied group share the first rank of the group
    bool shared;
    bool decided_by_lots;
    Points score;
    Points adjusted_score;
    std::vector<std::optional<Points>> values;  // one per entry; absent where the column has none
    bool operator==(const StandingsRow&) const = default;
};

struct Standings {
    std::vector<StandingsEntry> entries;  // the criteria in order
    std::vector<StandingsRow> rows;       // in rank order
    /// The tied groups waiting for a drawing of lots, in rank order.
    std::vector<std::vector<PlayerId>> pending;
    /// The sequence in force as set (without an added PTS); absent when none is set.
    std::optional<std::vector<RankOrderDescriptor>> sequence;
    Round round;
    RemainingTies remaining_ties;

    /// The standings of the facts after round R. The criteria are PTS alone without a sequence,
    /// else the sequence's `rank_order`. Participants start as one group in pairing-number
    /// order; each criterion splits every group by its values (highest first; lowest first
    /// for TPN and RTNG/R), DE orders each group by direct encounter, and a criterion that is not
    /// computed (a team or self-defined code, an undefined combination, or a rating tie-break
    /// while some participant has no rating and no unrated rating is set) splits nothing. With
    /// a sequence and the rule DRAWING_OF_LOTS, a group still tied is ordered by the first
    /// drawing of lots of round R for exactly its participants, or else listed as pending; with
    /// the rule SHARED or without a sequence, tied participants share their rank. The errors of
    /// the view (APP_INVALID_STANDINGS_FACTS) give no standings, nor a value the standings cannot
    /// hold: APP_STANDINGS_OUT_OF_RANGE naming its tie-break (PTS for a score) and the round.
    static Result<Standings, ApplicationError> compute(const StandingsFacts& facts, Round round,
                                                       const std::optional<TieBreakSequence>& sequence,
                                                       RemainingTies remaining_ties,
                                                       const std::vector<DrawingOfLots>& drawings_of_lots);

    bool operator==(const Standings&) const = default;
};

/// The standings after the round with the settings in force now (corrections only record what
/// was replaced): the errors of the standings facts, such as APP_ROUND_NOT_PAIRED or
/// APP_ROUND_NOT_COMPLETE, or of the computation.
Result<Standings, ApplicationError> standings(const Tournament& tournament, Round round);

/// The tied group after the round, waiting for a drawing of lots, whose participants are
/// exactly those given (in any order, each once), in the standings' order;
/// APP_NO_PENDING_DRAWING_OF_LOTS when there is none.
Result<std::vector<PlayerId>, ApplicationError> pending_group(const Tournament& tournament, Round round,
                                                              const std::vector<PlayerId>& participants);

/// Draws lots for the pending group of these participants with the random source: the group's
/// order shuffled by Fisher-Yates from the end (one pick of bound i for i = n down to 2), then
/// recorded with the method "app:system_random". APP_INVALID_DRAW, nothing recorded, when the
/// source answers outside its bound.
Result<DrawingOfLots, ApplicationError> draw_lots(Tournament& tournament, Round round,
                                                  const std::vector<PlayerId>& participants,
                                                  random::source::RandomSource& source);

/// Records a drawing of lots made by the arbiter outside the system: the order as given, which
/// must hold exactly the participants of a pending group.
Result<DrawingOfLots, ApplicationError> record_drawing_of_lots(Tournament& tournament, Round round,
                                                               std::vector<PlayerId> order);

}  // namespace quorvane_application::standings::ranking
