#pragma once

// One bracket of a round: the players moved down into it (MDPs), the residents of its score
// group, and the players of every later score group, which the rest of the round still has to
// pair after it (C.04.3 Art. 1.3.2).

#include <cstdint>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters {
struct BracketParameters;
}

namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket {

using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;

struct Bracket {
    /// The moved-down players, in the order they were moved down.
    std::vector<ParticipantId> moved_down;
    /// The members of its score group, in the round's order.
    std::vector<ParticipantId> residents;
    /// The members of every later score group, group after group.
    std::vector<ParticipantId> lower;
    /// The score of its score group.
    Points score;
    /// The 1-based position of its score group.
    std::uint32_t number;

    /// The bracket's players that the pairs leave unpaired: the MDPs first, then the residents,
    /// each in bracket order. A paired player outside the bracket is DUT_NOT_IN_BRACKET (the
    /// smallest such participant); a player named twice is DUT_DUPLICATE_PLAYER (the first such
    /// player of the bracket, MDPs first).
    Result<std::vector<ParticipantId>, DutchError> downfloaters(
        const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) const;

    /// Records the bracket (C.04.3 Art. 1.3.2) when the sink keeps bracket events, with its
    /// MaxPairs and M1 when `parameters` is given; the event's context is `context` naming the
    /// bracket by its score-group number. Builds nothing for a sink that does not keep the kind.
    void trace(diagnostics::trace::sink::TraceSink& sink, diagnostics::trace::context::TraceContext context,
               const parameters::BracketParameters* parameters = nullptr) const;

    bool operator==(const Bracket&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket
