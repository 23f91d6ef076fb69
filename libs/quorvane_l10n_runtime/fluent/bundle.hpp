#pragma once

// The messages and terms of one language with the functions their patterns call, and the
// resolution of a message's pattern with its arguments into text.
//
// A message sees its own arguments; a term sees none (a variable in a term's pattern is unknown).
// Placeables are written as they resolve, with no directional isolation around them. Resolution
// goes on past an error so that every error of the pattern is reported, but a pattern with an
// error gives no text.

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_l10n_runtime/fluent/syntax.hpp"
#include "quorvane_l10n_runtime/fluent/value.hpp"

namespace quorvane_l10n_runtime::fluent::bundle {

/// The most placeables one message may resolve, counting those inside the terms it refers to:
/// a chain of terms that each refer twice to the next would otherwise grow the text
/// exponentially.
inline constexpr std::size_t kMaxPlaceables = 100;

struct DuplicateMessage {
    std::string id;
    std::uint32_t line;
    std::string message() const;
    bool operator==(const DuplicateMessage&) const = default;
};
struct DuplicateTerm {
    std::string id;
    std::uint32_t line;
    std::string message() const;
    bool operator==(const DuplicateTerm&) const = default;
};

/// Why a resource was not added.
class ResourceError : public quorvane_core::ErrorCases<DuplicateMessage, DuplicateTerm> {
public:
    using ErrorCases::ErrorCases;
};

struct UnknownVariable {
    std::string name;
    std::string message() const;
    bool operator==(const UnknownVariable&) const = default;
};
struct UnknownTerm {
    std::string name;
    std::string message() const;
    bool operator==(const UnknownTerm&) const = default;
};
struct UnknownFunction {
    std::string name;
    std::string message() const;
    bool operator==(const UnknownFunction&) const = default;
};
/// The function answered that it cannot take the arguments it was given.
struct FunctionRefused {
    std::string name;
    std::string message() const;
    bool operator==(const FunctionRefused&) const = default;
};
/// The term refers to itself, directly or through other terms.
struct CyclicTerm {
    std::string name;
    std::string message() const;
    bool operator==(const CyclicTerm&) const = default;
};
struct TooManyPlaceables {
    std::string message() const;
    bool operator==(const TooManyPlaceables&) const = default;
};

/// An error found while resolving a pattern.
class FormatError : public quorvane_core::ErrorCases<UnknownVariable, UnknownTerm, UnknownFunction, FunctionRefused,
                                                     CyclicTerm, TooManyPlaceables> {
public:
    using ErrorCases::ErrorCases;
};

/// The messages of a list of errors, separated by "; ".
template <class Error>
std::string describe(const std::vector<Error>& errors) {
    std::string text;
    for (const Error& error : errors) {
        if (!text.empty()) text += "; ";
        text += error.message();
    }
    return text;
}

/// A function as patterns call it: it takes the values of its positional arguments.
using Function = std::function<value::FunctionResult(std::span<const value::Value> positional)>;
using Arguments = std::map<std::string, value::Value, std::less<>>;

class Bundle {
public:
    Bundle() = default;

    /// Adds the resource's messages and terms. Refused, with nothing added, when an identifier
    /// is defined twice in it or is already defined (messages and terms apart).
    quorvane_core::Result<void, std::vector<ResourceError>> add_resource(syntax::Resource resource);

    /// Adds a function under a name; refused with a sentence when the name is taken.
    quorvane_core::Result<void, std::string> add_function(std::string name, Function function);

    /// The message with this identifier; null when there is none.
    const syntax::Entry* message(std::string_view id) const;

    /// The text of a pattern with the arguments, or every error met resolving it.
    quorvane_core::Result<std::string, std::vector<FormatError>> format_pattern(const syntax::Pattern& pattern,
                                                                               const Arguments& arguments) const;

private:
    std::map<std::string, syntax::Entry, std::less<>> messages_;
    std::map<std::string, syntax::Entry, std::less<>> terms_;
    std::map<std::string, Function, std::less<>> functions_;
};

}  // namespace quorvane_l10n_runtime::fluent::bundle
