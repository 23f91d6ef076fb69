/*
 * Checks identifiers and values, and turns scopes, keys, values and sources into text or canonical
 * bytes. Much of it rests on positions: enum numbers index the keyword tables, variant indexes
 * serve as tag bytes, and a value is matched to its type by comparing the two indexes. Reordering
 * an enum or a variant's alternatives therefore changes results here. The error header is included
 * because `check` builds a ConfigurationError, which parameter.hpp only declares.
 */
#include "quorvane_core/rules/config/parameter.hpp"

#include <fmt/format.h>

#include "quorvane_core/rules/config/error.hpp"

namespace quorvane_core::rules::config::parameter {

namespace {

// Indexed by the number of the Scope, so the order must follow the enum: Round is 1 and finds
// "round".
constexpr std::array<std::string_view, 4> kScopeKeywords = {"tournament", "round", "participant", "group"};
// Indexed by the number of the ValueSource: RandomlyDetermined is 3 and finds
// "randomly_determined".
constexpr std::array<std::string_view, 6> kSourceKeywords = {
    "ruleset_derived",     "tournament_defined",  "organizer_defined",
    "randomly_determined", "externally_supplied", "implementation_default"};

// Plain range comparisons do not depend on the locale, and bytes above 127 fail them whether
// `char` is signed or not.
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// A choice option: 1 to 64 bytes, a lower-case letter, then a-z, 0-9 or '_'. Every byte of a
/// multi-byte character lies outside these ranges, so any non-ASCII character fails.
bool is_valid_option(std::string_view option) {
    // The empty test must come first, because `front()` on an empty view is undefined.
    if (option.empty() || option.size() > 64 || !is_lower(option.front())) return false;
    for (char c : option.substr(1))
        if (!is_lower(c) && !is_digit(c) && c != '_') return false;
    return true;
}

}  // namespace

// Makes one pass, tracking whether the next byte must open a segment. "a.b2" passes with two
// segments; "a..b" fails at its second dot.
bool is_valid_parameter_id(std::string_view text) {
    if (text.empty() || text.size() > kMaxParameterIdBytes) return false;
    bool at_segment_start = true;
    std::size_t segments = 1;
    for (char c : text) {
        if (c == '.') {
            if (at_segment_start) return false;  // an empty segment, a leading '.' included
            ++segments;
            at_segment_start = true;
        } else if (at_segment_start) {
            // A digit or '_' may continue a segment but not open one, so "round.2a" fails at the
            // '2'.
            if (!is_lower(c)) return false;
            at_segment_start = false;
        } else if (!is_lower(c) && !is_digit(c) && c != '_') {
            return false;
        }
    }
    // The flag is still set after a trailing dot, which rejects "round." although it counted two
    // segments; "round" fails for having only one.
    return !at_segment_start && segments >= 2;
}

std::string_view name(Scope scope) {
    switch (scope) {
        case Scope::Tournament: return "TOURNAMENT";
        case Scope::Round: return "ROUND";
        case Scope::Participant: return "PARTICIPANT";
        case Scope::Group: return "GROUP";
    }
    // Reached only by a number cast to Scope that is none of the enumerators.
    unreachable("scope out of range");
}

std::string_view keyword(Scope scope) {
    auto index = static_cast<std::size_t>(scope);
    // Keeps an out-of-range enum number from reading past the table.
    if (index >= kScopeKeywords.size()) unreachable("scope out of range");
    return kScopeKeywords[index];
}

// The table has static storage, so the span stays valid for the whole run.
std::span<const std::string_view> scope_keywords() { return kScopeKeywords; }

std::string ScopeKey::display() const {
    return std::visit(
        [](const auto& key) -> std::string {
            using Key = std::decay_t<decltype(key)>;
            // `decltype(key)` is a const reference; without the decay no comparison would match.
            // Tournament here is the key struct nested in ScopeKey, not the enumerator.
            if constexpr (std::same_as<Key, Tournament>) return "tournament";
            else if constexpr (std::same_as<Key, Round>) return fmt::format("round {}", key.round.value());
            else if constexpr (std::same_as<Key, Participant>) return fmt::format("participant {}", key.participant.value());
            else return fmt::format("group {}", key.group);
        },
        case_);
}

// The tag keeps equal numbers of different kinds apart: round 3 writes tag 1 and then 3, group 3
// writes tag 3 and then 3.
void ScopeKey::encode(encoding::canonical::CanonicalWriter& writer) const {
    writer.u8(static_cast<std::uint8_t>(case_.index()));
    std::visit(
        [&](const auto& key) {
            using Key = std::decay_t<decltype(key)>;
            // A tournament key matches no branch, so its tag byte is its whole encoding.
            if constexpr (std::same_as<Key, Round>) writer.u32(key.round.value());
            else if constexpr (std::same_as<Key, Participant>) writer.u64(key.participant.value());
            else if constexpr (std::same_as<Key, Group>) writer.u32(key.group);
        },
        case_);
}

bool ValueType::is_valid() const {
    const auto* choice = std::get_if<Choice>(&case_);
    if (choice == nullptr) return true;
    if (choice->options.empty()) return false;
    for (std::size_t i = 0; i < choice->options.size(); ++i) {
        if (!is_valid_option(choice->options[i])) return false;
        // Compares each option with those before it. In white, black, white the option at index 2
        // equals the one at index 0, and the type is refused.
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            if (choice->options[earlier] == choice->options[i]) return false;
    }
    return true;
}

Result<void, error::ConfigurationError> ValueType::check(ParameterId parameter, const ParameterValue& value) const {
    // Both variants list Boolean, Integer, Points and Choice in the same order, so equal indexes
    // mean matching kinds. This test also ensures that the `std::get` calls below cannot throw.
    if (case_.index() != value.which().index()) return fail(error::ValueTypeMismatch{parameter});
    if (const auto* integer = std::get_if<Integer>(&case_)) {
        std::int64_t v = std::get<ParameterValue::Integer>(value.which()).value;
        // With a minimum of 5 and a maximum of 3, every integer fails one of the two comparisons;
        // 4 fails the first.
        if (v < integer->minimum || v > integer->maximum) return fail(error::ValueOutOfRange{parameter});
    } else if (const auto* choice = std::get_if<Choice>(&case_)) {
        std::string_view option = std::get<ParameterValue::Choice>(value.which()).option;
        bool known = false;
        for (std::string_view candidate : choice->options) known = known || candidate == option;
        if (!known) return fail(error::UnknownChoice{parameter});
    }
    return {};
}

// Returns a value built from the type's own `option`, not from `name`, so the result does not
// depend on the caller's text staying alive.
std::optional<ParameterValue> ValueType::choice(std::string_view name) const {
    const auto* choice = std::get_if<Choice>(&case_);
    if (choice == nullptr) return std::nullopt;
    for (std::string_view option : choice->options)
        if (option == name) return ParameterValue::choice(option);
    return std::nullopt;
}

std::optional<domain::points::Points> ParameterValue::as_points() const {
    if (const auto* points = std::get_if<Points>(&case_)) return points->value;
    return std::nullopt;
}

std::string ParameterValue::debug() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<Value, Boolean>) return fmt::format("Boolean({})", value.value);
            else if constexpr (std::same_as<Value, Integer>) return fmt::format("Integer({})", value.value);
            else if constexpr (std::same_as<Value, Points>) return fmt::format("Points({})", value.value.display());
            else return fmt::format("Choice({})", value.option);
        },
        case_);
}

void ParameterValue::encode(encoding::canonical::CanonicalWriter& writer) const {
    // The tag separates values with similar contents: Boolean true is tag 0 then 1, Integer 1 is
    // tag 1 then an i64 of 1.
    writer.u8(static_cast<std::uint8_t>(case_.index()));
    std::visit(
        [&](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<Value, Boolean>) writer.u8(value.value ? 1 : 0);
            else if constexpr (std::same_as<Value, Integer>) writer.i64(value.value);
            else if constexpr (std::same_as<Value, Points>) writer.i64(value.value.numerator()).u64(value.value.denominator());
            else writer.str(value.option);
        },
        case_);
}

std::string_view name(ValueSource source) {
    switch (source) {
        case ValueSource::RulesetDerived: return "RULESET_DERIVED";
        case ValueSource::TournamentDefined: return "TOURNAMENT_DEFINED";
        case ValueSource::OrganizerDefined: return "ORGANIZER_DEFINED";
        case ValueSource::RandomlyDetermined: return "RANDOMLY_DETERMINED";
        case ValueSource::ExternallySupplied: return "EXTERNALLY_SUPPLIED";
        case ValueSource::ImplementationDefault: return "IMPLEMENTATION_DEFAULT";
    }
    unreachable("value source out of range");
}

std::string_view keyword(ValueSource source) {
    auto index = static_cast<std::size_t>(source);
    // Checked before indexing, as a ValueSource cast from a number may lie beyond the table.
    if (index >= kSourceKeywords.size()) unreachable("value source out of range");
    return kSourceKeywords[index];
}

std::span<const std::string_view> source_keywords() { return kSourceKeywords; }

std::string ConfiguredValue::debug() const {
    // Doubled braces are fmt's escape for literal ones. The source appears by its upper-case name,
    // not its keyword.
    return fmt::format("ConfiguredValue {{ value: {}, source: {} }}", value.debug(), name(source));
}

}  // namespace quorvane_core::rules::config::parameter
