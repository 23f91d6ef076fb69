#pragma once

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::chess::snapshot {

/// The encounter layout of chess: White and Black.
state::snapshot::EncounterLayout<colour::ChessColour> chess_layout();

}  // namespace quorvane_core::chess::snapshot
