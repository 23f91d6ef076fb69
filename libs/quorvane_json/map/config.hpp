#pragma once

// The configuration of a snapshot as JSON records and back. Written, every value not drawn at
// random is a configured value and every drawn value a random event, both in the configuration's
// key order. Read, each element is checked against the ruleset's configuration schema and every
// refusal is collected at its path (`configuration.values[i]...`, `configuration.random_events[i]...`).

#include <optional>
#include <string>

#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_json/dto/config.hpp"
#include "quorvane_json/map/errors.hpp"

namespace quorvane_json::map {

/// The configuration schema of the chess rulesets, which configurations are read against.
using ChessSchema =
    quorvane_core::rules::config::schema::ConfigurationSchema<quorvane_core::systems::swiss::common::parameters::SwissRoundContext>;

/// The configuration's records; never fails.
dto::config::ConfigurationDto configuration_to_dto(const quorvane_core::rules::config::configuration::TournamentConfiguration& configuration);

/// A scope key; a round or participant of 0 is refused at the path followed by ".round" or
/// ".participant".
std::optional<quorvane_core::rules::config::parameter::ScopeKey> scope_in(const dto::config::ScopeKeyDto& scope,
                                                                         const std::string& path, Errors& errors);

/// A value of the parameter, whose type the schema gives: points are refused at the path
/// followed by ".value"; a choice that is none of the options (or for a parameter that takes no
/// choice) at the path itself.
std::optional<quorvane_core::rules::config::parameter::ParameterValue> value_in(
    const dto::config::ParameterValueDto& value, quorvane_core::rules::config::parameter::ParameterId parameter,
    const quorvane_core::rules::config::parameter::ValueType& type, const std::string& path, Errors& errors);

/// The configuration step of a snapshot's reading: every value, then every random event, that
/// passes all checks, each refusal appended at its element's path.
quorvane_core::rules::config::configuration::TournamentConfiguration configuration_in(
    const dto::config::ConfigurationDto& configuration, const ChessSchema& schema, Errors& errors);

}  // namespace quorvane_json::map
