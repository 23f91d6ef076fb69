#pragma once

// The canonical tie-break: where the rules and the configuration leave several equivalent
// candidates, the one with the smallest canonical digest wins. The choice depends only on the
// candidates' canonical encodings, never on the order they came in, so the same tournament
// gives the same pairing on any machine; it is recorded as an implementation selection.

#include <algorithm>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/error.hpp"
#include "quorvane_core/procedures/outcome.hpp"

namespace quorvane_core::diagnostics::tiebreak {

using encoding::canonical::CandidateDigest;
using encoding::canonical::CanonicalEncode;
using determinacy::Determinacy;
using determinacy::ImplementationSelection;
using procedures::decision::DecisionId;
using procedures::error::DecisionError;
using procedures::outcome::Determined;
using procedures::outcome::Undetermined;
using tiebreak_policy::TiebreakPolicy;

/// Whether the policy is the one implemented: "quorvane.tiebreak.canonical-sha256" version 1.
bool is_supported(const TiebreakPolicy& policy);

/// Settles an undetermined outcome. An unsupported policy is refused first, whatever the
/// candidates (DET_UNSUPPORTED_TIEBREAK_POLICY). One candidate is taken as it is, without a
/// selection and without digesting it; none is DET_NOTHING_TO_SELECT; among two or more the
/// smallest digest wins, equal digests being DET_INDISTINGUISHABLE_CANDIDATES. The result is
/// underdetermined, carrying the outcome's determining inputs and the selection, if any.
template <CanonicalEncode C>
Result<Determined<C>, DecisionError> select(const TiebreakPolicy& policy, DecisionId decision,
                                            Undetermined<C> outcome) {
    if (!is_supported(policy)) return fail(procedures::error::UnsupportedTiebreakPolicy{policy});
    auto inputs = std::move(outcome.inputs);
    auto& candidates = outcome.candidates;
    if (candidates.size() == 1)
        return Determined<C>{Determinacy::underdetermined({}, std::move(inputs)), std::move(candidates.front())};
    if (candidates.empty()) return fail(procedures::error::NothingToSelect{decision});

    std::vector<std::pair<CandidateDigest, std::size_t>> digests;
    digests.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) digests.emplace_back(CandidateDigest::of(candidates[i]), i);
    std::stable_sort(digests.begin(), digests.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < digests.size(); ++i)
        if (digests[i - 1].first == digests[i].first) return fail(procedures::error::IndistinguishableCandidates{decision});

    std::vector<CandidateDigest> sorted;
    sorted.reserve(digests.size());
    for (const auto& entry : digests) sorted.push_back(entry.first);
    CandidateDigest chosen = digests.front().first;
    auto selection = TRY(ImplementationSelection::make(decision, policy, std::move(sorted), chosen));
    std::vector<ImplementationSelection> selections;
    selections.push_back(std::move(selection));
    return Determined<C>{Determinacy::underdetermined(std::move(selections), std::move(inputs)),
                         std::move(candidates[digests.front().second]), digests.front().second};
}

}  // namespace quorvane_core::diagnostics::tiebreak
