#pragma once

// A ruleset's configuration schema: one definition per parameter, validated once when the
// ruleset builds it. The schema decides whether a value may be stored at a parameter and key
// (`check_value`) and finds the effective value of a parameter (`resolve_value`): the stored
// value, or else the default, following defaults that name other parameters. S is the state type
// over which the ruleset's round-level procedures run; applicability predicates take it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::rules::config::schema {

using configuration::TournamentConfiguration;
using error::ConfigurationError;
using parameter::ConfiguredValue;
using parameter::ParameterId;
using parameter::ParameterValue;
using parameter::Scope;
using parameter::ScopeKey;
using parameter::ValueSource;
using parameter::ValueType;

/// What resolution yields when no value is stored.
class DefaultValue {
public:
    struct None {
        bool operator==(const None&) const = default;
    };
    /// A fixed value, reported with its source.
    struct Value {
        ParameterValue value;
        ValueSource source;
        bool operator==(const Value&) const = default;
    };
    /// The value of another (tournament-scoped) parameter, reported with this default's source
    /// rather than the source of the value found there.
    struct Parameter {
        ParameterId parameter;
        ValueSource source;
        bool operator==(const Parameter&) const = default;
    };
    using Case = std::variant<None, Value, Parameter>;

    template <class C>
        requires std::constructible_from<Case, C>
    DefaultValue(C c) : case_(std::move(c)) {}

    static DefaultValue none() { return None{}; }
    static DefaultValue value(ParameterValue value, ValueSource source) { return Value{std::move(value), source}; }
    static DefaultValue parameter(ParameterId parameter, ValueSource source) { return Parameter{parameter, source}; }

    const Case& which() const { return case_; }
    /// The source reported for a defaulted value; nothing for no default.
    std::optional<ValueSource> source() const;

    bool operator==(const DefaultValue&) const = default;

private:
    Case case_;
};

/// The kinds of applicability condition. `Unspecified` is a kind with no meaning assigned yet:
/// no definition uses it, and the schema ties no scope to it.
enum class ApplicabilityKind : std::uint8_t { Always = 0, When = 1, Unspecified = 2 };

/// When a value of a parameter is needed: always, or when a predicate over the state holds.
/// Definitions carry it; the rules evaluate the same conditions directly.
template <class S>
class Applicability {
public:
    using Predicate = bool (*)(const S&);

    static constexpr Applicability always() { return Applicability(ApplicabilityKind::Always, nullptr); }
    static constexpr Applicability when(Predicate predicate) {
        return Applicability(ApplicabilityKind::When, predicate);
    }
    static constexpr Applicability unspecified() { return Applicability(ApplicabilityKind::Unspecified, nullptr); }

    constexpr ApplicabilityKind kind() const { return kind_; }
    /// The predicate of a `When` condition; null for the other kinds.
    constexpr Predicate predicate() const { return predicate_; }

private:
    constexpr Applicability(ApplicabilityKind kind, Predicate predicate) : kind_(kind), predicate_(predicate) {}
    ApplicabilityKind kind_;
    Predicate predicate_;
};

/// One parameter's definition; program data whose texts and lists live for the whole run.
template <class S>
struct ParameterDefinition {
    ParameterId id;
    std::string_view description;
    ValueType value_type;
    Scope scope;
    std::vector<ValueSource> allowed_sources;
    DefaultValue default_value;
    Applicability<S> applicability;
    /// Reads of this parameter never count as determining inputs of a decision.
    bool determinacy_exempt;
};

namespace detail {

inline bool is_default_source(ValueSource source) {
    return source == ValueSource::RulesetDerived || source == ValueSource::ImplementationDefault;
}

}  // namespace detail

template <class S>
class ConfigurationSchema {
public:
    using Definition = ParameterDefinition<S>;
    /// Ordered by identifier text; searchable with outside text.
    using Definitions = std::map<ParameterId, Definition, std::less<>>;

    /// Builds the schema from definitions in the given order, or gives the first error found:
    /// CFG_DUPLICATE_PARAMETER for the first repeated identifier in input order; then, for each
    /// definition in identifier order, CFG_INVALID_VALUE_TYPE, CFG_APPLICABILITY_SCOPE_MISMATCH,
    /// CFG_INVALID_DEFAULT or CFG_DEFAULT_CYCLE naming that definition.
    static Result<ConfigurationSchema, ConfigurationError> make(std::vector<Definition> definitions) {
        Definitions map;
        for (Definition& definition : definitions) {
            ParameterId id = definition.id;
            if (!map.emplace(id, std::move(definition)).second) return fail(error::DuplicateParameter{id});
        }
        ConfigurationSchema schema(std::move(map));
        for (const auto& [id, definition] : schema.definitions_) TRY(schema.validate(definition));
        return schema;
    }

    /// The definition of the parameter whose identifier is the text, or null. Readers of outside
    /// identifiers use it to reach the definition's own identifier.
    const Definition* find(std::string_view text) const {
        auto found = definitions_.find(text);
        return found == definitions_.end() ? nullptr : &found->second;
    }

    /// The definitions in identifier order.
    const Definitions& definitions() const { return definitions_; }

    /// Whether the value may be stored at the parameter and key with the source, checked in this
    /// order: CFG_UNDEFINED_PARAMETER, CFG_SCOPE_MISMATCH, the type's own errors,
    /// CFG_SOURCE_NOT_ALLOWED.
    Result<void, ConfigurationError> check_value(ParameterId parameter, const ScopeKey& at,
                                                 const ParameterValue& value, ValueSource source) const {
        const Definition& definition = TRY(lookup(parameter, at));
        TRY(definition.value_type.check(definition.id, value));
        if (std::ranges::find(definition.allowed_sources, source) == definition.allowed_sources.end())
            return fail(error::SourceNotAllowed{definition.id, source});
        return {};
    }

    /// The effective value of the parameter at the key: the value stored there, or the default
    /// (a default naming another parameter resolves that one at the tournament key and reports
    /// the result with this default's source). The observer is called with (definition, key,
    /// result) once per parameter resolved, innermost first; a failing resolution reports no
    /// call for the parameter that failed. Errors: CFG_UNDEFINED_PARAMETER, CFG_SCOPE_MISMATCH,
    /// possibly of a parameter reached through a default.
    template <class Observer>
        requires std::invocable<Observer&, const Definition&, const ScopeKey&,
                                const std::optional<ConfiguredValue>&>
    Result<std::optional<ConfiguredValue>, ConfigurationError> resolve_value(
        const TournamentConfiguration& configuration, ParameterId parameter, const ScopeKey& at,
        Observer&& observer) const {
        return resolve(configuration, parameter, at, observer);
    }

private:
    explicit ConfigurationSchema(Definitions definitions) : definitions_(std::move(definitions)) {}

    Result<std::reference_wrapper<const Definition>, ConfigurationError> lookup(ParameterId parameter,
                                                                                const ScopeKey& at) const {
        const Definition* definition = find(parameter.text());
        if (definition == nullptr) return fail(error::UndefinedParameter{parameter});
        if (at.kind() != definition->scope)
            return fail(error::ScopeMismatch{definition->id, definition->scope, at.kind()});
        return std::cref(*definition);
    }

    template <class Observer>
    Result<std::optional<ConfiguredValue>, ConfigurationError> resolve(const TournamentConfiguration& configuration,
                                                                       ParameterId parameter, const ScopeKey& at,
                                                                       Observer& observer) const {
        const Definition& definition = TRY(lookup(parameter, at));
        std::optional<ConfiguredValue> result = configuration.value(definition.id, at);
        if (!result) {
            const auto& fallback = definition.default_value.which();
            if (const auto* value = std::get_if<DefaultValue::Value>(&fallback)) {
                result = ConfiguredValue{value->value, value->source};
            } else if (const auto* other = std::get_if<DefaultValue::Parameter>(&fallback)) {
                // A built schema has no default cycles, so this recursion ends.
                std::optional<ConfiguredValue> inner =
                    TRY(resolve(configuration, other->parameter, ScopeKey::tournament(), observer));
                if (inner) result = ConfiguredValue{std::move(inner->value), other->source};
            }
        }
        std::invoke(observer, definition, at, result);
        return result;
    }

    Result<void, ConfigurationError> validate(const Definition& definition) const {
        if (!definition.value_type.is_valid()) return fail(error::InvalidValueType{definition.id});
        ApplicabilityKind applicability = definition.applicability.kind();
        if ((applicability == ApplicabilityKind::Always || applicability == ApplicabilityKind::When) &&
            definition.scope != Scope::Tournament)
            return fail(error::ApplicabilityScopeMismatch{definition.id});
        const auto& fallback = definition.default_value.which();
        if (std::holds_alternative<DefaultValue::None>(fallback)) return {};
        if (!detail::is_default_source(*definition.default_value.source()))
            return fail(error::InvalidDefault{definition.id});
        if (const auto* value = std::get_if<DefaultValue::Value>(&fallback)) {
            // A fixed default must pass the type's own check: its variant, within an integer
            // type's bounds, one of a choice type's options.
            if (!definition.value_type.check(definition.id, value->value).ok())
                return fail(error::InvalidDefault{definition.id});
            return {};
        }
        const auto& reference = std::get<DefaultValue::Parameter>(fallback);
        const Definition* target = find(reference.parameter.text());
        if (target == nullptr || target->scope != Scope::Tournament || !(target->value_type == definition.value_type))
            return fail(error::InvalidDefault{definition.id});
        // Walk the chain of defaults; meeting an identifier twice is a cycle. The walk ends at a
        // definition without a parameter default or at an undefined identifier, which that
        // definition's own validation reports.
        std::set<ParameterId> visited{definition.id};
        const Definition* current = &definition;
        while (current != nullptr) {
            const auto* next = std::get_if<DefaultValue::Parameter>(&current->default_value.which());
            if (next == nullptr) break;
            if (!visited.insert(next->parameter).second) return fail(error::DefaultCycle{definition.id});
            current = find(next->parameter.text());
        }
        return {};
    }

    Definitions definitions_;
};

}  // namespace quorvane_core::rules::config::schema
