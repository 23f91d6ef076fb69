/*
 * Builds the candidate for one initial colour from the waiting pairs and gives it its canonical
 * bytes and its summary. All three results work on the same (White, Black) pairs.
 */
#include "quorvane_core/systems/swiss/fide_dutch/determinacy.hpp"

#include <algorithm>
#include <cstdint>

namespace quorvane_core::systems::swiss::fide_dutch::determinacy {

InitialColourAllocation InitialColourAllocation::of(ChessColour colour, std::span<const WaitingPair> pairs) {
    InitialColourAllocation allocation{{}, colour};
    allocation.pairs.reserve(pairs.size());
    for (const WaitingPair& pair : pairs) {
        auto coloured = pair.with_initial_colour(colour);
        allocation.pairs.emplace_back(coloured.white, coloured.black);
    }
    // The input order ends here: the defaulted equality compares element by element, so the same
    // pairs must stand in the same sequence.
    std::sort(allocation.pairs.begin(), allocation.pairs.end());
    return allocation;
}

void InitialColourAllocation::encode(CanonicalWriter& writer) const {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> elements;
    elements.reserve(pairs.size());
    // The set is written from plain integers, so the ids are unwrapped with White first.
    for (const auto& [white, black] : pairs) elements.emplace_back(white.value(), black.value());
    writer.tag("quorvane.dutch.initial_colour_allocation").value(colour).set(elements);
}

Summary InitialColourAllocation::summarize() const {
    Summary summary;
    for (const auto& [white, black] : pairs) summary.merge(diagnostics::ambiguity::colour_pair(white, black));
    return summary;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::determinacy
