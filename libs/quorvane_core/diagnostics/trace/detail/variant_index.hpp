#pragma once

#include <cstddef>
#include <type_traits>
#include <variant>

namespace quorvane_core::diagnostics::trace::detail {

template <class T, class Variant>
struct VariantIndex;

/// The position of T among the alternatives of a variant, at compile time.
template <class T, class... Alternatives>
struct VariantIndex<T, std::variant<Alternatives...>> {
    static constexpr std::size_t value = [] {
        std::size_t index = 0;
        bool found = ((std::is_same_v<T, Alternatives> ? true : (++index, false)) || ...);
        return found ? index : sizeof...(Alternatives);
    }();
    static_assert(value < sizeof...(Alternatives), "not an alternative of the variant");
};

}  // namespace quorvane_core::diagnostics::trace::detail
