/*
 * Builds the chess encounter layout from its two roles, White before Black, treating a refusal by
 * `make` as impossible rather than returning it.
 */
#include "quorvane_core/chess/snapshot.hpp"

namespace quorvane_core::chess::snapshot {

using colour::ChessColour;

state::snapshot::EncounterLayout<ChessColour> chess_layout() {
    auto layout = state::snapshot::EncounterLayout<ChessColour>::make({ChessColour::White, ChessColour::Black});
    if (!layout.ok()) unreachable("the chess layout has two roles");
    return std::move(layout).value();
}

}  // namespace quorvane_core::chess::snapshot
