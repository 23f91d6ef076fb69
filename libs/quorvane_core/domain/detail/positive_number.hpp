#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::domain::detail {

/// The shape every identifier and number of the model shares: one positive unsigned integer,
/// totally ordered by its value, with no arithmetic. `Self` keeps each type distinct, so a round
/// number where a participant identifier belongs does not compile.
template <class Self, class Rep>
    requires std::same_as<Rep, std::uint64_t> || std::same_as<Rep, std::uint32_t>
class PositiveNumber {
public:
    using rep_type = Rep;

    constexpr Rep value() const { return value_; }
    /// The bare decimal number.
    std::string display() const { return fmt::format("{}", value_); }
    /// Big-endian in its own width: 8 bytes for identifiers, 4 for round and pairing numbers.
    void encode(encoding::canonical::CanonicalWriter& writer) const {
        if constexpr (sizeof(Rep) == 8) writer.u64(value_);
        else writer.u32(value_);
    }

    friend constexpr bool operator==(const Self& a, const Self& b) { return a.value_ == b.value_; }
    friend constexpr std::strong_ordering operator<=>(const Self& a, const Self& b) {
        return a.value_ <=> b.value_;
    }

protected:
    explicit constexpr PositiveNumber(Rep value) : value_(value) {}

private:
    Rep value_;
};

}  // namespace quorvane_core::domain::detail
