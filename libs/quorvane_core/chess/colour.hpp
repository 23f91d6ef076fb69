#pragma once

// The role type of chess: the two colours, White first, so a chess encounter's seats are
// White's and then Black's.

#include <compare>
#include <cstdint>

#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::chess::colour {

class ChessColour {
public:
    enum class Value : std::uint8_t { White = 0, Black = 1 };

    static const ChessColour White;
    static const ChessColour Black;

    constexpr Value value() const { return value_; }
    constexpr ChessColour opposite() const { return ChessColour(value_ == Value::White ? Value::Black : Value::White); }

    /// One byte: 0 White, 1 Black.
    void encode(encoding::canonical::CanonicalWriter& writer) const {
        writer.u8(static_cast<std::uint8_t>(value_));
    }

    constexpr bool operator==(const ChessColour&) const = default;
    constexpr std::strong_ordering operator<=>(const ChessColour&) const = default;

private:
    constexpr explicit ChessColour(Value value) : value_(value) {}
    Value value_;
};

inline constexpr ChessColour ChessColour::White{ChessColour::Value::White};
inline constexpr ChessColour ChessColour::Black{ChessColour::Value::Black};

}  // namespace quorvane_core::chess::colour
