#pragma once

// A small schema over a toy state, shaped like a ruleset's: a required round count, a drawn
// colour, points with a default and a bye award that defaults to the win points, and a
// round-scoped parameter.

#include <cstdint>

#include "quorvane_core/rules/config/schema.hpp"

namespace quorvane_core::rules::config::testing {

struct ToyState {
    std::uint64_t players;
};

inline constexpr parameter::ParameterId kRounds{"toy.rounds"};
inline constexpr parameter::ParameterId kColour{"toy.colour"};
inline constexpr parameter::ParameterId kWin{"toy.points.win"};
inline constexpr parameter::ParameterId kBye{"toy.bye.points"};
inline constexpr parameter::ParameterId kRoundLimit{"toy.round.limit"};
inline constexpr parameter::ParameterId kUndefined{"toy.nothing"};

/// Definitions in the order toy.rounds, toy.colour, toy.points.win, toy.bye.points,
/// toy.round.limit.
std::vector<schema::ParameterDefinition<ToyState>> toy_definitions();
const schema::ConfigurationSchema<ToyState>& toy_schema();

/// Points that exist; throws on a zero denominator.
domain::points::Points points(std::int64_t numerator, std::uint64_t denominator = 1);

}  // namespace quorvane_core::rules::config::testing
