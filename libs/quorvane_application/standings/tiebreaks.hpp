#pragma once

// The tie-break columns: for each individual tie-break kind, every participant's value after
// round R, and the direct encounter between the members of a tied group. The opponent-based
// kinds (BH, AOB, FB, SB, KS) come from `opponents`, the rating arithmetic from `ratings`.
// Values are exact points; counts, pairing numbers and ratings are whole numbers.

#include <optional>
#include <vector>

#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/standings/facts.hpp"
#include "quorvane_application/standings/opponents.hpp"

namespace quorvane_application::standings::tiebreaks {

using descriptor::TieBreakKind;
using descriptor::Variants;
using facts::View;
using opponents::Column;
using quorvane_core::Result;
using quorvane_core::domain::error::DomainError;
using types::PlayerId;

/// Whether the kind is one of the rating group (ARO, TPR, PTP, APRO, APPO, RTNG, RTNG/R), whose
/// columns need a rating for every opponent.
bool rating_kind(TieBreakKind kind);

/// The kind's column with the descriptor's variants. Nothing for DE (not a column), and nothing
/// for every kind of the rating group (ARO, TPR, PTP, APRO, APPO, RTNG, RTNG/R) when a rating
/// it needs is missing and the view has no unrated rating.
Result<std::optional<Column>, DomainError> column(const View& view, TieBreakKind kind, const Variants& variants);

/// The tied group ordered by direct encounter (FIDE tie-break regulations: the points scored
/// against the other members of the group), as a list of groups in rank order; members of one
/// group stay tied. Games count when both sides played them, or with `forfeits_count` (the P
/// flag) also when they were forfeited. When some members have not met every other member, a
/// member is ranked ahead only when even its worst outcome of the missing games beats every
/// other member's best; the rest stays tied, and groups that separate are resolved again among
/// themselves.
Result<std::vector<std::vector<PlayerId>>, DomainError> direct_encounter(const View& view,
                                                                         const std::vector<PlayerId>& group,
                                                                         bool forfeits_count);

}  // namespace quorvane_application::standings::tiebreaks
