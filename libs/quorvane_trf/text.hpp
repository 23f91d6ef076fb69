#pragma once

// The field text shared by the TRF parser, the writer and the tournament mappings: white-space
// separated tokens with their positions, exact decimal points, and points written in the four
// characters a TRF points column offers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/domain/points.hpp"

namespace quorvane_trf::text {

using quorvane_core::domain::points::Points;

/// A maximal run of characters that are not white space, and the index (in characters, from 0)
/// of its first character.
struct Token {
    std::size_t position;
    std::string_view text;
    bool operator==(const Token&) const = default;
};

/// The tokens of the text in order, separated by Unicode white space.
std::vector<Token> tokens(std::string_view text);

/// A decimal number read exactly: an optional sign, ASCII digits with at most one point, at
/// least one digit and at most nine ("2.", ".5" and "-.25" are numbers). Nine digits keep the
/// value and its power-of-ten denominator far inside 64 bits. None for anything else.
std::optional<Points> parse_decimal(std::string_view text);

/// The points as a TRF points column shows them: one to three decimals (as few as the value
/// needs, at least one), right-aligned in exactly four characters ("10.5", " 1.0", "0.75").
/// None when the denominator is 0, when the value needs more than three decimals, or when the
/// text would be longer than four characters.
std::optional<std::string> format_points(std::int64_t numerator, std::uint64_t denominator);

}  // namespace quorvane_trf::text
