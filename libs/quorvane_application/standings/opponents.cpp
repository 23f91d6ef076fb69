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

Points at_or_zero(const std::map<PlayerId, Points>& values, PlayerId player) {
    auto found = values.find(player);
    return found == values.end() ? Points::zero() : found->second;
}

Result<Points, DomainError> sum_values(const std::vector<OpponentElement>& elements) {
    Points sum = Points::zero();
    for (const OpponentElement& element : elements) sum = TRY(sum.checked_add(element.value));
    return sum;
}

/// Removes the element the Sonneborn-Berger cut takes: among the elements of least value the one
/// of least weighted value (a voluntary one on a tie); but when some element is voluntary, the
/// voluntary one of least weighted value goes instead, unless it weighs less than that one.
void cut_sonneborn_berger(std::vector<OpponentElement>& elements) {
    const Points least = std::ranges::min_element(elements, {}, &OpponentElement::value)->value;
    std::size_t q = elements.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].value != least) continue;
        if (q == elements.size() || elements[i].weighted < elements[q].weighted ||
            (elements[i].weighted == elements[q].weighted && elements[i].voluntary && !elements[q].voluntary))
            q = i;
    }
    std::size_t f = elements.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].voluntary) continue;
        if (f == elements.size() || elements[i].weighted < elements[f].weighted ||
            (elements[i].weighted == elements[f].weighted && elements[i].value < elements[f].value))
            f = i;
    }
    const std::size_t removed = f != elements.size() && elements[f].weighted >= elements[q].weighted ? f : q;
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(removed));
}

/// The Koya threshold: half the points of winning every round, moved by half the limit.
Result<Points, DomainError> koya_threshold(const View& view, std::optional<std::int32_t> limit) {
    const Points half = Points::make(1, 2).value();
    Points all_wins = TRY(view.win.checked_mul(Points::integer(view.round)));
    Points threshold = TRY(all_wins.checked_mul(half));
    Points moved = TRY(Points::make(limit.value_or(0), 2));
    return TRY(threshold.checked_add(moved));
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> cut_counts(const Variants& variants) {
    const std::uint64_t lowest = std::uint64_t(variants.c.value_or(0)) + variants.m.value_or(0);
    return {static_cast<std::uint32_t>(std::min<std::uint64_t>(lowest, std::numeric_limits<std::uint32_t>::max())),
            variants.m.value_or(0)};
}

Result<Points, DomainError> adjusted_score(const View& view, PlayerId player) {
    auto found = view.entries.find(player);
    if (found == view.entries.end()) return Points::zero();
    const std::vector<ViewEntry>& entries = found->second;
    // From `tail` on, every round is a forfeit loss or a round off worth at most a draw.
    std::size_t tail = entries.size();
    while (tail > 0 && voluntary_class(entries[tail - 1].entry_class)) --tail;
    Points sum = Points::zero();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool as_draw = i >= tail && entries[i].entry_class == EntryClass::OffRoundUpToDraw;
        sum = TRY(sum.checked_add(as_draw ? view.draw : entries[i].points));
    }
    return sum;
}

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

Result<Scores, DomainError> Scores::make(View view) {
    std::map<PlayerId, Points> score;
    std::map<PlayerId, Points> adjusted;
    for (const auto& [player, entries] : view.entries) {
        Points sum = Points::zero();
        for (const ViewEntry& entry : entries) sum = TRY(sum.checked_add(entry.points));
        score.emplace_hint(score.end(), player, sum);
        adjusted.emplace_hint(adjusted.end(), player, TRY(adjusted_score(view, player)));
    }
    return Scores(std::move(view), std::move(score), std::move(adjusted));
}

Result<std::vector<OpponentElement>, DomainError> Scores::elements(PlayerId player, bool forfeits_as_played) const {
    auto found = view_.entries.find(player);
    if (found == view_.entries.end()) return std::vector<OpponentElement>{};
    const Points own = at_or_zero(score_, player);
    const Points all_draws = TRY(view_.draw.checked_mul(Points::integer(view_.round)));
    std::vector<OpponentElement> elements;
    elements.reserve(found->second.size());
    for (const ViewEntry& entry : found->second) {
        OpponentElement element{Points::zero(), Points::zero(), false};
        const bool forfeit =
            entry.entry_class == EntryClass::ForfeitWin || entry.entry_class == EntryClass::ForfeitLoss;
        if (!entry.opponent) {
            element.value = std::min(own, all_draws);
            element.voluntary = entry.entry_class == EntryClass::OffRoundUpToDraw;
        } else if (entry.entry_class == EntryClass::Played || (forfeit && forfeits_as_played)) {
            element.value = at_or_zero(adjusted_, *entry.opponent);
        } else {
            element.value = std::min(at_or_zero(adjusted_, *entry.opponent), own);
            element.voluntary = entry.entry_class == EntryClass::ForfeitLoss;
        }
        element.weighted = TRY(element.value.checked_mul(entry.points));
        elements.push_back(element);
    }
    return elements;
}

Result<Points, DomainError> Scores::buchholz(PlayerId player, std::uint32_t cut_lowest, std::uint32_t cut_highest,
                                             bool forfeits_as_played) const {
    std::vector<OpponentElement> elements = TRY(this->elements(player, forfeits_as_played));
    for (std::uint32_t i = 0; i < cut_lowest && !elements.empty(); ++i) {
        const bool any_voluntary = std::ranges::any_of(elements, &OpponentElement::voluntary);
        auto lowest = elements.end();
        for (auto it = elements.begin(); it != elements.end(); ++it) {
            if (any_voluntary && !it->voluntary) continue;
            if (lowest == elements.end() || it->value < lowest->value) lowest = it;
        }
        elements.erase(lowest);
    }
    for (std::uint32_t i = 0; i < cut_highest && !elements.empty(); ++i) {
        auto highest = elements.begin();
        for (auto it = elements.begin(); it != elements.end(); ++it)
            if (it->value >= highest->value) highest = it;
        elements.erase(highest);
    }
    return sum_values(elements);
}

Result<std::optional<Column>, DomainError> column(const View& view, TieBreakKind kind, const Variants& variants) {
    const auto [cut_lowest, cut_highest] = cut_counts(variants);
    Column column;
    switch (kind) {
        case TieBreakKind::BH:
        case TieBreakKind::FB: {
            const Scores scores = TRY(Scores::make(kind == TieBreakKind::FB ? fore(view) : view));
            for (const auto& [player, entries] : view.entries)
                column.emplace_hint(column.end(), player,
                                    TRY(scores.buchholz(player, cut_lowest, cut_highest, variants.p)));
            return std::optional(std::move(column));
        }
        case TieBreakKind::AOB: {
            const Scores scores = TRY(Scores::make(variants.f ? fore(view) : view));
            std::map<PlayerId, Points> buchholz;
            for (const auto& [player, entries] : view.entries)
                buchholz.emplace_hint(buchholz.end(), player, TRY(scores.buchholz(player, 0, 0, false)));
            for (const auto& [player, entries] : view.entries) {
                // The opponents of the games actually played, in the view itself.
                Points sum = Points::zero();
                std::uint64_t count = 0;
                for (const ViewEntry& entry : entries) {
                    if (entry.entry_class != EntryClass::Played || !entry.opponent) continue;
                    auto found = buchholz.find(*entry.opponent);
                    if (found == buchholz.end()) continue;
                    sum = TRY(sum.checked_add(found->second));
                    ++count;
                }
                Points average = Points::zero();
                if (count > 0) average = TRY(sum.checked_mul(TRY(Points::make(1, count))));
                column.emplace_hint(column.end(), player, average);
            }
            return std::optional(std::move(column));
        }
        case TieBreakKind::SB: {
            const Scores scores = TRY(Scores::make(view));
            for (const auto& [player, entries] : view.entries) {
                std::vector<OpponentElement> elements = TRY(scores.elements(player, variants.p));
                for (std::uint32_t i = 0; i < cut_lowest && !elements.empty(); ++i) cut_sonneborn_berger(elements);
                Points sum = Points::zero();
                for (const OpponentElement& element : elements) sum = TRY(sum.checked_add(element.weighted));
                column.emplace_hint(column.end(), player, sum);
            }
            return std::optional(std::move(column));
        }
        case TieBreakKind::KS: {
            const Points threshold = TRY(koya_threshold(view, variants.l));
            const Scores scores = TRY(Scores::make(view));
            for (const auto& [player, entries] : view.entries) {
                Points sum = Points::zero();
                for (const ViewEntry& entry : entries) {
                    const bool counted = entry.entry_class == EntryClass::Played ||
                                         entry.entry_class == EntryClass::ForfeitWin ||
                                         entry.entry_class == EntryClass::ForfeitLoss;
                    if (counted && entry.opponent && at_or_zero(scores.score(), *entry.opponent) >= threshold)
                        sum = TRY(sum.checked_add(entry.points));
                }
                column.emplace_hint(column.end(), player, sum);
            }
            return std::optional(std::move(column));
        }
        default: return std::optional<Column>();
    }
}

}  // namespace quorvane_application::standings::opponents
