#pragma once

// The vocabulary of a tournament's configuration: parameter identifiers, scopes and the keys
// that select one place in a scope, value types, values and the sources a value comes from.
// Which parameters exist is not fixed here: a ruleset's configuration schema defines them.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/base/static_text.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::rules::config::error {
class ConfigurationError;
}

namespace quorvane_core::rules::config::parameter {

using domain::ids::ParticipantId;
using domain::points::Points;
using domain::round::RoundNumber;

/// The most bytes a parameter identifier may have.
inline constexpr std::size_t kMaxParameterIdBytes = 128;

/// Whether the text is a parameter identifier: 1 to 128 bytes, at least two segments separated
/// by '.', each a lower-case letter followed by any number of a-z, 0-9 and '_'.
bool is_valid_parameter_id(std::string_view text);

/// A parameter identifier. Schemas are program data that live for the whole run, so an
/// identifier is a cheap copyable reference to its schema's text and owns nothing. Outside text
/// (a file, a command) becomes an identifier only through the schema's lookup, which hands back
/// the definition's own identifier; the constructor is for program data, whose text outlives
/// every use. Equality and order are those of the text, byte by byte.
class ParameterId : public StaticText<ParameterId> {
public:
    using StaticText::StaticText;

    // Heterogeneous comparison, so that an ordered map keyed by identifiers can be searched with
    // outside text without making an identifier of it.
    constexpr bool operator==(std::string_view other) const { return text() == other; }
    constexpr std::strong_ordering operator<=>(std::string_view other) const {
        return text().compare(other) <=> 0;
    }
};

/// Where values of a parameter apply.
enum class Scope : std::uint8_t { Tournament = 0, Round = 1, Participant = 2, Group = 3 };

/// "TOURNAMENT", "ROUND", "PARTICIPANT", "GROUP": the scope in English messages.
std::string_view name(Scope scope);
/// "tournament", "round", "participant", "group": the scope as a keyword argument.
std::string_view keyword(Scope scope);
/// The allowed keywords of a scope argument, in scope order.
std::span<const std::string_view> scope_keywords();

/// A scope with the key that selects one place in it. Keys order by their scope, then by the
/// key's number.
class ScopeKey {
public:
    struct Tournament {
        auto operator<=>(const Tournament&) const = default;
    };
    struct Round {
        RoundNumber round;
        auto operator<=>(const Round&) const = default;
    };
    struct Participant {
        ParticipantId participant;
        auto operator<=>(const Participant&) const = default;
    };
    /// A group number; 0 is a group like any other.
    struct Group {
        std::uint32_t group;
        auto operator<=>(const Group&) const = default;
    };
    using Case = std::variant<Tournament, Round, Participant, Group>;

    template <class C>
        requires std::constructible_from<Case, C>
    constexpr ScopeKey(C key) : case_(std::move(key)) {}

    static constexpr ScopeKey tournament() { return ScopeKey(Tournament{}); }
    static constexpr ScopeKey round(RoundNumber round) { return ScopeKey(Round{round}); }
    static constexpr ScopeKey participant(ParticipantId participant) { return ScopeKey(Participant{participant}); }
    static constexpr ScopeKey group(std::uint32_t group) { return ScopeKey(Group{group}); }

    /// The kind of the key: the scope it selects a place in.
    Scope kind() const { return static_cast<Scope>(case_.index()); }
    const Case& which() const { return case_; }

    /// "tournament", "round 3", "participant 7", "group 0".
    std::string display() const;
    /// Tag byte 0 to 3 in scope order, then the round (u32), participant (u64) or group (u32).
    void encode(encoding::canonical::CanonicalWriter& writer) const;

    bool operator==(const ScopeKey&) const = default;
    // The variant orders by alternative first, which is the scope order.
    std::strong_ordering operator<=>(const ScopeKey& other) const { return case_ <=> other.case_; }

private:
    Case case_;
};

class ParameterValue;

/// The type of a parameter's values.
class ValueType {
public:
    struct Boolean {
        bool operator==(const Boolean&) const = default;
    };
    /// Both bounds inclusive. A minimum above the maximum is a valid type that no value fits.
    struct Integer {
        std::int64_t minimum;
        std::int64_t maximum;
        bool operator==(const Integer&) const = default;
    };
    struct Points {
        bool operator==(const Points&) const = default;
    };
    /// The option names, in order; program data like identifiers.
    struct Choice {
        std::vector<std::string_view> options;
        bool operator==(const Choice&) const = default;
    };
    using Case = std::variant<Boolean, Integer, Points, Choice>;

    template <class C>
        requires std::constructible_from<Case, C>
    ValueType(C type) : case_(std::move(type)) {}

    static ValueType boolean() { return Boolean{}; }
    static ValueType integer(std::int64_t minimum, std::int64_t maximum) { return Integer{minimum, maximum}; }
    static ValueType points() { return Points{}; }
    static ValueType choice_of(std::vector<std::string_view> options) { return Choice{std::move(options)}; }

    const Case& which() const { return case_; }

    /// Whether the type is usable: not a choice, or a choice of at least one option, each option
    /// 1 to 64 bytes of a lower-case letter followed by a-z, 0-9 or '_', no option twice.
    bool is_valid() const;
    /// Checks a value against the type: CFG_VALUE_TYPE_MISMATCH for a value of another variant,
    /// CFG_VALUE_OUT_OF_RANGE for an integer outside the bounds, CFG_UNKNOWN_CHOICE for a name
    /// that is none of the options. Each error names the parameter.
    Result<void, error::ConfigurationError> check(ParameterId parameter, const ParameterValue& value) const;
    /// For a choice type, the value of the option equal to the name byte for byte, holding the
    /// type's own option text; nothing for another type or an unknown name.
    std::optional<ParameterValue> choice(std::string_view name) const;

    bool operator==(const ValueType&) const = default;

private:
    Case case_;
};

/// A configuration value; its variant corresponds to the value type at the same position.
class ParameterValue {
public:
    struct Boolean {
        bool value;
        bool operator==(const Boolean&) const = default;
    };
    struct Integer {
        std::int64_t value;
        bool operator==(const Integer&) const = default;
    };
    struct Points {
        domain::points::Points value;
        bool operator==(const Points&) const = default;
    };
    /// The option name; it refers to the schema's own option text (see ValueType::choice).
    struct Choice {
        std::string_view option;
        bool operator==(const Choice&) const = default;
    };
    using Case = std::variant<Boolean, Integer, Points, Choice>;

    template <class C>
        requires std::constructible_from<Case, C>
    constexpr ParameterValue(C value) : case_(std::move(value)) {}

    static constexpr ParameterValue boolean(bool value) { return Boolean{value}; }
    static constexpr ParameterValue integer(std::int64_t value) { return Integer{value}; }
    static constexpr ParameterValue points(domain::points::Points value) { return Points{value}; }
    static constexpr ParameterValue choice(std::string_view option) { return Choice{option}; }

    const Case& which() const { return case_; }
    /// The points of a Points value; nothing for another variant.
    std::optional<domain::points::Points> as_points() const;

    /// "Boolean(true)", "Integer(9)", "Points(1/2)", "Choice(white)".
    std::string debug() const;
    /// Tag byte 0 to 3, then u8 1 or 0, the i64, the points (i64 numerator, u64 denominator) or
    /// the option name as text.
    void encode(encoding::canonical::CanonicalWriter& writer) const;

    bool operator==(const ParameterValue&) const = default;

private:
    Case case_;
};

/// Where a stored or resolved value came from.
enum class ValueSource : std::uint8_t {
    RulesetDerived = 0,
    TournamentDefined = 1,
    OrganizerDefined = 2,
    RandomlyDetermined = 3,
    ExternallySupplied = 4,
    ImplementationDefault = 5,
};

/// "RULESET_DERIVED", ...: the source in messages and encodings.
std::string_view name(ValueSource source);
/// "ruleset_derived", ...: the source as a keyword argument.
std::string_view keyword(ValueSource source);
/// The allowed keywords of a source argument, in source order.
std::span<const std::string_view> source_keywords();

/// A stored value with its source.
struct ConfiguredValue {
    ParameterValue value;
    ValueSource source;

    /// "ConfiguredValue { value: Points(1), source: RULESET_DERIVED }".
    std::string debug() const;
    bool operator==(const ConfiguredValue&) const = default;
};

}  // namespace quorvane_core::rules::config::parameter
