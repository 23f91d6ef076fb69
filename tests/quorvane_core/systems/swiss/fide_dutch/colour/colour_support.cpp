/*
 * Builds configurations that hold one initial colour, and the execution record with which tests
 * decide colours as a round does.
 */
#include "quorvane_core/systems/swiss/fide_dutch/colour/colour_support.hpp"

#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::testing_support {

using rules::config::configuration::TournamentConfiguration;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

TournamentConfiguration initial_colour_configured(rules::config::parameter::ParameterValue value) {
    TournamentConfiguration configuration;
    configuration
        .insert(systems::swiss::common::parameters::kInitialColour, ScopeKey::tournament(), value,
                ValueSource::RandomlyDetermined)
        .value();
    return configuration;
}

// The parameter is moved into the member of the same name, so the execution must take
// this->configuration. Members are built in declaration order, which puts configuration and sink
// before the execution that uses them.
SwissDecisions::SwissDecisions(procedures::policy::MissingParametersPolicy missing,
                               TournamentConfiguration configuration)
    : round{4, 4, 4, rnd(1)},
      configuration(std::move(configuration)),
      sink(diagnostics::trace::level::TraceLevel::Full),
      execution(testing::fake_policy(missing), this->configuration, sink, rnd(1)) {}

}  // namespace quorvane_core::testing_support
