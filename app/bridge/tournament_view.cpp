/*
 * Builds the plain view structures that the page receives from a tournament and its session.
 * view_of gathers the parts through small converters for players, info, announcements and the
 * starting-list order, and tournament_view adds what the session alone knows, the serial.
 * engine_info needs no tournament and shares the order converter, so the default order and a
 * tournament's own order have the same form. Several views are filled by position, so the order of
 * the values must follow the order of the fields in the view types.
 */
#include "app/bridge/tournament_view.hpp"

#include <fmt/format.h>

#include "quorvane_application/commands/attendance/announcement.hpp"
#include "quorvane_application/services/random_events.hpp"
#include "quorvane_application/starting_list.hpp"

namespace quorvane_app::bridge::tournament_view {

namespace {

using arguments::both_ways::DirectionChoice;
using arguments::both_ways::OrderKeyView;
using quorvane_application::starting_list::order::OrderSpecification;
using quorvane_application::types::PlayerId;
using quorvane_application::types::PlayerInfo;
using quorvane_application::types::Round;
using quorvane_application::types::Title;

// Keeps the sequence of the pairs, since an earlier key outranks a later one in a sort order.
std::vector<OrderKeyView> order_view(const OrderSpecification& specification) {
    std::vector<OrderKeyView> keys;
    for (const auto& pair : specification.pairs()) {
        keys.push_back({std::string(quorvane_application::errors::word(pair.key)),
                        pair.descending ? DirectionChoice::Descending : DirectionChoice::Ascending});
    }
    return keys;
}

// Filled by position: neighbouring values of the same type, such as the two ratings, could be
// swapped without a compiler error. A player who has not withdrawn gets no withdrawal value.
views::PlayerView player_view(const PlayerInfo& player) {
    return {player.player.value(),
            player.tpn.value(),
            player.details.surname,
            player.details.given_name,
            player.full_name(),
            player.details.international_rating,
            player.details.national_rating,
            player_details_view(player),
            player.entry.value(),
            player.withdrawal ? std::optional(player.withdrawal->value()) : std::nullopt};
}

// Also filled by position, with many neighbouring texts, so a new field must be entered at the
// same place here and in the view type.
views::TournamentInfoView info_view(const quorvane_application::types::TournamentInfo& info) {
    return {info.name,       info.place,        info.federation, info.start_date, info.end_date, info.chief_arbiter,
            info.deputy_chief_arbiters, info.time_control, info.national_rating_federation};
}

/// The announcements of rounds from the next one up to the last scheduled one, in (round,
/// player) order. Only the stored announcements of that range are visited.
std::vector<views::AnnouncementView> announcement_views(const Tournament& tournament, std::uint32_t next_round,
                                                        std::uint32_t number_of_rounds) {
    std::vector<views::AnnouncementView> views;
    // After the last round nothing is left to announce: with 9 rounds and next round 10 the answer
    // is empty.
    if (next_round > number_of_rounds) return views;
    const auto& announcements = tournament.announcements();
    const Round first = Round::make(next_round).value();
    // The map is sorted by round, then player, so the search from player 1 lands on the first
    // entry of the next round or a later one. With next round 4 of 9 and entries (3,7), (4,2),
    // (9,1), (10,5), it starts at (4,2), takes (9,1) and stops at (10,5). The cost depends on the
    // entries found, not on the number of rounds.
    for (auto it = announcements.lower_bound({first, PlayerId::make(1).value()});
         it != announcements.end() && it->first.first.value() <= number_of_rounds; ++it) {
        const auto& announcement = it->second;
        // Stands in when the tournament does not know the player: identifier 12 is shown as "#12"
        // with the pairing number 0. The lookup below replaces both when it succeeds.
        views::PlayerRefView player{announcement.player.value(), 0,
                                    fmt::format("#{}", announcement.player.value())};
        if (const std::optional<PlayerInfo> info = tournament.player(announcement.player)) {
            player.tpn = info->tpn.value();
            player.name = info->full_name();
        }
        views.push_back({std::move(player), announcement.round.value(),
                         announcement.kind.is_absence() ? "absence" : "requestedBye",
                         announcement.record.points.display()});
    }
    return views;
}

}  // namespace

// Optional details stay absent in the view; a title is given by its code, apart from the free
// title text.
PlayerDetailsView player_details_view(const PlayerInfo& player) {
    const auto& details = player.details;
    return {details.federation,
            details.title ? std::optional(std::string(details.title->code())) : std::nullopt,
            details.title_text,
            details.fide_id,
            details.sex,
            details.birth_date};
}

// Reads the tournament and changes nothing. The serial is left at its default, because a
// tournament by itself does not carry one; tournament_view sets it.
TournamentView view_of(const Tournament& tournament, const std::optional<std::filesystem::path>& document_path,
                       bool unsaved) {
    namespace starting_list = quorvane_application::starting_list;
    TournamentView view;
    view.ruleset = std::string(kRuleset);
    view.number_of_rounds = tournament.number_of_rounds();
    view.next_round = tournament.next_round().value();
    // Without an initial colour the field stays unset, so the page can tell "not yet known" from
    // either colour.
    if (const auto colour = quorvane_application::services::random_events::initial_colour(tournament)) {
        view.initial_colour = *colour == quorvane_core::chess::colour::ChessColour::White ? "white" : "black";
    }
    // The players appear in the order of the starting list.
    for (const PlayerInfo& player : starting_list::starting_list(tournament)) view.players.push_back(player_view(player));
    view.info = info_view(tournament.info());
    // Reads next_round and number_of_rounds back from the view, so both must be assigned before
    // this line.
    view.announcements = announcement_views(tournament, view.next_round, view.number_of_rounds);
    if (document_path) view.document_path = session::display_path(*document_path);
    view.unsaved_changes = unsaved;
    const auto& settings = tournament.starting_list_settings();
    view.order_specification = order_view(settings.specification);
    // Asks for the starting order without giving another specification; no changes means that the
    // present numbers already agree with it. A single player whose number would move makes this
    // false.
    view.numbered_by_order = starting_list::starting_order(tournament, std::nullopt).changes.empty();
    for (const auto& record : settings.renumberings) {
        views::RenumberingRecordView renumbering{record.after_round,
                                                 std::string(starting_list::settings::word(record.reason)),
                                                 {}};
        // Keeps the number before and after for each player in the record, so the page can show a
        // renumbering without working it out.
        for (const auto& change : record.numbers) {
            renumbering.numbers.push_back({change.player.value(), change.before, change.after});
        }
        view.renumberings.push_back(std::move(renumbering));
    }
    return view;
}

std::optional<TournamentView> tournament_view(const session::Session& session) {
    if (!session.tournament) return std::nullopt;
    TournamentView view = view_of(*session.tournament, session.document_path, session.unsaved);
    // Lets a later command name the tournament it was sent for, which is checked against the
    // session's serial.
    view.serial = session.serial;
    return view;
}

EngineInfo engine_info() {
    // The empty braces are the list of titles, which the loop below fills.
    EngineInfo info{"native", {std::string(kRuleset)}, {}, order_view(OrderSpecification::standard())};
    // The order of this list is the order in the answer, from GM to WCM.
    for (const Title::Value title : {Title::Value::GM, Title::Value::IM, Title::Value::WGM, Title::Value::FM,
                                     Title::Value::WIM, Title::Value::CM, Title::Value::WFM, Title::Value::WCM}) {
        info.titles.emplace_back(Title(title).code());
    }
    return info;
}

}  // namespace quorvane_app::bridge::tournament_view
