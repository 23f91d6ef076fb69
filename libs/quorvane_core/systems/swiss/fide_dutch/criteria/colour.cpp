#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <variant>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/absolute.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts/colour.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::colour {

namespace {

using chess::colour::ChessColour;
using facts::PlayerFacts;
using facts::colour::PreferenceStrength;
using fide_dutch::colour::allocation::allocate_colours;
using fide_dutch::colour::allocation::PairColours;

// One bit per criterion, bit k for list k.
constexpr std::uint8_t kC10 = 1u << 0;
constexpr std::uint8_t kC11 = 1u << 1;
constexpr std::uint8_t kC12 = 1u << 2;
constexpr std::uint8_t kC13 = 1u << 3;

struct Entry {
    const PlayerFacts* player;
    std::uint8_t flags;
};

/// The criteria `player` would break with `colour`, facing `opponent`.
std::uint8_t flags_of(const PlayerFacts& player, const PlayerFacts& opponent, ChessColour colour) {
    const auto& facts = player.colour;
    std::uint8_t flags = 0;
    if (player.topscorer || opponent.topscorer) {
        // Exact in 128 bits, whatever the recorded difference.
        const __int128 difference = static_cast<__int128>(facts.difference) + (colour == ChessColour::White ? 1 : -1);
        if (difference > 2 || difference < -2) flags |= kC10;
        // The last two played games; rounds without a game do not break the run.
        const auto& played = facts.played;
        if (played.size() >= 2 && played[played.size() - 1] == colour && played[played.size() - 2] == colour)
            flags |= kC11;
    }
    if (facts.preference && *facts.preference == colour.opposite()) {
        flags |= kC12;
        if (facts.strength == PreferenceStrength::Strong) flags |= kC13;
    }
    return flags;
}

/// The round's order of players: score descending, then TPN ascending; the participant settles
/// facts that name one TPN twice, so the order never depends on the sort.
bool before(const Entry& a, const Entry& b) {
    if (absolute::ranks_above(*a.player, *b.player)) return true;
    if (absolute::ranks_above(*b.player, *a.player)) return false;
    return a.player->participant < b.player->participant;
}

}  // namespace

CriterionMeasure ColourEvaluation::measure(std::size_t index) const {
    if (index >= kColourCriteria) throw Defect("a colour criterion index is 0 to 3");
    return CriterionMeasure::count(lists[index].size());
}

Result<ColourEvaluation, DutchError> evaluate_colours(const RoundFacts& facts,
                                                      const std::vector<std::pair<ParticipantId, ParticipantId>>& pairs) {
    // Every participant named, ascending: strangers are reported smallest first, and a
    // participant named twice stands next to himself.
    std::vector<ParticipantId> named;
    named.reserve(2 * pairs.size());
    for (const auto& [first, second] : pairs) {
        named.push_back(first);
        named.push_back(second);
    }
    std::sort(named.begin(), named.end());
    for (ParticipantId participant : named)
        if (facts.player(participant) == nullptr) return fail(error::PlayerNotToBePaired{participant});
    const PlayerFacts* repeated = nullptr;
    for (std::size_t i = 1; i < named.size(); ++i) {
        if (named[i] != named[i - 1]) continue;
        const PlayerFacts* player = facts.player(named[i]);
        if (repeated == nullptr || absolute::ranks_above(*player, *repeated)) repeated = player;
    }
    if (repeated != nullptr) return fail(error::DuplicatePlayer{repeated->participant});

    std::vector<Entry> entries;
    entries.reserve(named.size());
    for (const auto& [first, second] : pairs) {
        const PlayerFacts& a = *facts.player(first);
        const PlayerFacts& b = *facts.player(second);
        const PairColours colours = TRY(allocate_colours(a, b));
        const auto* decided = std::get_if<PairColours::Decided>(&colours.which());
        // A pair waiting for the initial colour has played no game: no preference, no
        // difference, no run of colours, so it breaks none of the four criteria.
        if (decided == nullptr) continue;
        const auto& allocation = decided->allocation;
        const bool a_white = allocation.white == a.participant && allocation.black == b.participant;
        const bool b_white = allocation.white == b.participant && allocation.black == a.participant;
        if (!a_white && !b_white) throw Defect("the allocation of a pair gives both of its players a colour");
        const ChessColour colour_of_a = a_white ? ChessColour::White : ChessColour::Black;
        entries.push_back({&a, flags_of(a, b, colour_of_a)});
        entries.push_back({&b, flags_of(b, a, colour_of_a.opposite())});
    }
    // Every player is listed once, so `before` is a strict total order: any sort gives one result.
    std::sort(entries.begin(), entries.end(), before);

    ColourEvaluation evaluation;
    for (const Entry& entry : entries)
        for (std::size_t k = 0; k < kColourCriteria; ++k)
            if (entry.flags & (1u << k)) evaluation.lists[k].push_back(entry.player->participant);
    return evaluation;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::colour
