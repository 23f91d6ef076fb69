/*
 * Reduces a colour history to the played colours, their difference and a preference. The rules run
 * from strongest to weakest and the first match decides, so their order is part of the result.
 */
#include "quorvane_core/systems/swiss/fide_dutch/facts/colour.hpp"

#include <utility>

namespace quorvane_core::systems::swiss::fide_dutch::facts::colour {

ColourFacts ColourFacts::from_history(ColourHistory history) {
    ColourFacts facts{std::move(history), {}, 0, std::nullopt, PreferenceStrength::Mild};
    for (const auto& colour : facts.history.colours) {
        if (!colour) continue;
        facts.played.push_back(*colour);
        // A history has at most one entry per round, far below 2^63 in either direction.
        facts.difference += *colour == ChessColour::White ? 1 : -1;
    }
    // This return also protects the call of back() below, which needs at least one played game.
    if (facts.played.empty()) return facts;

    const ChessColour last = facts.played.back();
    const std::size_t count = facts.played.size();
    if (facts.difference > 1) {
        facts.preference = ChessColour::Black;
        facts.strength = PreferenceStrength::Absolute;
    } else if (facts.difference < -1) {
        facts.preference = ChessColour::White;
        facts.strength = PreferenceStrength::Absolute;
    } else if (count >= 2 && facts.played[count - 2] == last) {
        // Must be tested before the strong cases: White, Black, Black has a difference of -1, yet
        // the repeated Black makes the preference for White absolute.
        facts.preference = last.opposite();
        facts.strength = PreferenceStrength::Absolute;
    } else if (facts.difference == 1) {
        facts.preference = ChessColour::Black;
        facts.strength = PreferenceStrength::Strong;
    } else if (facts.difference == -1) {
        facts.preference = ChessColour::White;
        facts.strength = PreferenceStrength::Strong;
    } else {
        // The difference is 0 and the last two colours differ here: White, Black gives a mild
        // preference for White.
        facts.preference = last.opposite();
        facts.strength = PreferenceStrength::Mild;
    }
    return facts;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts::colour
