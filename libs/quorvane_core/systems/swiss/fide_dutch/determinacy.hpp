#pragma once

// The round's initial colour as a decision of its own (C.04.3 Art. 5.2.5). Every pair that no
// earlier colour rule decides takes its colours from the initial colour drawn before round 1.
// When none is configured the rules do not fix it, so the decision offers one candidate per
// colour the schema allows, each giving every waiting pair its colours; the execution record
// then settles it by the decision policy.

#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::determinacy {

using chess::colour::ChessColour;
using colour::allocation::configured_initial_colour;
using diagnostics::ambiguity::Summary;
using encoding::canonical::CanonicalWriter;
using domain::ids::ParticipantId;
using error::DutchError;
using procedures::decision::DecisionId;
using procedures::procedure::ProcedureResult;
using rules::config::access::ConfigurationAccess;
using rules::config::schema::ConfigurationSchema;

/// A pair waiting for the initial colour: the higher-ranked participant, the lower-ranked one
/// and the higher-ranked player's TPN.
using WaitingPair = colour::allocation::PairColours::Waiting;

/// The colours the schema lets "swiss.initial_colour" take, in the schema's order of its
/// choices: "white" is White, "black" Black. SWS_PARAMETER_TYPE naming the parameter when the
/// schema does not define it, defines it as another type than a choice, or allows another choice.
template <class T>
Result<std::vector<ChessColour>, DutchError> initial_colour_domain(const ConfigurationSchema<T>& schema) {
    using rules::config::parameter::ValueType;
    constexpr auto parameter = common::parameters::kInitialColour;
    const auto refused = [] { return fail(DutchError(common::error::ParameterType{parameter})); };
    const auto* definition = schema.find(parameter.text());
    if (definition == nullptr) return refused();
    const auto* choice = std::get_if<ValueType::Choice>(&definition->value_type.which());
    if (choice == nullptr) return refused();
    std::vector<ChessColour> domain;
    for (std::string_view option : choice->options) {
        const std::optional<ChessColour> colour = common::parameters::initial_colour_option(option);
        if (!colour) return refused();
        domain.push_back(*colour);
    }
    return domain;
}

/// The candidate of the initial-colour decision: the colour and the (White, Black) pairs it
/// gives the waiting pairs, sorted by White, then Black.
struct InitialColourAllocation {
    std::vector<std::pair<ParticipantId, ParticipantId>> pairs;
    ChessColour colour;

    /// The waiting pairs' colours under the colour: the higher-ranked player gets it when his
    /// TPN is odd, the other colour when it is even.
    static InitialColourAllocation of(ChessColour colour, std::span<const WaitingPair> pairs);

    /// Tag "quorvane.dutch.initial_colour_allocation", the colour byte, then the pairs as a set
    /// of (White, Black): 57 + 16 bytes per pair.
    void encode(CanonicalWriter& writer) const;
    /// Every pair's encounter, White's role and Black's role.
    Summary summarize() const;

    bool operator==(const InitialColourAllocation&) const = default;
};

/// The initial-colour decision over the round's waiting pairs, in board order, and the colours
/// that may be chosen.
struct InitialColours {
    std::vector<WaitingPair> pairs;
    std::vector<ChessColour> domain;

    using Candidate = InitialColourAllocation;
    static constexpr DecisionId kDecision = procedures::decision::kColourAllocation;

    /// Reads "swiss.initial_colour" at tournament scope. Without a value: each colour of the
    /// domain gives a candidate, tied, the first colour's first, or the missing input when the
    /// domain is empty. "white" or "black": that colour's one candidate. A refused read passes
    /// through; any other value is CFG_VALUE_TYPE_MISMATCH.
    template <class S, class T>
    ProcedureResult<InitialColourAllocation> run(const S& state, const ConfigurationAccess<T>& access) const;
};

template <class S, class T>
ProcedureResult<InitialColourAllocation> InitialColours::run(const S&, const ConfigurationAccess<T>& access) const {
    using R = ProcedureResult<InitialColourAllocation>;
    auto configured = configured_initial_colour(access);
    if (!configured.ok()) return R::configuration_failed(std::move(configured).error());
    if (const auto& colour = configured.value()) return R::candidates({InitialColourAllocation::of(*colour, pairs)});
    if (domain.empty()) return R::missing_input();
    auto list = procedures::candidates::NormativeCandidates<InitialColourAllocation>::make(
        InitialColourAllocation::of(domain.front(), pairs));
    for (std::size_t i = 1; i < domain.size(); ++i)
        list.offer(InitialColourAllocation::of(domain[i], pairs), procedures::candidates::EveryCandidateEquivalent{});
    return R::candidates(std::move(list).into_candidates());
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::determinacy
