/*
 * Decides who gets White in a pair by trying the colour rules in order and stopping at the first
 * that settles it. `allocate_colours` refuses a repeated participant or TPN, then compares
 * preferences, their strength and the games played, and returns either a decided allocation or a
 * waiting pair. A waiting pair keeps just enough to be finished later by `with_initial_colour`.
 * The allocation records the rule that decided it, which `trace` and `encode` pass on.
 */
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"

#include <algorithm>
#include <compare>
#include <cstddef>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::colour::allocation {

namespace {

using facts::colour::PreferenceStrength;

/// |difference| without overflow, even for the most negative value.
std::uint64_t magnitude(std::int64_t difference) {
    // The negation is done in unsigned arithmetic, which wraps instead of overflowing: -3 becomes
    // 2^64 - 3, and 0 minus that is 3. The most negative value gives 2^63, which has no signed
    // counterpart.
    auto value = static_cast<std::uint64_t>(difference);
    return difference < 0 ? 0 - value : value;
}

/// `gets` receives `colour`, `other` the opposite one.
ColourAllocation grant(const PlayerColours& gets, ChessColour colour, const PlayerColours& other, ColourRule rule) {
    if (colour == ChessColour::White) return {gets.participant(), other.participant(), rule};
    return {other.participant(), gets.participant(), rule};
}

}  // namespace

RuleReference reference(ColourRule rule) {
    switch (rule) {
        case ColourRule::BothPreferences: return {"C.04.3", "5.2.1"};
        case ColourRule::StrongerPreference: return {"C.04.3", "5.2.2"};
        case ColourRule::Alternation: return {"C.04.3", "5.2.3"};
        case ColourRule::HigherRankedPreference: return {"C.04.3", "5.2.4"};
        case ColourRule::InitialColour: return {"C.04.3", "5.2.5"};
    }
    // The switch returns for each enumerator, so this is reached only by a value cast from outside
    // the enumeration.
    throw Defect("a colour rule is one of the five rules of C.04.3 Art. 5.2");
}

void ColourAllocation::trace(TraceSink& sink, TraceContext context) const {
    // The context was taken by value, so the appended players do not show in the caller's copy.
    // White goes before Black.
    context.participants.push_back(white);
    context.participants.push_back(black);
    context.decision = procedures::decision::kColourAllocation;
    context.rule = reference(rule);
    sink.emit(std::move(context), diagnostics::trace::payload::ColoursAllocated{white, black});
}

void ColourAllocation::encode(CanonicalWriter& writer) const {
    // The numeric value of the rule is part of the encoded bytes, so renumbering `ColourRule`
    // would change the encoding of existing allocations.
    writer.tag("quorvane.dutch.colour_allocation")
        .u64(white.value())
        .u64(black.value())
        .u8(static_cast<std::uint8_t>(rule));
}

Summary ColourAllocation::summarize() const { return diagnostics::ambiguity::colour_pair(white, black); }

ColourAllocation PairColours::Waiting::with_initial_colour(ChessColour initial) const {
    // The TPN of the higher-ranked player alone counts. If it is 4 and the initial colour is
    // White, he gets Black and the lower-ranked player is returned as White.
    const bool odd = higher_tpn % 2 == 1;
    const ChessColour higher_colour = odd ? initial : initial.opposite();
    if (higher_colour == ChessColour::White) return {higher, lower, ColourRule::InitialColour};
    return {lower, higher, ColourRule::InitialColour};
}

Result<PairColours, DutchError> allocate_colours(const PlayerColours& a, const PlayerColours& b) {
    if (a.participant() == b.participant()) return fail(error::DuplicatePlayer{a.participant()});
    // Equal TPNs are refused even when the scores differ. With equal scores they would leave the
    // ranking below without a tie-break, and the result would depend on the argument order.
    if (a.tpn() == b.tpn()) {
        auto tpn = cant_fail(domain::ids::PairingNumber::make(a.tpn()), "round pairing numbers count from 1");
        return fail(common::error::DuplicateTpn{tpn});
    }

    // Round order: the higher score first, then the smaller TPN.
    const std::strong_ordering by_score = a.score() <=> b.score();
    const bool a_higher = by_score > 0 || (by_score == 0 && a.tpn() < b.tpn());
    const PlayerColours& higher = a_higher ? a : b;
    const PlayerColours& lower = a_higher ? b : a;

    const ColourFacts& ca = a.colour();
    const ColourFacts& cb = b.colour();
    auto decided = [](ColourAllocation allocation) -> PairColours { return PairColours::Decided{allocation}; };

    // 5.2.1: grant both preferences, or the only one there is.
    if (ca.preference && cb.preference) {
        // Different preferences can both be met, so granting a's automatically gives b his.
        if (*ca.preference != *cb.preference) return decided(grant(a, *ca.preference, b, ColourRule::BothPreferences));
        // 5.2.2: both prefer the same colour.
        const ChessColour wanted = *ca.preference;
        // The comparison relies on the enumerators of the strength type being ordered from weaker
        // to stronger.
        if (ca.strength != cb.strength) {
            const PlayerColours& stronger = ca.strength > cb.strength ? a : b;
            const PlayerColours& weaker = ca.strength > cb.strength ? b : a;
            return decided(grant(stronger, wanted, weaker, ColourRule::StrongerPreference));
        }
        // Two absolute preferences for the same colour are separated by how wide the colour
        // difference is, whatever its sign: -3 against -2 compares 3 with 2, and a gets the
        // colour. Equal widths, like equal strengths below absolute, fall through to the
        // alternation rule.
        if (ca.strength == PreferenceStrength::Absolute) {
            const std::uint64_t wa = magnitude(ca.difference);
            const std::uint64_t wb = magnitude(cb.difference);
            if (wa > wb) return decided(grant(a, wanted, b, ColourRule::StrongerPreference));
            if (wb > wa) return decided(grant(b, wanted, a, ColourRule::StrongerPreference));
        }
    } else if (ca.preference) {
        // A lone preference is granted under the same rule code as two compatible ones. Because
        // these branches return, the later rules see either two equal preferences or none, so a
        // higher-ranked player without a preference means that neither has one.
        return decided(grant(a, *ca.preference, b, ColourRule::BothPreferences));
    } else if (cb.preference) {
        return decided(grant(b, *cb.preference, a, ColourRule::BothPreferences));
    }

    // 5.2.3: alternate to the latest played games, counted from the end, with different colours.
    const std::size_t steps = std::min(ca.played.size(), cb.played.size());
    // `back` starts at 1 so that `size() - back` stays a valid index, and the shorter history sets
    // the limit; with no games on one side the loop does not run. For a with Black, White, Black
    // and b with White, White, Black, the last two games agree and the third from the end differs,
    // so a gets White.
    for (std::size_t back = 1; back <= steps; ++back) {
        const ChessColour had_a = ca.played[ca.played.size() - back];
        const ChessColour had_b = cb.played[cb.played.size() - back];
        if (had_a != had_b) return decided(grant(a, had_a.opposite(), b, ColourRule::Alternation));
    }

    // 5.2.4: the higher-ranked player's preference.
    if (const auto& preference = higher.colour().preference)
        return decided(grant(higher, *preference, lower, ColourRule::HigherRankedPreference));

    // 5.2.5: the initial colour decides.
    return PairColours::Waiting{higher.participant(), lower.participant(), higher.tpn()};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::colour::allocation
