/*
 * Ranks participants by refining groups: everyone starts in one group, and each criterion splits
 * the groups still tied, so a later criterion never reorders players an earlier one separated. The
 * group order then becomes the rank order, after recorded drawings of lots have broken up the
 * remaining ties they match. Finding a pending group, drawing lots for it and recording an outside
 * draw all recompute the standings first, and the two that write touch the tournament only in
 * their last step.
 */
#include "quorvane_application/standings/ranking.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "quorvane_application/standings/opponents.hpp"
#include "quorvane_application/standings/tiebreaks.hpp"
#include "quorvane_core/rules/config/configuration.hpp"

namespace quorvane_application::standings::ranking {

namespace {

using descriptor::TieBreakKind;
using facts::View;
using opponents::Column;
using quorvane_core::fail;

using Groups = std::vector<std::vector<PlayerId>>;

/// Every group split by the column's values, in the order the kind ranks them; members keep
/// their relative order.
Groups split(const Groups& groups, const Column& column, bool lowest_first) {
    // The column must hold a value for each member of a group of two or more, since `at` throws on
    // a missing key.
    Groups split;
    split.reserve(groups.size());
    for (const std::vector<PlayerId>& group : groups) {
        if (group.size() < 2) {
            split.push_back(group);
            continue;
        }
        std::vector<std::pair<Points, PlayerId>> valued;
        valued.reserve(group.size());
        for (PlayerId player : group) valued.emplace_back(column.at(player), player);
        // Only the values are compared, never the player ids, so the stable sort leaves equal
        // players in the order they arrived in.
        std::ranges::stable_sort(valued, [&](const auto& a, const auto& b) {
            return lowest_first ? a.first < b.first : a.first > b.first;
        });
        for (std::size_t i = 0; i < valued.size(); ++i) {
            // A new group opens wherever the value differs from its neighbour: values 5, 5, 3 give
            // one group of two and one of one. This relies on the sort having put equal values
            // side by side.
            if (i == 0 || valued[i].first != valued[i - 1].first) split.emplace_back();
            split.back().push_back(valued[i].second);
        }
    }
    return split;
}

// The sum is formed in 64 bits before it is capped, so a rank sticks at the 32-bit maximum instead
// of wrapping round to a small number.
std::uint32_t saturating_add(std::uint32_t a, std::uint64_t b) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, std::numeric_limits<std::uint32_t>::max()));
}

// Comparing sizes as well as sets rejects repeated ids as long as one side has none, which holds
// for a tied group: {1, 1, 2} has the size of {1, 2, 3} but a smaller set.
bool same_participants(const std::vector<PlayerId>& a, const std::vector<PlayerId>& b) {
    return a.size() == b.size() && std::set<PlayerId>(a.begin(), a.end()) == std::set<PlayerId>(b.begin(), b.end());
}

}  // namespace

Result<Standings, ApplicationError> Standings::compute(const StandingsFacts& facts, Round round,
                                                       const std::optional<TieBreakSequence>& sequence,
                                                       RemainingTies remaining_ties,
                                                       const std::vector<DrawingOfLots>& drawings_of_lots) {
    const View view = TRY(facts.view(round));
    const std::vector<RankOrderDescriptor> criteria =
        sequence ? sequence->rank_order() : std::vector{RankOrderDescriptor::of(TieBreakKind::PTS)};

    std::vector<PlayerId> by_number;
    by_number.reserve(view.pairing_numbers.size());
    for (const auto& [player, tpn] : view.pairing_numbers) by_number.push_back(player);
    auto tpn_order = [&](PlayerId a, PlayerId b) { return view.pairing_numbers.at(a) < view.pairing_numbers.at(b); };
    std::ranges::stable_sort(by_number, tpn_order);
    // One group holding everybody. With no participants it is a single empty group, which passes
    // through the steps below as one of fewer than two and yields no rows.
    Groups groups{by_number};

    // One participant without a rating is enough to disable the rating tie-breaks for the whole
    // table, unless a rating for the unrated is set.
    const bool unrated_without_rating =
        !view.unrated_rating &&
        std::ranges::any_of(view.ratings, [](const auto& rated) { return !rated.second.has_value(); });

    // The tie-breaks count exactly whatever they need; a value the standings cannot hold (only
    // beyond the rounds a tournament's scoring is checked for) is refused naming its tie-break.
    const auto out_of_range = [&](const RankOrderDescriptor& criterion) {
        return ApplicationError::standings_out_of_range(criterion.display(), round);
    };

    Standings standings{{}, {}, {}, std::nullopt, round, remaining_ties};
    std::vector<std::optional<Column>> columns;
    for (const RankOrderDescriptor& criterion : criteria) {
        std::optional<NotComputedReason> reason = criterion.not_computed();
        const RankOrderDescriptor::Kind* kind = criterion.kind();
        // A reason the criterion brings itself takes precedence; the missing ratings are looked at
        // only when it has none.
        if (!reason && kind && tiebreaks::rating_kind(kind->kind) && unrated_without_rating)
            reason = NotComputedReason::UnratedParticipants;
        // Each pass adds exactly one entry here and one column below, empty where there are no
        // values. The rows depend on this pairing, so a new branch must push a column too.
        standings.entries.push_back({criterion, reason});
        // Team and self-defined codes always have a reason, so only individual kinds go on.
        if (reason || kind == nullptr) {
            columns.emplace_back();
            continue;
        }
        // Direct encounter is worked out within one tied group at a time, so it has no value per
        // participant to show: it replaces each group by its ordered parts and leaves the column
        // empty.
        if (kind->kind == TieBreakKind::DE) {
            Groups resolved;
            for (const std::vector<PlayerId>& group : groups) {
                auto parts = tiebreaks::direct_encounter(view, group, kind->variants.p);
                if (!parts.ok()) return fail(out_of_range(criterion));
                resolved.insert(resolved.end(), parts.value().begin(), parts.value().end());
            }
            groups = std::move(resolved);
            columns.emplace_back();
            continue;
        }
        auto computed = tiebreaks::column(view, kind->kind, kind->variants);
        if (!computed.ok()) return fail(out_of_range(criterion));
        std::optional<Column> column = std::move(computed).value();
        if (column) {
            // These two kinds rank the smallest value first; the others rank the greatest first.
            const bool lowest_first = kind->kind == TieBreakKind::TPN || kind->kind == TieBreakKind::RTNG_R;
            groups = split(groups, *column, lowest_first);
        }
        columns.push_back(std::move(column));
    }

    std::set<PlayerId> decided;
    // Without a sequence nothing is listed as pending, even under the drawing-of-lots rule, and
    // ties stay shared.
    if (sequence && remaining_ties == RemainingTies::DrawingOfLots) {
        Groups ordered;
        for (std::vector<PlayerId>& group : groups) {
            if (group.size() < 2) {
                ordered.push_back(std::move(group));
                continue;
            }
            // The round has to match as well as the members, so lots drawn after an earlier round
            // do not settle the same tie again later.
            auto drawing = std::ranges::find_if(drawings_of_lots, [&](const DrawingOfLots& d) {
                return d.round == round && same_participants(d.order, group);
            });
            if (drawing == drawings_of_lots.end()) {
                standings.pending.push_back(group);
                ordered.push_back(std::move(group));
                continue;
            }
            // Each player becomes a group of one in the drawn order and so gets a rank of its own:
            // three players tied behind four others take ranks 5, 6 and 7.
            for (PlayerId player : drawing->order) {
                ordered.push_back({player});
                decided.insert(player);
            }
        }
        groups = std::move(ordered);
    }

    standings.rows.reserve(by_number.size());
    std::uint32_t placed = 0;
    for (std::vector<PlayerId>& group : groups) {
        if (group.size() >= 2) std::ranges::stable_sort(group, tpn_order);
        // The rank is fixed before the group is counted, so members share it and the next group
        // skips past them: groups of 1, 2 and 1 get ranks 1, 2, 2 and 4.
        const std::uint32_t rank = saturating_add(placed, 1);
        for (PlayerId player : group) {
            auto score = opponents::score(view, player);
            auto adjusted = opponents::adjusted_score(view, player);
            // A score belongs to no tie-break of the sequence, so its failure is reported under
            // PTS.
            if (!score.ok() || !adjusted.ok()) return fail(out_of_range(RankOrderDescriptor::of(TieBreakKind::PTS)));
            StandingsRow row{player, rank, group.size() >= 2, decided.contains(player), score.value(),
                             adjusted.value(), {}};
            row.values.reserve(columns.size());
            for (const std::optional<Column>& column : columns)
                row.values.push_back(column ? std::optional(column->at(player)) : std::nullopt);
            standings.rows.push_back(std::move(row));
        }
        placed = saturating_add(placed, group.size());
    }
    if (sequence) standings.sequence = sequence->descriptors();
    return standings;
}

Result<Standings, ApplicationError> standings(const Tournament& tournament, Round round) {
    const StandingsFacts facts = TRY(facts::standings_facts(tournament, round));
    const settings::StandingsSettings& settings = tournament.standings_settings();
    std::optional<TieBreakSequence> sequence;
    if (settings.sequence) sequence = settings.sequence->sequence;
    return Standings::compute(facts, round, sequence, settings.remaining_ties, settings.drawings_of_lots);
}

Result<std::vector<PlayerId>, ApplicationError> pending_group(const Tournament& tournament, Round round,
                                                              const std::vector<PlayerId>& participants) {
    const Standings after = TRY(standings(tournament, round));
    // Under the rule for shared ties, or with no sequence set, the pending list is empty and each
    // request ends in the error below. The group is returned in its own order, not in the order
    // the caller listed it.
    for (const std::vector<PlayerId>& group : after.pending)
        if (same_participants(group, participants)) return group;
    return fail(errors::NoPendingDrawingOfLots{round});
}

Result<DrawingOfLots, ApplicationError> draw_lots(Tournament& tournament, Round round,
                                                  const std::vector<PlayerId>& participants,
                                                  random::source::RandomSource& source) {
    // The shuffle starts from the group's order in the standings, so the same picks give the same
    // result however the caller lists the participants.
    std::vector<PlayerId> order = TRY(pending_group(tournament, round, participants));
    const auto method =
        TRY(quorvane_core::rules::config::configuration::RandomMethod::make(random::source::kSystemRandomMethod));
    // Fisher-Yates from the end: position i - 1 takes one of the first i entries.
    for (std::size_t i = order.size(); i >= 2; --i) {
        // For A, B, C the first pick is from 0 to 2; picking 0 swaps A with C and gives C, B, A.
        // The second is from 0 to 1, and picking 1 leaves B in place.
        const std::uint64_t picked = source.pick(i);
        // Checked before the swap, which would otherwise index past the entries still open. Only
        // the local copy has been shuffled by then, so a failure leaves the tournament as it was.
        if (picked >= i) return fail(errors::InvalidDraw{i, picked});
        std::swap(order[i - 1], order[picked]);
    }
    return tournament.push_draw({round, std::move(order), method.text()});
}

Result<DrawingOfLots, ApplicationError> record_drawing_of_lots(Tournament& tournament, Round round,
                                                               std::vector<PlayerId> order) {
    // Called only for its check: the group it returns is dropped, and the arbiter's order is what
    // gets stored. The absent method marks a draw that the application did not make.
    TRY(pending_group(tournament, round, order));
    return tournament.push_draw({round, std::move(order), std::nullopt});
}

}  // namespace quorvane_application::standings::ranking
