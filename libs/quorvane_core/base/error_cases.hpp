#pragma once

// The shell every component's closed error is built from: one variant of case structs, each
// with its own code, message and arguments, and the error answering for whichever case it holds.
// A component derives its own error class from it, so each error stays a distinct type:
//
//     class DomainError : public ErrorCases<InvalidRoundNumber, PointsOverflow /* ... */> {
//     public:
//         using ErrorCases::ErrorCases;
//         std::string display() const { return message(); }
//     };
//
// The printed form is the component's own choice and is declared there. `code()`, `message()`
// and `arguments()` exist only when every case has them, so an error whose cases carry no code
// (a defect-only error) or give a sentence instead of a message (the Swiss errors, which print
// the code first) does not appear to be a refusal and writes its own where it needs one.

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"

namespace quorvane_core {

template <class C>
concept CaseWithCode = requires(const C& c) {
    { c.code() } -> std::convertible_to<std::string_view>;
};

template <class C>
concept CaseWithMessage = requires(const C& c) {
    { c.message() } -> std::convertible_to<std::string>;
};

template <class C>
concept CaseWithArguments = requires(const C& c) {
    { c.arguments() } -> std::convertible_to<std::vector<arguments::Argument>>;
};

template <class... Cases>
class ErrorCases {
public:
    using Case = std::variant<Cases...>;

    /// Any case, or anything the variant is built from.
    template <class C>
        requires std::constructible_from<Case, C>
    ErrorCases(C c) : case_(std::move(c)) {}

    /// The code of the case held.
    std::string_view code() const
        requires(CaseWithCode<Cases> && ...)
    {
        return std::visit([](const auto& c) -> std::string_view { return c.code(); }, case_);
    }
    std::string message() const
        requires(CaseWithMessage<Cases> && ...)
    {
        return std::visit([](const auto& c) -> std::string { return c.message(); }, case_);
    }
    /// A new list on each call.
    std::vector<arguments::Argument> arguments() const
        requires(CaseWithArguments<Cases> && ...)
    {
        return std::visit([](const auto& c) -> std::vector<arguments::Argument> { return c.arguments(); }, case_);
    }

    /// The case held, for callers that tell cases apart.
    const Case& which() const { return case_; }
    bool operator==(const ErrorCases&) const = default;

private:
    Case case_;
};

}  // namespace quorvane_core
