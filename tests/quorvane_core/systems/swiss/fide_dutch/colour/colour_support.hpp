#pragma once

// Deciding colours as a round does: an execution record over the Swiss schema with a recording
// sink, and configurations that hold a given initial colour.

#include <utility>

#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/procedures/decision_support.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_core::testing_support {

/// A configuration holding only "swiss.initial_colour" at the tournament key, drawn by lot.
rules::config::configuration::TournamentConfiguration initial_colour_configured(
    rules::config::parameter::ParameterValue value);

/// An execution record for round 1 of four players without a played game, over the Swiss
/// schema, with the canonical tie-break, the given missing-parameters policy and configuration,
/// and a sink that keeps every event.
struct SwissDecisions {
    explicit SwissDecisions(procedures::policy::MissingParametersPolicy missing,
                            rules::config::configuration::TournamentConfiguration configuration = {});

    template <class P>
    auto decide(const P& procedure, diagnostics::trace::context::TraceContext context = {}) {
        return execution.decide(procedure, round, systems::swiss::common::parameters::schema(), std::move(context));
    }

    systems::swiss::common::parameters::SwissRoundContext round;
    rules::config::configuration::TournamentConfiguration configuration;
    testing::RecordingSink sink;
    procedures::pipeline::Execution execution;
};

}  // namespace quorvane_core::testing_support
