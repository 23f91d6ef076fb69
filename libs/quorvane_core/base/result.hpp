#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core {

/// Marks a value as the error side of a Result, so that T and E may even be one type.
template <class E>
struct Failure {
    E error;
};

template <class E>
Failure<std::decay_t<E>> fail(E&& error) {
    return {std::forward<E>(error)};
}

namespace detail {

/// Reading the side of a Result that it does not hold is a defect.
inline void expect_side(bool ok, bool ok_side) {
    if (ok != ok_side) throw Defect(ok_side ? "Result read as a value but holds an error"
                                            : "Result read as an error but holds a value");
}

}  // namespace detail

template <class T>
inline constexpr bool is_failure_v = false;
template <class E>
inline constexpr bool is_failure_v<Failure<E>> = true;

/// The value of an operation or the error that refused it. Reading the wrong side is a defect.
template <class T, class E>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    template <class U = T>
        requires std::constructible_from<T, U&&> && (!is_failure_v<std::remove_cvref_t<U>>) &&
                 (!std::same_as<std::remove_cvref_t<U>, Result>)
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}

    template <class F>
        requires std::constructible_from<E, F&&>
    Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { expect(true); return std::get<0>(state_); }
    const T& value() const& { expect(true); return std::get<0>(state_); }
    T&& value() && { expect(true); return std::get<0>(std::move(state_)); }

    E& error() & { expect(false); return std::get<1>(state_); }
    const E& error() const& { expect(false); return std::get<1>(state_); }
    E&& error() && { expect(false); return std::get<1>(std::move(state_)); }

private:
    void expect(bool ok_side) const { detail::expect_side(ok(), ok_side); }
    std::variant<T, E> state_;
};

/// An operation that gives nothing on success.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Result() : state_(std::in_place_index<0>) {}

    template <class F>
        requires std::constructible_from<E, F&&>
    Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    void value() const { expect(true); }

    E& error() & { expect(false); return std::get<1>(state_); }
    const E& error() const& { expect(false); return std::get<1>(state_); }
    E&& error() && { expect(false); return std::get<1>(std::move(state_)); }

private:
    void expect(bool ok_side) const { detail::expect_side(ok(), ok_side); }
    std::variant<std::monostate, E> state_;
};

/// The value of an operation that cannot fail where it is called: an error there is a defect,
/// thrown with `why`, the invariant that rules the error out.
template <class T, class E>
T cant_fail(Result<T, E> result, const char* why) {
    if (!result.ok()) throw Defect(why);
    return std::move(result).value();
}

template <class E>
void cant_fail(Result<void, E> result, const char* why) {
    if (!result.ok()) throw Defect(why);
}

}  // namespace quorvane_core

/// Evaluates a Result; on an error, returns it from the enclosing function (converted to the
/// caller's error type), otherwise yields the value. A GNU statement expression, so it works for
/// move-only values; inside a lambda it returns from the lambda.
#define TRY(expression)                                                   \
    ({                                                                    \
        auto&& try_result_ = (expression);                                \
        if (!try_result_.ok()) [[unlikely]]                               \
            return ::quorvane_core::fail(std::move(try_result_).error()); \
        std::move(try_result_).value();                                   \
    })
