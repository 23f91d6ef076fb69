#pragma once

// The pairing-allocated bye of a round (C.04.1 Art. 3 and 4, C.04.3 Art. 2.1.2). Once the last
// bracket is paired, a round with an odd number of players has left exactly one player unpaired,
// and that player receives the bye with the points the tournament awards for it. The award is a
// decision of its own, so that the points it reads are recorded with it.

#include <optional>
#include <span>

#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::pab {

using compatibility::PairCompatibility;
using diagnostics::ambiguity::Summary;
using encoding::canonical::CanonicalWriter;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;
using procedures::decision::DecisionId;
using procedures::procedure::ProcedureResult;
using rules::config::access::ConfigurationAccess;

/// The bye of a round: who receives it and with how many points.
struct PabAward {
    ParticipantId participant;
    Points points;

    /// Tag "quorvane.dutch.pab_award", the participant (u64), the points' numerator (i64) and
    /// denominator (u64): 56 bytes.
    void encode(CanonicalWriter& writer) const;
    /// The participant's bye.
    Summary summarize() const;

    bool operator==(const PabAward&) const = default;
};

/// Who receives the bye once the last bracket has left `left_over` unpaired: the one player left
/// over in a round of an odd number of players, when the compatibility admits him to the bye;
/// nobody when nobody is left over in an even round. Every other outcome (players left over in an
/// even round, nobody or more than one in an odd round, the one left over not a player of the
/// round or not admitted) is DUT_PLAYERS_LEFT_UNPAIRED with the players left over, in order.
Result<std::optional<ParticipantId>, DutchError> pab_assignee(const PairCompatibility& compatibility,
                                                              std::span<const ParticipantId> left_over);

/// The decision "dutch.pab.assignment": the bye of the assignee, with the points read when it is
/// decided so that the decision records the parameter.
struct PabAssignment {
    ParticipantId assignee;

    using Candidate = PabAward;
    static constexpr DecisionId kDecision = procedures::decision::kPabAssignment;

    /// Reads "swiss.pab.points" at tournament scope: its points give the one award, unchanged; no
    /// value is missing input; a refused read passes through; a value of another type is
    /// CFG_VALUE_TYPE_MISMATCH naming the parameter. The state is not looked at.
    template <class S, class T>
    ProcedureResult<PabAward> run(const S& state, const ConfigurationAccess<T>& access) const;
};

template <class S, class T>
ProcedureResult<PabAward> PabAssignment::run(const S&, const ConfigurationAccess<T>& access) const {
    using R = ProcedureResult<PabAward>;
    constexpr auto parameter = common::parameters::kPabPoints;
    auto read = access.get_at(parameter, rules::config::parameter::ScopeKey::tournament());
    if (!read.ok()) return R::configuration_failed(std::move(read).error());
    const auto& resolved = read.value();
    if (!resolved) return R::missing_input();
    const std::optional<Points> points = resolved->value.as_points();
    if (!points) return R::configuration_failed(rules::config::error::ValueTypeMismatch{parameter});
    return R::candidates({PabAward{assignee, *points}});
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::pab
