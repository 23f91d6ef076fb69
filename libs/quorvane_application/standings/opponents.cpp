/*
 * Computes tie-break columns that rest on the scores of a participant's opponents. Scores::make
 * sums each participant's rounds twice, once as recorded and once adjusted, and Scores::elements
 * turns every round into a value taken from those sums. The Buchholz kinds cut and add these
 * values, Sonneborn-Berger first weights them by the points of the round, and KS adds up the
 * points scored against opponents above a threshold. Sums are kept in whole units of the view's
 * denominator and become points only when a column is filled, so nothing is rounded.
 */
#include "quorvane_application/standings/opponents.hpp"

#include <algorithm>
#include <limits>

namespace quorvane_application::standings::opponents {

namespace {

using facts::EntryClass;
using facts::ViewEntry;

/// The voluntarily unplayed rounds: a forfeit loss, or a round off worth at most a draw.
bool voluntary_class(EntryClass entry_class) {
    return entry_class == EntryClass::ForfeitLoss || entry_class == EntryClass::OffRoundUpToDraw;
}

// An opponent without entries in the view has no sum and counts as zero.
Units at_or_zero(const std::map<PlayerId, Units>& values, PlayerId player) {
    auto found = values.find(player);
    return found == values.end() ? 0 : found->second;
}

/// A participant's points over its rounds, in units: the rounds' own points, or with
/// `trailing_as_draws` the adjusted score.
Result<Units, DomainError> sum_of_rounds(const View& view, PlayerId player, bool trailing_as_draws) {
    auto found = view.entries.find(player);
    if (found == view.entries.end()) return Units(0);
    const std::vector<ViewEntry>& entries = found->second;
    // From `tail` on, every round is a forfeit loss or a round off worth at most a draw.
    std::size_t tail = entries.size();
    while (trailing_as_draws && tail > 0 && voluntary_class(entries[tail - 1].entry_class)) --tail;
    const Units draw = view.units(view.draw);
    Units sum = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A trailing forfeit loss lets the tail reach further back but keeps its own points; only
        // the rounds off are raised to a draw. With draws at 1/2 and D = 2, a win of 1, a forfeit
        // loss of 0 and a round off of 0 give tail = 1 and an adjusted sum of 2 + 0 + 1 = 3 units,
        // against 2 unadjusted.
        const bool as_draw = i >= tail && entries[i].entry_class == EntryClass::OffRoundUpToDraw;
        sum = TRY(units::add(sum, as_draw ? draw : view.units(entries[i].points)));
    }
    return sum;
}

/// An element with its Sonneborn-Berger weight: the value times the participant's points of
/// the round, in units of 1/D².
struct Weighted {
    Units value;
    Units weighted;
    bool voluntary;
};

/// Removes the element the Sonneborn-Berger cut takes: among the elements of least value the one
/// of least weighted value (a voluntary one on a tie); but when some element is voluntary, the
/// voluntary one of least weighted value goes instead, unless it weighs less than that one.
void cut_sonneborn_berger(std::vector<Weighted>& elements) {
    // The list must not be empty, because the result of the search is dereferenced at once. The
    // callers' loop checks this before each cut.
    const Units least = std::ranges::min_element(elements, {}, &Weighted::value)->value;
    // An index equal to the size means that none has been chosen yet. At least one element has the
    // least value, so q is a valid index after the loop.
    std::size_t q = elements.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].value != least) continue;
        if (q == elements.size() || elements[i].weighted < elements[q].weighted ||
            (elements[i].weighted == elements[q].weighted && elements[i].voluntary && !elements[q].voluntary))
            q = i;
    }
    // Here the index can remain at the size, when no element is voluntary. Among voluntary
    // elements of equal weight the one of lower value is chosen.
    std::size_t f = elements.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].voluntary) continue;
        if (f == elements.size() || elements[i].weighted < elements[f].weighted ||
            (elements[i].weighted == elements[f].weighted && elements[i].value < elements[f].value))
            f = i;
    }
    // With (value 2, weight 4) and a voluntary (value 3, weight 0), q is the first and f the
    // second; 0 is less than 4, so the first goes. Were the voluntary weight 4 or more, the
    // voluntary element would go although its value is higher.
    const std::size_t removed = f != elements.size() && elements[f].weighted >= elements[q].weighted ? f : q;
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(removed));
}

/// The points of the view's units, for a column.
Result<Points, DomainError> in_points(const View& view, Units count) {
    return Points::make_wide(count, view.denominator);
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> cut_counts(const Variants& variants) {
    // The sum is formed in 64 bits and then capped, so two large variants cannot wrap round to a
    // small cut. With c = 1 and m = 1 the result is two cuts at the low end and one at the high
    // end.
    const std::uint64_t lowest = std::uint64_t(variants.c.value_or(0)) + variants.m.value_or(0);
    return {static_cast<std::uint32_t>(std::min<std::uint64_t>(lowest, std::numeric_limits<std::uint32_t>::max())),
            variants.m.value_or(0)};
}

Result<Points, DomainError> score(const View& view, PlayerId player) {
    return in_points(view, TRY(sum_of_rounds(view, player, false)));
}

Result<Points, DomainError> adjusted_score(const View& view, PlayerId player) {
    return in_points(view, TRY(sum_of_rounds(view, player, true)));
}

// Works on a copy in which a last round with an opponent becomes a played draw, whatever was
// recorded. Since that round is then Played, it also ends any trailing run of voluntary rounds, so
// earlier ones are no longer adjusted. The denominator stays valid because the draw's is already
// part of it.
View fore(const View& view) {
    View assumed = view;
    for (auto& [player, entries] : assumed.entries) {
        if (entries.empty() || !entries.back().opponent) continue;
        ViewEntry& last = entries.back();
        last.points = view.draw;
        last.entry_class = EntryClass::Played;
        last.won = false;
    }
    return assumed;
}

// Both sums are taken for everyone up front, since elements looks up opponents as well as the
// player. The view is moved into the result only after the loops have finished reading it.
Result<Scores, DomainError> Scores::make(View view) {
    std::map<PlayerId, Units> score;
    std::map<PlayerId, Units> adjusted;
    for (const auto& [player, entries] : view.entries) {
        score.emplace_hint(score.end(), player, TRY(sum_of_rounds(view, player, false)));
        adjusted.emplace_hint(adjusted.end(), player, TRY(sum_of_rounds(view, player, true)));
    }
    return Scores(std::move(view), std::move(score), std::move(adjusted));
}

Result<std::vector<OpponentElement>, DomainError> Scores::elements(PlayerId player, bool forfeits_as_played) const {
    auto found = view_.entries.find(player);
    if (found == view_.entries.end()) return std::vector<OpponentElement>{};
    const Units own = at_or_zero(score_, player);
    // The ceiling for a round without an opponent is a draw in every round of the view. With a
    // draw of 1 unit and 5 rounds it is 5, so a player on 7 units gets 5 for such a round and one
    // on 3 units gets 3.
    const Units all_draws = TRY(units::multiply(view_.units(view_.draw), view_.round));
    std::vector<OpponentElement> elements;
    elements.reserve(found->second.size());
    for (const ViewEntry& entry : found->second) {
        // The points of the round travel with the value because Sonneborn-Berger multiplies the
        // two; Buchholz ignores them.
        OpponentElement element{0, view_.units(entry.points), false};
        const bool forfeit =
            entry.entry_class == EntryClass::ForfeitWin || entry.entry_class == EntryClass::ForfeitLoss;
        if (!entry.opponent) {
            element.value = std::min(own, all_draws);
            element.voluntary = entry.entry_class == EntryClass::OffRoundUpToDraw;
        } else if (entry.entry_class == EntryClass::Played || (forfeit && forfeits_as_played)) {
            element.value = at_or_zero(adjusted_, *entry.opponent);
        } else {
            // For a game that was not played, the opponent's adjusted score counts only up to the
            // player's own score. GameNotPlayed ends here even with forfeits_as_played; that flag
            // moves only forfeits to the branch above, where they are not voluntary either.
            element.value = std::min(at_or_zero(adjusted_, *entry.opponent), own);
            element.voluntary = entry.entry_class == EntryClass::ForfeitLoss;
        }
        elements.push_back(element);
    }
    return elements;
}

Result<Units, DomainError> Scores::buchholz(PlayerId player, std::uint32_t cut_lowest, std::uint32_t cut_highest,
                                            bool forfeits_as_played) const {
    std::vector<OpponentElement> elements = TRY(this->elements(player, forfeits_as_played));
    for (std::uint32_t i = 0; i < cut_lowest && !elements.empty(); ++i) {
        // Asked anew for every cut, because the previous one may have removed the last voluntary
        // element. With values 4, 3 and a voluntary 6, the first cut takes the 6 and the second
        // the 3.
        const bool any_voluntary = std::ranges::any_of(elements, &OpponentElement::voluntary);
        auto lowest = elements.end();
        for (auto it = elements.begin(); it != elements.end(); ++it) {
            if (any_voluntary && !it->voluntary) continue;
            if (lowest == elements.end() || it->value < lowest->value) lowest = it;
        }
        // An element has been found by now: the list is not empty, and when the others are skipped
        // at least one voluntary element exists.
        elements.erase(lowest);
    }
    // Cuts from the top look at the value alone. If the low cuts have emptied the list, this loop
    // does not run and the sum is 0.
    for (std::uint32_t i = 0; i < cut_highest && !elements.empty(); ++i) {
        auto highest = elements.begin();
        for (auto it = elements.begin(); it != elements.end(); ++it)
            if (it->value >= highest->value) highest = it;
        elements.erase(highest);
    }
    Units sum = 0;
    for (const OpponentElement& element : elements) sum = TRY(units::add(sum, element.value));
    return sum;
}

// A kind not handled here gives an empty optional rather than an error, which lets the caller tell
// it from a failed calculation.
Result<std::optional<Column>, DomainError> column(const View& view, TieBreakKind kind, const Variants& variants) {
    const auto [cut_lowest, cut_highest] = cut_counts(variants);
    Column column;
    switch (kind) {
        case TieBreakKind::BH:
        case TieBreakKind::FB: {
            // Only the scores come from the changed copy. Converting with the original view below
            // is sound because fore leaves the denominator as it was.
            const Scores scores = TRY(Scores::make(kind == TieBreakKind::FB ? fore(view) : view));
            for (const auto& [player, entries] : view.entries)
                column.emplace_hint(
                    column.end(), player,
                    TRY(in_points(view, TRY(scores.buchholz(player, cut_lowest, cut_highest, variants.p)))));
            return std::optional(std::move(column));
        }
        case TieBreakKind::AOB: {
            const Scores scores = TRY(Scores::make(variants.f ? fore(view) : view));
            // Everyone's Buchholz is needed before the first average, since each average reads the
            // values of other participants. They are taken without cuts and with forfeits treated
            // as unplayed.
            std::map<PlayerId, Units> buchholz;
            for (const auto& [player, entries] : view.entries)
                buchholz.emplace_hint(buchholz.end(), player, TRY(scores.buchholz(player, 0, 0, false)));
            for (const auto& [player, entries] : view.entries) {
                // The opponents of the games actually played, in the view itself.
                Units sum = 0;
                std::uint64_t count = 0;
                for (const ViewEntry& entry : entries) {
                    // These entries come from the original view, so a last round that fore merely
                    // assumes to be played does not add an opponent to the average.
                    if (entry.entry_class != EntryClass::Played || !entry.opponent) continue;
                    auto found = buchholz.find(*entry.opponent);
                    if (found == buchholz.end()) continue;
                    sum = TRY(units::add(sum, found->second));
                    // Counted only after the lookup succeeds, so that the divisor matches the
                    // number of values in the sum.
                    ++count;
                }
                // The exact average: the sum over D times the count; none played counts 0.
                const auto over = static_cast<unsigned __int128>(view.denominator) * std::max<std::uint64_t>(count, 1);
                // With D = 2, opponents on 6 and 7 units give 13 / (2 * 2), which is 3.25 points.
                column.emplace_hint(column.end(), player, TRY(Points::make_wide(sum, over)));
            }
            return std::optional(std::move(column));
        }
        case TieBreakKind::SB: {
            const Scores scores = TRY(Scores::make(view));
            // Value and points are both counts of 1/D, so their product counts 1/D². With D = 2,
            // an opponent on 3 points beaten for 1 point gives 6 * 2 = 12, and 12 / 4 is 3. The
            // operand is widened first because the square may not fit in 64 bits.
            const unsigned __int128 square = static_cast<unsigned __int128>(view.denominator) * view.denominator;
            for (const auto& [player, entries] : view.entries) {
                std::vector<Weighted> elements;
                for (const OpponentElement& element : TRY(scores.elements(player, variants.p)))
                    elements.push_back({element.value, TRY(units::multiply(element.value, element.points)),
                                        element.voluntary});
                for (std::uint32_t i = 0; i < cut_lowest && !elements.empty(); ++i) cut_sonneborn_berger(elements);
                Units sum = 0;
                for (const Weighted& element : elements) sum = TRY(units::add(sum, element.weighted));
                column.emplace_hint(column.end(), player, TRY(Points::make_wide(sum, square)));
            }
            return std::optional(std::move(column));
        }
        // Scores are doubled instead of halving the threshold, which keeps the comparison in whole
        // numbers. With a win of 1, D = 2 and 5 rounds, the threshold is 2 * 5 = 10 units, so an
        // opponent on 2.5 points (5 units) just counts. A limit of 1 adds 2 units and raises the
        // need to 3 points.
        case TieBreakKind::KS: {
            // An opponent counts with a score of at least half the points of winning every
            // round, moved by half the limit: 2·score >= win·R + limit, in units.
            const Units threshold = TRY(units::add(TRY(units::multiply(view.units(view.win), view.round)),
                                                   TRY(units::multiply(variants.l.value_or(0), view.denominator))));
            const Scores scores = TRY(Scores::make(view));
            for (const auto& [player, entries] : view.entries) {
                Units sum = 0;
                for (const ViewEntry& entry : entries) {
                    // Forfeits count in both directions here, while GameNotPlayed is left out
                    // although it has an opponent.
                    const bool counted = entry.entry_class == EntryClass::Played ||
                                         entry.entry_class == EntryClass::ForfeitWin ||
                                         entry.entry_class == EntryClass::ForfeitLoss;
                    // The opponent is measured by its unadjusted score, unlike in the Buchholz
                    // values.
                    if (counted && entry.opponent &&
                        TRY(units::multiply(at_or_zero(scores.score(), *entry.opponent), 2)) >= threshold)
                        sum = TRY(units::add(sum, view.units(entry.points)));
                }
                column.emplace_hint(column.end(), player, TRY(in_points(view, sum)));
            }
            return std::optional(std::move(column));
        }
        default: return std::optional<Column>();
    }
}

}  // namespace quorvane_application::standings::opponents
