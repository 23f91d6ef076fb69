#pragma once

// A player's colour facts before a round: the played colours, the colour difference and the
// colour preference with its strength (C.04.3 Art. 1.6 and 1.7).

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/systems/swiss/common/colour_history.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts::colour {

using chess::colour::ChessColour;
using common::colour_history::ColourHistory;

/// How strongly a player prefers a colour, weakest first.
enum class PreferenceStrength : std::uint8_t { Mild = 0, Strong = 1, Absolute = 2 };

struct ColourFacts {
    ColourHistory history;
    /// The colours of the played games only, in history order.
    std::vector<ChessColour> played;
    /// Whites minus Blacks over the played games.
    std::int64_t difference;
    /// None only for a player without a played game.
    std::optional<ChessColour> preference;
    PreferenceStrength strength;

    /// No played game: no preference (Mild). A difference above +1 or below -1: an absolute
    /// preference for the colour that evens it. Otherwise the same colour in the last two played
    /// games: an absolute preference for the other colour; a difference of +1 or -1: a strong
    /// preference for the colour that evens it; a difference of 0: a mild preference for the
    /// colour other than the last played one.
    static ColourFacts from_history(ColourHistory history);

    bool operator==(const ColourFacts&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts::colour
