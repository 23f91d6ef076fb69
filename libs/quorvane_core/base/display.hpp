#pragma once

#include <concepts>
#include <string>

#include <fmt/format.h>

namespace quorvane_core {

/// A type with a printed form: `display()` gives the text that fmt prints for it.
template <class T>
concept Displayable = requires(const T& value) {
    { value.display() } -> std::convertible_to<std::string>;
};

}  // namespace quorvane_core

template <quorvane_core::Displayable T>
struct fmt::formatter<T> : fmt::formatter<std::string> {
    auto format(const T& value, fmt::format_context& context) const {
        return fmt::formatter<std::string>::format(value.display(), context);
    }
};
