/*
 * Reads and sets the open tournament's rating report inputs and publication settings, and produces
 * the report and the published view as JSON text. The setters parse their argument before looking
 * for the open tournament, then store it, mark the session changed and answer the view that the
 * players operations also use. The readers hold the tournament as const and never mark the
 * session.
 */
#include "app/bridge/reports.hpp"

#include "app/bridge/convert.hpp"
#include "app/bridge/players.hpp"
#include "quorvane_application/publication.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/rating_report/writing.hpp"
#include "quorvane_json/exchange/publication.hpp"
#include "quorvane_json/exchange/rating_report.hpp"
#include "quorvane_json/publication.hpp"

namespace quorvane_app::bridge::reports {

namespace {

namespace app = quorvane_application;
namespace inputs = app::rating_report::inputs;
namespace exchange = quorvane_json::exchange;
using app::tournament::Tournament;
using players::view_after;

}  // namespace

// Returns the stored inputs alone; no report is made, so its checks play no part here.
Result<JsonText, BridgeError> report_inputs(Session& session) {
    const Tournament* tournament = TRY(session.open_tournament());
    return JsonText{BRIDGE_TRY(exchange::rating_report::report_inputs_to_json(tournament->report_inputs()))};
}

Result<TournamentView, BridgeError> set_round_date(Session& session, std::uint32_t round,
                                                   const std::optional<std::string>& date) {
    const app::types::Round number = TRY(convert::round_of(round));
    // Stays empty when no date is given, and storing the empty value is what clears the round's
    // date.
    std::optional<inputs::CalendarDate> parsed;
    if (date) parsed = BRIDGE_TRY(inputs::CalendarDate::parse(*date));
    Tournament* tournament = TRY(session.open_tournament());
    // Unlike the two setters below, this one can refuse a round and date that both converted well,
    // and then the session is not marked.
    BRIDGE_TRY(tournament->set_round_date(number, parsed));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> set_time_control_code(Session& session, const std::optional<std::string>& code) {
    std::optional<inputs::TimeControlCode> parsed;
    if (code) parsed = BRIDGE_TRY(inputs::TimeControlCode::parse(*code));
    Tournament* tournament = TRY(session.open_tournament());
    tournament->set_time_control_code(std::move(parsed));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> set_rating_list(Session& session, const std::optional<std::string>& list) {
    std::optional<inputs::RatingList> parsed;
    // Text that does not parse returns here, so the stored list is kept; only an absent argument
    // clears it.
    if (list) parsed = BRIDGE_TRY(inputs::parse_rating_list(*list));
    Tournament* tournament = TRY(session.open_tournament());
    tournament->set_rating_list(parsed);
    session.changed();
    return view_after(session);
}

Result<JsonText, BridgeError> rating_report(Session& session) {
    const Tournament* tournament = TRY(session.open_tournament());
    // Two steps can fail: making the report, then writing it as JSON. The error of the first hides
    // the second.
    const auto report = BRIDGE_TRY(app::rating_report::writing::rating_report(*tournament, kProgram));
    return JsonText{BRIDGE_TRY(exchange::rating_report::rating_report_to_json(report))};
}

Result<JsonText, BridgeError> publication(Session& session, const std::string& published_at) {
    const Tournament* tournament = TRY(session.open_tournament());
    // The time is passed on as the caller gave it; no clock is read here.
    const auto view = BRIDGE_TRY(app::publication::publication(*tournament, published_at));
    return JsonText{BRIDGE_TRY(exchange::publication::publication_to_json(view))};
}

Result<JsonText, BridgeError> publication_settings(Session& session) {
    const Tournament* tournament = TRY(session.open_tournament());
    return JsonText{BRIDGE_TRY(quorvane_json::publication::settings_to_json(tournament->publication_settings()))};
}

Result<TournamentView, BridgeError> set_publication_settings(Session& session, const std::string& settings) {
    auto read = BRIDGE_TRY(quorvane_json::publication::settings_from_json(settings));
    Tournament* tournament = TRY(session.open_tournament());
    // A second stage of refusal: text that reads well can still be turned down by the tournament,
    // before the session is marked.
    BRIDGE_TRY(tournament->set_publication_settings(std::move(read)));
    session.changed();
    return view_after(session);
}

}  // namespace quorvane_app::bridge::reports
