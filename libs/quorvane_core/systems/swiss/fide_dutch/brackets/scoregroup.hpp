#pragma once

// The score groups of a round (C.04.3 Art. 1.3.1) and the succession of its brackets: the
// round is paired bracket by bracket from the highest score group down, and the players a
// bracket leaves unpaired move down into the next one.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::scoregroup {

using bracket::Bracket;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;

struct ScoreGroup {
    /// In the order of the round facts.
    std::vector<ParticipantId> members;
    Points score;
    bool operator==(const ScoreGroup&) const = default;
};

struct ScoreGroups {
    /// Highest score first.
    std::vector<ScoreGroup> groups;

    /// The maximal runs of equal score in the facts' order of players.
    static ScoreGroups of(const facts::RoundFacts& facts);

    /// The bracket of the group at `index` with the given moved-down players; an index beyond
    /// the groups is a defect of the caller.
    Bracket bracket(std::size_t index, std::vector<ParticipantId> moved_down) const;
    /// The first group's bracket, without moved-down players; none without groups.
    std::optional<Bracket> first_bracket() const;
    /// The bracket after `previous`, holding the players its pairs leave unpaired as moved-down
    /// players; none after the last group, whatever it leaves unpaired. The errors of
    /// `Bracket::downfloaters` are returned.
    Result<std::optional<Bracket>, DutchError> next_bracket(
        const Bracket& previous, const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) const;

    /// One score-group event per group, in order, when the sink keeps that kind; each event's
    /// context is the given one naming the group by its score under C.04.3 Art. 1.3.1.
    void trace(diagnostics::trace::sink::TraceSink& sink, const diagnostics::trace::context::TraceContext& context) const;

    bool operator==(const ScoreGroups&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::scoregroup
