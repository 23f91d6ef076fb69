#pragma once

// What the tests of the exchange records share: the 40-player tournament after round 9 as the
// arbiter completes it for the report and the publication, and the comparison of a written record
// with its expected text.

#include <string>
#include <string_view>

#include "quorvane_application/tournament.hpp"

namespace quorvane_json::exchange::exchange_support {

/// The 40-player tournament of the service's tests after round 9, completed: the tournament's
/// data and deputy arbiters, a date for rounds 1 to 8 (round 9 has none), the coded time control
/// and rating list, FIDE data for every player but the first two, the tie-break sequence
/// BH/C1, BH, SB, DE, WIN, ARO with drawing of lots set by a correction once round 9 is paired, the
/// first group tied after round 1 ordered by a drawing of lots recorded by the arbiter, and publication
/// settings that release rounds 1, 2 and 9, withhold participant 5 and show initials and FIDE
/// identifiers. Built once per test program.
const quorvane_application::tournament::Tournament& completed_forty_players();

/// Compares the text with the expected file of that name, whole. On a difference the written
/// text is left beside the test program as NAME.actual for the reviewer, and the test fails with
/// the first differing line.
void expect_text(std::string_view name, const std::string& text);

}  // namespace quorvane_json::exchange::exchange_support
