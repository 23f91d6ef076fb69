/*
 * Turns the page's setup, player, starting-list and attendance arguments into application types,
 * runs the matching service on the session's open tournament and answers with a view read back
 * from the session. TRY and BRIDGE_TRY leave the operation at the first error, so the lines that
 * mark the session and build the view run only after the service has succeeded. The order of the
 * conversions and the open-tournament check therefore decides which error is reported when several
 * apply. Operations that change the tournament mark the session before asking for the view, while
 * previews work through a const tournament and mark nothing.
 */
#include "app/bridge/players.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "app/bridge/convert.hpp"
#include "app/bridge/tournament_view.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/services/random_events.hpp"
#include "quorvane_application/starting_list.hpp"

namespace quorvane_app::bridge::players {

namespace {

namespace app = quorvane_application;
using app::types::Points;
using arguments::setup::InitialColourChoice;
using arguments::setup::PointsValue;
using quorvane_core::chess::colour::ChessColour;

// Keeps the order of the given changes and copies both numbers as they stand; no changes give an
// empty list. Shared by the two previews, so a change looks the same to the page in both.
std::vector<views::TpnChangeView> change_views(const std::vector<app::starting_list::settings::TpnChange>& changes) {
    std::vector<views::TpnChangeView> views;
    views.reserve(changes.size());
    for (const auto& change : changes) views.push_back({change.player.value(), change.before, change.after});
    return views;
}

/// The announcement's player and round: the open tournament, player 0, round 0, in this order.
struct Announced {
    // Borrowed from the session, which owns it: use it within the one operation and do not keep
    // it.
    app::tournament::Tournament* tournament;
    app::types::PlayerId player;
    app::types::Round round;
};

// Gives the three attendance operations one order of checks. With player 0 and round 0, the answer
// is the missing tournament when none is open, otherwise the player's error; the round's error
// shows only once the player is accepted.
Result<Announced, BridgeError> announced(Session& session, std::uint64_t player, std::uint32_t round) {
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::PlayerId id = TRY(convert::player_of(player));
    const app::types::Round number = TRY(convert::round_of(round));
    return Announced{tournament, id, number};
}

}  // namespace

// Reads the session as it stands, so an operation must finish its changes and set its marks before
// calling this.
Result<TournamentView, BridgeError> view_after(const Session& session) {
    std::optional<TournamentView> view = tournament_view::tournament_view(session);
    if (!view) return quorvane_core::fail(error::no_tournament());
    return std::move(*view);
}

// Works on local values until the install near the end, which is why an error on the way leaves
// the open tournament, its path and its unsaved flag untouched.
Result<TournamentView, BridgeError> create_tournament(Session& session, const arguments::setup::NewTournament& setup) {
    app::tournament::TournamentSetup built;
    built.number_of_rounds(setup.number_of_rounds);
    built.info = convert::tournament_info(setup.info);
    // A choice of Draw matches neither test, so the setup is created without an initial colour
    // from here and gets one further down.
    if (setup.initial_colour == InitialColourChoice::White) built.initial_colour(ChessColour::White);
    if (setup.initial_colour == InitialColourChoice::Black) built.initial_colour(ChessColour::Black);

    const auto& configuration = setup.configuration;
    // Pairs each parameter name with a pointer to its optional value in the request, which
    // outlives the loop. A further points setting needs a row here and a larger array size.
    const std::array<std::pair<std::string_view, const std::optional<PointsValue>*>, 6> fields{{
        {"scoring.points.win", &configuration.points_win},
        {"scoring.points.draw", &configuration.points_draw},
        {"scoring.points.loss", &configuration.points_loss},
        {"swiss.pab.points", &configuration.pab_points},
        {"swiss.absence.points", &configuration.absence_points},
        {"swiss.late_entry.missed_round_points", &configuration.late_entry_missed_round_points},
    }};
    // Values are converted in a first pass and set in a second, so no parameter is set unless all
    // the given ones convert.
    std::vector<std::pair<std::string_view, Points>> points;
    for (const auto& [parameter, value] : fields) {
        // A value left out is never set, so the setup keeps its own default for it rather than
        // being given zero.
        if (!*value) continue;
        // Numerator 1 with denominator 2 makes half a point; 1 with 0 fails. The table's order
        // decides which error is seen: if both win and loss are bad, win's is reported.
        auto made = Points::make((*value)->numerator, (*value)->denominator);
        if (!made.ok()) return quorvane_core::fail(BridgeError::of(app::errors::ApplicationError(made.error())));
        points.emplace_back(parameter, made.value());
    }
    // Only values the page gave reach this loop, so only they are recorded as defined by the
    // tournament.
    for (const auto& [parameter, value] : points) {
        built.set(parameter, app::tournament::Setting{app::tournament::Setting::Points{value}},
                  app::tournament::Origin::TournamentDefined);
    }

    app::tournament::Tournament tournament = BRIDGE_TRY(built.create());
    // The draw takes a created tournament, so it cannot move above the creation. It comes before
    // the install so that a failed draw drops only the local tournament.
    if (setup.initial_colour == InitialColourChoice::Draw) {
        app::services::random_events::SystemRandom source;
        BRIDGE_TRY(app::services::random_events::draw_initial_colour(tournament, source));
    }
    // The tournament is moved into the session here; the local one must not be used afterwards,
    // and nothing below can refuse the request except the view.
    session.install(std::move(tournament));
    // The path belonged to the tournament just replaced; clearing it keeps the new one from being
    // tied to that file.
    session.document_path.reset();
    session.unsaved = true;
    return view_after(session);
}

// The player is converted before the service is called, so a refused conversion leaves the
// tournament as it was.
Result<TournamentView, BridgeError> add_player(Session& session, const arguments::players::NewPlayer& player) {
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::Player converted = TRY(convert::new_player(player));
    BRIDGE_TRY(app::commands::participants::add_player(*tournament, converted));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> add_late_entry(Session& session, const arguments::players::LateEntry& entry) {
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::Round round = TRY(convert::round_of(entry.round));
    const app::types::Player converted = TRY(convert::new_player(entry.player));
    // The service gets the player and the entry round in one call, after both have been converted.
    BRIDGE_TRY(app::commands::participants::add_late_entry(*tournament, converted, round));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> withdraw_player(Session& session, std::uint64_t player) {
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::PlayerId id = TRY(convert::player_of(player));
    BRIDGE_TRY(app::commands::participants::withdraw(*tournament, id));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> set_player_details(Session& session,
                                                       const arguments::players::PlayerDetailsUpdate& update) {
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::PlayerId id = TRY(convert::player_of(update.player));
    // The converted details are moved into the service below and are spent after that call.
    app::types::PlayerDetails details =
        TRY(convert::player_details(update.surname, update.given_name, update.international_rating,
                                    update.national_rating, update.details, id));
    BRIDGE_TRY(app::commands::participants::set_player_details(*tournament, id, std::move(details)));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> set_tournament_info(Session& session,
                                                        const arguments::setup::NewTournamentInfo& info) {
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    // Nothing can fail between the open-tournament check and the mark: neither the conversion nor
    // the setter returns an error.
    tournament->set_info(convert::tournament_info(info));
    session.changed();
    return view_after(session);
}

Result<views::StartingOrderView, BridgeError> starting_order(Session& session, const std::optional<Order>& order) {
    const app::tournament::Tournament* tournament = TRY(session.open_tournament());
    // Stays empty when the page sends no keys, which is how the service is told to use the stored
    // ones.
    std::optional<app::starting_list::order::OrderSpecification> specification;
    if (order) specification = TRY(convert::order_specification(*order));
    const auto computed = app::starting_list::starting_order(*tournament, specification);
    views::StartingOrderView view;
    view.order.reserve(computed.order.size());
    // Position in the list is the place: an order of 7, 3 puts player 7 first and player 3 second.
    for (const app::types::PlayerId player : computed.order) view.order.push_back(player.value());
    view.changes = change_views(computed.changes);
    return view;
}

Result<TournamentView, BridgeError> set_order_specification(Session& session, const Order& order) {
    auto specification = TRY(convert::order_specification(order));
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    tournament->set_order_specification(std::move(specification));
    // Set directly because session.changed() would also touch a waiting round or manual pairing.
    session.unsaved = true;
    return view_after(session);
}

Result<TournamentView, BridgeError> number_players(Session& session,
                                                   const arguments::players::NumberingRequest& request) {
    std::optional<app::starting_list::order::OrderSpecification> specification;
    if (request.order) specification = TRY(convert::order_specification(*request.order));
    // Merges the reason and the acknowledgement into the one value the service takes; this step
    // cannot fail, so it adds no error before the tournament check.
    const auto reason = convert::effective_reason(request.reason, request.acknowledged);
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const auto numbered = BRIDGE_TRY(app::starting_list::number_players(*tournament, specification, reason));
    if (!numbered.changes.empty()) session.changed();
    return view_after(session);
}

// The preview of move_player: it takes the same player and place but no reason, and only reports
// the changes.
Result<std::vector<views::TpnChangeView>, BridgeError> move_changes(Session& session, std::uint64_t player,
                                                                    std::uint32_t place) {
    const app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::PlayerId id = TRY(convert::player_of(player));
    return change_views(BRIDGE_TRY(app::starting_list::move_changes(*tournament, id, place)));
}

Result<TournamentView, BridgeError> move_player(Session& session, const arguments::players::MoveRequest& request) {
    const auto reason = convert::effective_reason(request.reason, request.acknowledged);
    app::tournament::Tournament* tournament = TRY(session.open_tournament());
    const app::types::PlayerId id = TRY(convert::player_of(request.player));
    // The place goes to the service as given, so a refusal of it comes from there, not from a
    // conversion here.
    const auto changes = BRIDGE_TRY(app::starting_list::move_player(*tournament, id, request.place, reason));
    // An empty list means no number moved, so the session keeps its unsaved flag as it was.
    if (!changes.empty()) session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> announce_absence(Session& session,
                                                     const arguments::players::Announcement& announcement) {
    const Announced a = TRY(announced(session, announcement.player, announcement.round));
    BRIDGE_TRY(app::commands::attendance::announce_absence(*a.tournament, a.player, a.round));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> request_bye(Session& session, const arguments::players::RequestedBye& request) {
    const Announced a = TRY(announced(session, request.player, request.round));
    using app::commands::attendance::ByeValue;
    using arguments::players::ByeValueChoice;
    // The last arm takes whatever is neither Full nor Half, so a new choice needs a branch of its
    // own here.
    const ByeValue value = request.value == ByeValueChoice::Full   ? ByeValue::Full
                           : request.value == ByeValueChoice::Half ? ByeValue::Half
                                                                   : ByeValue::Zero;
    BRIDGE_TRY(app::commands::attendance::request_bye(*a.tournament, a.player, a.round, value));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> cancel_announcement(Session& session,
                                                        const arguments::players::Announcement& announcement) {
    const Announced a = TRY(announced(session, announcement.player, announcement.round));
    // Player and round alone pick the announcement; the request does not say whether it was an
    // absence or a bye.
    BRIDGE_TRY(app::commands::attendance::cancel_announcement(*a.tournament, a.player, a.round));
    session.changed();
    return view_after(session);
}

}  // namespace quorvane_app::bridge::players
