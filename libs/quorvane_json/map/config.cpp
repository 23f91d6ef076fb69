/*
 * Translates a tournament configuration between engine values and JSON records, in both
 * directions. Writing walks the stored values and random events and has nothing to refuse. Reading
 * goes element by element: the parameter is looked up in the schema, the scope and the value are
 * converted, and the result is entered into a configuration that starts empty. Refusals go to the
 * shared collector with the element's path, and a refused element is left out while the rest are
 * still read, so the caller must look at the collector before using the configuration returned.
 */
#include "quorvane_json/map/config.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/domain/round.hpp"

namespace quorvane_json::map {

namespace {

using namespace quorvane_core::rules::config;
namespace cfg = quorvane_core::rules::config::error;
using dto::config::ConfigurationDto;
using dto::config::ConfiguredValueDto;
using dto::config::ParameterValueDto;
using dto::config::RandomEventDto;
using dto::config::ScopeKeyDto;
using dto::config::ValueSourceDto;
using parameter::ParameterId;
using parameter::ParameterValue;
using parameter::ScopeKey;
using parameter::ValueSource;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::round::RoundNumber;

// The last branch takes whatever is not one of the three named kinds and reads its group, so a new
// kind of scope needs a branch before it.
ScopeKeyDto scope_to_dto(const ScopeKey& scope) {
    return std::visit(
        [](const auto& key) -> ScopeKeyDto {
            using Key = std::decay_t<decltype(key)>;
            if constexpr (std::is_same_v<Key, ScopeKey::Tournament>) return {ScopeKeyDto::Tournament{}};
            else if constexpr (std::is_same_v<Key, ScopeKey::Round>) return {ScopeKeyDto::Round{key.round.value()}};
            else if constexpr (std::is_same_v<Key, ScopeKey::Participant>) return {ScopeKeyDto::Participant{key.participant.value()}};
            else return {ScopeKeyDto::Group{key.group}};
        },
        scope.which());
}

// Points are written as their numerator and denominator, so no precision is lost; one half goes
// out as 1 and 2.
ParameterValueDto value_to_dto(const ParameterValue& value) {
    return std::visit(
        [](const auto& form) -> ParameterValueDto {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, ParameterValue::Boolean>) return {ParameterValueDto::Boolean{form.value}};
            else if constexpr (std::is_same_v<Form, ParameterValue::Integer>) return {ParameterValueDto::Integer{form.value}};
            else if constexpr (std::is_same_v<Form, ParameterValue::Points>)
                return {ParameterValueDto::Points{{form.value.numerator(), form.value.denominator()}}};
            else return {ParameterValueDto::Choice{std::string(form.option)}};
        },
        value.which());
}

// The word of each source is the source's own position: the enumerations share their order.
ValueSourceDto source_to_dto(ValueSource source) { return static_cast<ValueSourceDto>(source); }
ValueSource source_in(ValueSourceDto source) { return static_cast<ValueSource>(source); }

/// The parameter of an element at P.parameter: a well-formed identifier the schema defines.
const ChessSchema::Definition* parameter_in(const std::string& text, const std::string& path, const ChessSchema& schema,
                                            Errors& errors) {
    // The form is tested before the lookup so that a malformed identifier and a well-formed one
    // the schema lacks give different refusals.
    if (!parameter::is_valid_parameter_id(text)) {
        errors.refuse(path, cfg::ConfigurationError(cfg::InvalidParameterId{}));
        return nullptr;
    }
    const ChessSchema::Definition* definition = schema.find(text);
    if (definition == nullptr) errors.refuse(path, cfg::ConfigurationError(cfg::UnknownParameterName{}));
    return definition;
}

void value_element(const ConfiguredValueDto& element, const std::string& path, const ChessSchema& schema,
                   configuration::TournamentConfiguration& configuration, Errors& errors) {
    // Parameter and scope are both converted before the first exit, so one element can report
    // faults in both. The value has to wait, because its conversion needs the type from the
    // definition.
    const ChessSchema::Definition* definition = parameter_in(element.parameter, field(path, "parameter"), schema, errors);
    const std::optional<ScopeKey> scope = scope_in(element.at, field(path, "at"), errors);
    if (definition == nullptr || !scope) return;
    const std::optional<ParameterValue> value =
        value_in(element.value, definition->id, definition->value_type, field(path, "value"), errors);
    if (!value) return;
    const ValueSource source = source_in(element.source);
    if (!errors.config(path, schema.check_value(definition->id, *scope, *value, source))) return;
    // A value marked as random is accepted only through the random events, which carry the method
    // and the round of the draw. The test comes after the schema check, so a value that fails the
    // schema is reported for that alone.
    if (source == ValueSource::RandomlyDetermined) {
        errors.refuse(path, cfg::ConfigurationError(cfg::RandomValueWithoutEvent{definition->id}));
        return;
    }
    // The result of the call can be ignored: a refused insertion has already been appended at the
    // element's path.
    errors.config(path, configuration.insert(definition->id, *scope, *value, source));
}

void random_event_element(const RandomEventDto& element, const std::string& path, const ChessSchema& schema,
                          configuration::TournamentConfiguration& configuration, Errors& errors) {
    const ChessSchema::Definition* definition = parameter_in(element.parameter, field(path, "parameter"), schema, errors);
    const std::optional<ScopeKey> scope = scope_in(element.at, field(path, "at"), errors);
    // The method and round are read even when the parameter or scope was refused, so one pass
    // gathers the refusals of all four.
    std::optional<configuration::RandomMethod> method =
        errors.config(field(path, "method"), configuration::RandomMethod::make(element.method));
    const auto& before = std::get<dto::config::RecordingPointDto::BeforeRound>(element.recorded_at.value);
    const std::optional<RoundNumber> round =
        errors.domain(field(field(path, "recorded_at"), "round"), RoundNumber::make(before.round));
    if (definition == nullptr || !scope || !method || !round) return;
    std::optional<ParameterValue> value =
        value_in(element.value, definition->id, definition->value_type, field(path, "value"), errors);
    if (!value) return;
    // The schema is handed over with the event, so unlike in value_element there is no separate
    // call to check_value here.
    errors.config(path, configuration.record_random_event(
                            schema, configuration::RandomEvent{definition->id, *scope, std::move(*value),
                                                               std::move(*method), *round}));
}

}  // namespace

ConfigurationDto configuration_to_dto(const configuration::TournamentConfiguration& configuration) {
    ConfigurationDto written;
    // The key is a pair of parameter and scope, which is why both are taken from the key and not
    // from the configured value.
    for (const auto& [key, configured] : configuration.values()) {
        // A value drawn at random is written only as its random event.
        if (configured.source == ValueSource::RandomlyDetermined) continue;
        written.values.push_back({std::string(key.first.text()), scope_to_dto(key.second), value_to_dto(configured.value),
                                  source_to_dto(configured.source)});
    }
    for (const auto& [key, event] : configuration.random_events())
        written.random_events.push_back({std::string(event.parameter.text()), scope_to_dto(event.at),
                                         value_to_dto(event.value), event.method.text(),
                                         {dto::config::RecordingPointDto::BeforeRound{event.recorded_at.value()}}});
    return written;
}

// Only the round and participant forms can be refused. With the path configuration.values[2].at, a
// round of 0 is reported at configuration.values[2].at.round.
std::optional<ScopeKey> scope_in(const ScopeKeyDto& scope, const std::string& path, Errors& errors) {
    return std::visit(
        [&](const auto& key) -> std::optional<ScopeKey> {
            using Key = std::decay_t<decltype(key)>;
            if constexpr (std::is_same_v<Key, ScopeKeyDto::Tournament>) {
                return ScopeKey::tournament();
            } else if constexpr (std::is_same_v<Key, ScopeKeyDto::Round>) {
                const auto round = errors.domain(field(path, "round"), RoundNumber::make(key.round));
                return round ? std::optional(ScopeKey::round(*round)) : std::nullopt;
            } else if constexpr (std::is_same_v<Key, ScopeKeyDto::Participant>) {
                const auto participant = errors.domain(field(path, "participant"), ParticipantId::make(key.participant));
                return participant ? std::optional(ScopeKey::participant(*participant)) : std::nullopt;
            } else {
                return ScopeKey::group(key.group);
            }
        },
        scope.value);
}

// Boolean, integer and points forms are not compared with the parameter's type here; only a choice
// needs the type, to find its option.
std::optional<ParameterValue> value_in(const ParameterValueDto& value, ParameterId parameter,
                                       const parameter::ValueType& type, const std::string& path, Errors& errors) {
    return std::visit(
        [&](const auto& form) -> std::optional<ParameterValue> {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, ParameterValueDto::Boolean>) {
                return ParameterValue::boolean(form.value);
            } else if constexpr (std::is_same_v<Form, ParameterValueDto::Integer>) {
                return ParameterValue::integer(form.value);
            } else if constexpr (std::is_same_v<Form, ParameterValueDto::Points>) {
                // The path gains another value step because the points sit inside the value
                // record: a zero denominator in the first element is refused at
                // configuration.values[0].value.value.
                const auto points = points_from_dto(form.value, field(path, "value"), errors);
                return points ? std::optional(ParameterValue::points(*points)) : std::nullopt;
            } else {
                // The schema type decides whether the text is one of its options. When it is not,
                // the type is examined again to tell an unknown option of a choice parameter from
                // a choice given to a parameter of another type.
                if (auto option = type.choice(form.value)) return option;
                if (std::holds_alternative<parameter::ValueType::Choice>(type.which()))
                    errors.refuse(path, cfg::ConfigurationError(cfg::UnknownChoice{parameter}));
                else
                    errors.refuse(path, cfg::ConfigurationError(cfg::ValueTypeMismatch{parameter}));
                return std::nullopt;
            }
        },
        value.value);
}

// Values are entered before random events, and both go into the same configuration, so an event is
// recorded against the values already present.
configuration::TournamentConfiguration configuration_in(const ConfigurationDto& configuration, const ChessSchema& schema,
                                                        Errors& errors) {
    configuration::TournamentConfiguration read;
    for (std::size_t i = 0; i < configuration.values.size(); ++i)
        value_element(configuration.values[i], item("configuration", "values", i), schema, read, errors);
    for (std::size_t i = 0; i < configuration.random_events.size(); ++i)
        random_event_element(configuration.random_events[i], item("configuration", "random_events", i), schema, read,
                             errors);
    return read;
}

}  // namespace quorvane_json::map
