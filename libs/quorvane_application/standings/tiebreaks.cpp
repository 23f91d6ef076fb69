#include "quorvane_application/standings/tiebreaks.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "quorvane_application/standings/ratings.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::standings::tiebreaks {

namespace {

using facts::EntryClass;
using facts::ViewEntry;
using types::Points;
using units::Units;

/// A column of values computed from each participant's own entries alone.
template <class Value>
Result<Column, DomainError> per_player(const View& view, Value value) {
    Column column;
    for (const auto& [player, entries] : view.entries)
        column.emplace_hint(column.end(), player, TRY(value(player, entries)));
    return column;
}

/// A column counting the entries that satisfy the predicate.
template <class Predicate>
Column counted(const View& view, Predicate counts) {
    Column column;
    for (const auto& [player, entries] : view.entries)
        column.emplace_hint(column.end(), player,
                            Points::integer(static_cast<std::int64_t>(std::ranges::count_if(entries, counts))));
    return column;
}

/// PS: the sum of the scores after rounds s to R, where s is one past the C cut.
Result<Points, DomainError> progressive(const View& view, const std::vector<ViewEntry>& entries,
                                        std::optional<std::uint32_t> cut) {
    const std::uint64_t first = cut ? std::uint64_t(*cut) + 1 : 1;
    Units running = 0;
    Units sum = 0;
    for (std::uint64_t r = 1; r <= entries.size(); ++r) {
        running = TRY(units::add(running, view.units(entries[r - 1].points)));
        if (r >= first) sum = TRY(units::add(sum, running));
    }
    return Points::make_wide(sum, view.denominator);
}

/// The columns of the rating group; nothing when a rating is missing.
std::optional<Column> rating_column(const View& view, TieBreakKind kind, const Variants& variants) {
    std::optional<std::map<PlayerId, ratings::Games>> games = ratings::played_games(view);
    if (!games) return std::nullopt;
    Column column;
    switch (kind) {
        case TieBreakKind::ARO: {
            const auto [cut_lowest, cut_highest] = opponents::cut_counts(variants);
            for (const auto& [player, played] : *games)
                column.emplace_hint(column.end(), player,
                                    Points::integer(ratings::average_rating(played.ratings, cut_lowest, cut_highest)));
            return column;
        }
        case TieBreakKind::TPR:
        case TieBreakKind::PTP:
        case TieBreakKind::APRO:
        case TieBreakKind::APPO: {
            const bool perfect = kind == TieBreakKind::PTP || kind == TieBreakKind::APPO;
            std::map<PlayerId, std::int64_t> performance;
            for (const auto& [player, played] : *games)
                performance.emplace_hint(performance.end(), player,
                                         perfect ? ratings::perfect_performance(played)
                                                 : ratings::performance_rating(played));
            const bool of_opponents = kind == TieBreakKind::APRO || kind == TieBreakKind::APPO;
            for (const auto& [player, played] : *games) {
                std::int64_t value = performance.at(player);
                if (of_opponents) {
                    // The opponents' performances, averaged and rounded half up like ratings.
                    std::vector<std::int64_t> theirs;
                    theirs.reserve(played.opponents.size());
                    for (PlayerId opponent : played.opponents) theirs.push_back(performance.at(opponent));
                    value = ratings::average_rating(std::move(theirs), 0, 0);
                }
                column.emplace_hint(column.end(), player, Points::integer(value));
            }
            return column;
        }
        case TieBreakKind::RTNG:
        case TieBreakKind::RTNG_R:
            for (const auto& [player, rating] : view.ratings) {
                std::optional<std::uint32_t> known = rating ? rating : view.unrated_rating;
                if (!known) return std::nullopt;
                column.emplace_hint(column.end(), player, Points::integer(*known));
            }
            return column;
        default: quorvane_core::unreachable("a kind outside the rating group");
    }
}

/// Points scored against each other member of the group in the games that count, summed and
/// counted per opponent.
struct Against {
    Units sum;
    std::uint64_t games;
};

bool counts_for_encounter(EntryClass entry_class, bool forfeits_count) {
    return entry_class == EntryClass::Played ||
           (forfeits_count && (entry_class == EntryClass::ForfeitWin || entry_class == EntryClass::ForfeitLoss));
}

Result<void, DomainError> resolve(const View& view, const std::vector<PlayerId>& group, bool forfeits_count,
                                  std::vector<std::vector<PlayerId>>& out);

/// Appends the members of `group` with value `v`, for every distinct value from the highest,
/// each subgroup resolved again among itself.
Result<void, DomainError> split_by_value(const View& view, const std::vector<PlayerId>& group,
                                         const std::vector<Units>& values, bool forfeits_count,
                                         std::vector<std::vector<PlayerId>>& out) {
    std::vector<Units> distinct = values;
    std::ranges::sort(distinct, std::greater<>());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const Units value : distinct) {
        std::vector<PlayerId> subgroup;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (values[i] == value) subgroup.push_back(group[i]);
        TRY(resolve(view, subgroup, forfeits_count, out));
    }
    return {};
}

Result<void, DomainError> resolve(const View& view, const std::vector<PlayerId>& group, bool forfeits_count,
                                  std::vector<std::vector<PlayerId>>& out) {
    if (group.size() < 2) {
        out.push_back(group);
        return {};
    }
    const std::set<PlayerId> members(group.begin(), group.end());
    std::vector<std::map<PlayerId, Against>> against(group.size());
    bool any_game = false;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const std::vector<ViewEntry>& entries = view.entries.at(group[i]);
        for (std::uint32_t r = 1; r <= entries.size(); ++r) {
            const ViewEntry& entry = entries[r - 1];
            if (!entry.opponent || !members.contains(*entry.opponent)) continue;
            if (!counts_for_encounter(entry.entry_class, forfeits_count) ||
                !counts_for_encounter(view.entry(*entry.opponent, r).entry_class, forfeits_count))
                continue;
            auto [found, inserted] = against[i].try_emplace(*entry.opponent, Against{0, 0});
            found->second.sum = TRY(units::add(found->second.sum, view.units(entry.points)));
            ++found->second.games;
            any_game = true;
        }
    }
    if (!any_game) {
        out.push_back(group);
        return {};
    }
    // The averages against each member met share one denominator: D times G, the least common
    // multiple of the numbers of games of each pair (1 but for pairs that met more than once).
    units::CommonDenominator games;
    for (const auto& met : against)
        for (const auto& [opponent, result] : met)
            if (!games.take(result.games)) return quorvane_core::fail(quorvane_core::domain::error::PointsOverflow{});

    // DE: the average score against each member met, summed, in units of 1/(D·G); `missing`
    // members not met.
    std::vector<Units> encounter(group.size(), 0);
    std::vector<std::uint64_t> missing(group.size());
    bool complete = true;
    for (std::size_t i = 0; i < group.size(); ++i) {
        for (const auto& [opponent, result] : against[i]) {
            const Units average = TRY(units::multiply(result.sum, games.value() / result.games));
            encounter[i] = TRY(units::add(encounter[i], average));
        }
        missing[i] = group.size() - 1 - against[i].size();
        complete = complete && missing[i] == 0;
    }

    if (complete) {
        if (std::ranges::all_of(encounter, [&](Units value) { return value == encounter.front(); })) {
            out.push_back(group);
            return {};
        }
        return split_by_value(view, group, encounter, forfeits_count, out);
    }

    // Some games were never played: a member goes ahead only when its score with every missing
    // game lost still beats every other member's score with every missing game won.
    const Units loss = TRY(units::multiply(view.units(view.loss), games.value()));
    const Units win = TRY(units::multiply(view.units(view.win), games.value()));
    std::vector<Units> lowest;
    std::vector<Units> highest;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const auto count = static_cast<Units>(missing[i]);
        lowest.push_back(TRY(units::add(encounter[i], TRY(units::multiply(count, loss)))));
        highest.push_back(TRY(units::add(encounter[i], TRY(units::multiply(count, win)))));
    }
    // Since win > loss, a member's lowest never exceeds its own highest: only the one member of
    // the greatest highest can go ahead, and it does when its lowest beats the next highest. So
    // one pass in order of the highest finds, in turn, everyone the repeated search would.
    std::vector<std::size_t> order(group.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return highest[a] > highest[b]; });
    std::size_t ahead = 0;
    while (ahead + 1 < order.size() && lowest[order[ahead]] > highest[order[ahead + 1]]) ++ahead;
    if (ahead == 0) {
        out.push_back(group);
        return {};
    }
    std::set<PlayerId> singled_out;
    for (std::size_t k = 0; k < ahead; ++k) {
        out.push_back({group[order[k]]});
        singled_out.insert(group[order[k]]);
    }
    std::vector<PlayerId> rest;
    for (PlayerId player : group)
        if (!singled_out.contains(player)) rest.push_back(player);
    return resolve(view, rest, forfeits_count, out);
}

}  // namespace

bool rating_kind(TieBreakKind kind) {
    switch (kind) {
        case TieBreakKind::ARO:
        case TieBreakKind::TPR:
        case TieBreakKind::PTP:
        case TieBreakKind::APRO:
        case TieBreakKind::APPO:
        case TieBreakKind::RTNG:
        case TieBreakKind::RTNG_R: return true;
        default: return false;
    }
}

Result<std::optional<Column>, DomainError> column(const View& view, TieBreakKind kind, const Variants& variants) {
    if (rating_kind(kind)) return rating_column(view, kind, variants);
    switch (kind) {
        case TieBreakKind::PTS:
            return std::optional(TRY(per_player(view, [&](PlayerId player, const std::vector<ViewEntry>&) {
                return opponents::score(view, player);
            })));
        case TieBreakKind::DE: return std::optional<Column>();
        case TieBreakKind::WIN:
            return std::optional(counted(view, [&](const ViewEntry& entry) { return entry.points >= view.win; }));
        case TieBreakKind::WON:
            return std::optional(counted(view, [](const ViewEntry& entry) {
                return entry.entry_class == EntryClass::Played && entry.won;
            }));
        case TieBreakKind::BPG:
            return std::optional(counted(view, [](const ViewEntry& entry) {
                return entry.entry_class == EntryClass::Played && entry.colour == facts::ChessColour::Black;
            }));
        case TieBreakKind::BWG:
            return std::optional(counted(view, [](const ViewEntry& entry) {
                return entry.entry_class == EntryClass::Played && entry.colour == facts::ChessColour::Black &&
                       entry.won;
            }));
        case TieBreakKind::PS:
            return std::optional(TRY(per_player(view, [&](PlayerId, const std::vector<ViewEntry>& entries) {
                return progressive(view, entries, variants.c);
            })));
        case TieBreakKind::REP: {
            // Rounds the participant chose not to play do not count as played.
            Column column = counted(view, [](const ViewEntry& entry) {
                return entry.entry_class != EntryClass::ForfeitLoss && entry.entry_class != EntryClass::OffRoundUpToDraw;
            });
            return std::optional(std::move(column));
        }
        case TieBreakKind::STD:
            return std::optional(TRY(per_player(view, [&](PlayerId, const std::vector<ViewEntry>& entries) {
                // In half points: 2 for a round won on the comparison, 1 for one equal to it.
                std::int64_t halves = 0;
                for (std::uint32_t r = 1; r <= entries.size(); ++r) {
                    const ViewEntry& entry = entries[r - 1];
                    const Points compared = entry.entry_class == EntryClass::Played && entry.opponent
                                                ? view.entry(*entry.opponent, r).points
                                                : view.draw;
                    if (entry.points > compared) halves += 2;
                    else if (entry.points == compared) halves += 1;
                }
                return Points::make(halves, 2);
            })));
        case TieBreakKind::TPN:
        case TieBreakKind::TPN_R: {
            Column column;
            for (const auto& [player, tpn] : view.pairing_numbers)
                column.emplace_hint(column.end(), player, Points::integer(tpn.value()));
            return std::optional(std::move(column));
        }
        case TieBreakKind::BH:
        case TieBreakKind::AOB:
        case TieBreakKind::FB:
        case TieBreakKind::SB:
        case TieBreakKind::KS: return opponents::column(view, kind, variants);
        default: break;  // the rating group, answered above
    }
    quorvane_core::unreachable("a tie-break kind outside its cases");
}

Result<std::vector<std::vector<PlayerId>>, DomainError> direct_encounter(const View& view,
                                                                         const std::vector<PlayerId>& group,
                                                                         bool forfeits_count) {
    std::vector<std::vector<PlayerId>> groups;
    TRY(resolve(view, group, forfeits_count, groups));
    return groups;
}

}  // namespace quorvane_application::standings::tiebreaks
