#pragma once

// Every error and notice of the system is a refusal: a stable code, an English sentence and an
// ordered list of named, typed arguments. The code lets the user interface choose its own
// wording; the arguments let it render participants, points and keywords without parsing text.

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "quorvane_core/base/display.hpp"

namespace quorvane_core::arguments {

/// The largest value an integer argument can hold; wider counts and identifiers saturate here.
inline constexpr std::int64_t kMaxIntArgument = INT64_MAX;

/// Converts an unsigned count or identifier for an `Int` argument, saturating at 2^63 - 1.
constexpr std::int64_t saturating_int(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(kMaxIntArgument) ? kMaxIntArgument
                                                               : static_cast<std::int64_t>(value);
}

enum class ScalarKind : std::uint8_t { Int, Points, Participant, Text, Keyword, Parameter, Code, Path };

std::string_view word(ScalarKind kind);

/// The kind of an argument value: a scalar, or a list of one scalar kind.
struct ArgumentKind {
    bool list;
    ScalarKind scalar;
    bool operator==(const ArgumentKind&) const = default;
    /// "int", "points", ... or "list<int>" and the like.
    std::string display() const;
};

struct IntArgument {
    std::int64_t value;
    auto operator<=>(const IntArgument&) const = default;
};

/// The two fields of a points value; ordered as a pair of integers, not by rational value.
struct PointsArgument {
    std::int64_t numerator;
    std::uint64_t denominator;
    auto operator<=>(const PointsArgument&) const = default;
};

/// A participant as an error names it. The kernel fills only the identifier; the application
/// adds pairing number and name before it shows the error.
struct ParticipantArgument {
    std::uint64_t id;
    std::optional<std::uint32_t> tpn;
    std::optional<std::string> name;
    auto operator<=>(const ParticipantArgument&) const = default;
};

struct TextArgument {
    std::string text;
    auto operator<=>(const TextArgument&) const = default;
};

/// A keyword chosen from a static list of allowed keywords (never the raw input).
struct KeywordArgument {
    std::string_view word;
    std::span<const std::string_view> set;
    bool operator==(const KeywordArgument& other) const;
    std::strong_ordering operator<=>(const KeywordArgument& other) const;
};

struct ParameterArgument {
    std::string text;
    auto operator<=>(const ParameterArgument&) const = default;
};

struct CodeArgument {
    std::string text;
    auto operator<=>(const CodeArgument&) const = default;
};

struct PathArgument {
    std::string text;
    auto operator<=>(const PathArgument&) const = default;
};

struct ArgumentValue;

/// A list of values of one scalar kind.
struct ListArgument {
    ScalarKind of;
    std::vector<ArgumentValue> items;
    bool operator==(const ListArgument& other) const;
    std::strong_ordering operator<=>(const ListArgument& other) const;
};

/// A typed argument value. Its order is structural: first the variant (in declaration order),
/// then the fields in their order.
struct ArgumentValue {
    using Case = std::variant<IntArgument, PointsArgument, ParticipantArgument, TextArgument,
                              KeywordArgument, ParameterArgument, CodeArgument, PathArgument,
                              ListArgument>;
    Case value;

    ArgumentKind kind() const;
    bool operator==(const ArgumentValue& other) const = default;
    std::strong_ordering operator<=>(const ArgumentValue& other) const;
};

/// One named argument of a refusal.
struct Argument {
    std::string_view name;
    ArgumentValue value;

    bool operator==(const Argument& other) const = default;

    static Argument integer(std::string_view name, std::int64_t value);
    /// An unsigned count or identifier, saturated at 2^63 - 1.
    static Argument count(std::string_view name, std::uint64_t value);
    static Argument points(std::string_view name, std::int64_t numerator, std::uint64_t denominator);
    /// A participant named by its identifier only.
    static Argument participant(std::string_view name, std::uint64_t id);
    static Argument participants(std::string_view name, std::span<const std::uint64_t> ids);
    /// The display text of any printable value.
    template <class T>
    static Argument text(std::string_view name, const T& value) {
        return {name, {TextArgument{fmt::format("{}", value)}}};
    }
    static Argument parameter(std::string_view name, std::string_view parameter);
    static Argument code(std::string_view name, std::string_view code);
    static Argument path(std::string_view name, std::string_view path);
    /// A list of integers; values above 2^63 - 1 saturate.
    static Argument ints(std::string_view name, std::span<const std::uint64_t> values);
    /// The allowed keyword that matches the normalised value, else the last allowed one.
    static Argument keyword(std::string_view name, std::string_view value,
                            std::span<const std::string_view> allowed);

    /// The same argument with every participant value (also inside lists) replaced by the
    /// function's result, called once per participant value in order.
    Argument map_participants(const std::function<ArgumentValue(const ArgumentValue&)>& rewrite) const;
};

/// Chooses the keyword for a value: lower-cased letters and digits kept, every other byte '_'.
std::string_view choose_keyword(std::string_view value, std::span<const std::string_view> allowed);

/// The plain sentence of a message printed as "CODE: sentence"; other messages unchanged.
std::string without_code(std::string_view code, std::string_view message);

/// The interface of every error and notice.
template <class T>
concept Refusal = requires(const T& refusal) {
    { refusal.code() } -> std::convertible_to<std::string_view>;
    { refusal.message() } -> std::convertible_to<std::string>;
    { refusal.arguments() } -> std::convertible_to<std::vector<Argument>>;
};

}  // namespace quorvane_core::arguments
