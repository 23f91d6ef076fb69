/*
 * Builds the toy schema that the configuration tests share, together with a shorthand for points.
 * The definitions are made afresh on request, while the schema is made from them once and then
 * handed out by reference. Results are unwrapped on the spot, so a definition list that the schema
 * refuses fails at the first use of the fixture and not in a later expectation.
 */
#include "quorvane_core/rules/config/config_support.hpp"

namespace quorvane_core::rules::config::testing {

using parameter::ParameterValue;
using parameter::Scope;
using parameter::ValueSource;
using parameter::ValueType;
using schema::Applicability;
using schema::DefaultValue;

// The tests lean on the differences between these entries. Only toy.colour accepts a drawn value
// and has false as its closing flag, and toy.bye.points has no amount of its own: left unset, it
// leads to toy.points.win and so to 1 point. A default on toy.points.win that led back to the bye
// would form a cycle.
std::vector<schema::ParameterDefinition<ToyState>> toy_definitions() {
    return {
        {kRounds, "rounds", ValueType::integer(1, 20), Scope::Tournament, {ValueSource::TournamentDefined},
         DefaultValue::none(), Applicability<ToyState>::always(), true},
        {kColour, "colour", ValueType::choice_of({"white", "black"}), Scope::Tournament,
         {ValueSource::RandomlyDetermined, ValueSource::ExternallySupplied}, DefaultValue::none(),
         Applicability<ToyState>::when([](const ToyState& state) { return state.players >= 2; }), false},
        {kWin, "win", ValueType::points(), Scope::Tournament, {ValueSource::TournamentDefined},
         DefaultValue::value(ParameterValue::points(points(1)), ValueSource::ImplementationDefault),
         Applicability<ToyState>::always(), true},
        {kBye, "bye", ValueType::points(), Scope::Tournament, {ValueSource::TournamentDefined},
         DefaultValue::parameter(kWin, ValueSource::RulesetDerived), Applicability<ToyState>::always(), true},
        {kRoundLimit, "limit", ValueType::boolean(), Scope::Round, {ValueSource::OrganizerDefined},
         DefaultValue::none(), Applicability<ToyState>::unspecified(), true},
    };
}

// The static local is built on the first call and lives until the program ends. That matters
// because an access only borrows its schema, so a reference to a shorter-lived one would dangle.
const schema::ConfigurationSchema<ToyState>& toy_schema() {
    static const schema::ConfigurationSchema<ToyState> schema =
        schema::ConfigurationSchema<ToyState>::make(toy_definitions()).value();
    return schema;
}

domain::points::Points points(std::int64_t numerator, std::uint64_t denominator) {
    return domain::points::Points::make(numerator, denominator).value();
}

}  // namespace quorvane_core::rules::config::testing
