#pragma once

// Where in the round a trace event or a decision belongs. The round driver starts a run with the
// context that names only the round; every emitter derives its own context from the one it was
// given by setting fields on a copy.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/decision.hpp"

namespace quorvane_core::diagnostics::trace::context {

using domain::ids::ParticipantId;
using domain::points::Points;
using domain::round::RoundNumber;
using procedures::decision::DecisionId;
using procedures::decision::RuleReference;

/// A score group named by its score.
struct GroupScore {
    Points score;
    bool operator==(const GroupScore&) const = default;
};

/// A bracket named by its score-group number, counting from 1.
struct GroupNumber {
    std::uint32_t number;
    bool operator==(const GroupNumber&) const = default;
};

using BracketRef = std::variant<GroupScore, GroupNumber>;

struct TraceContext {
    /// The participants the event concerns, in the order they were added.
    std::vector<ParticipantId> participants;
    std::optional<BracketRef> bracket;
    std::optional<DecisionId> decision;
    std::optional<RuleReference> rule;
    /// Carried along unchanged; the pairing engine never sets it.
    std::optional<std::string_view> note;
    std::optional<RoundNumber> round;

    /// The root context of a run: only the round.
    static TraceContext of_round(RoundNumber round) {
        TraceContext context;
        context.round = round;
        return context;
    }

    /// The context with the items appended to its participants, in order.
    TraceContext about(ParticipantId participant) && {
        participants.push_back(participant);
        return std::move(*this);
    }
    TraceContext about(std::pair<ParticipantId, ParticipantId> pair) && {
        participants.push_back(pair.first);
        participants.push_back(pair.second);
        return std::move(*this);
    }
    TraceContext about(std::span<const ParticipantId> list) && {
        participants.insert(participants.end(), list.begin(), list.end());
        return std::move(*this);
    }

    bool operator==(const TraceContext&) const = default;
};

}  // namespace quorvane_core::diagnostics::trace::context
