#pragma once

// The session operations of the rating report's inputs and of the publication: the report
// inputs and the checked rating report in their exchange forms; the round dates, time control
// code and rating list the report is made with; the publication settings, read and set as their
// JSON record; and the published view at a given time. Each runs inside the command frame.

#include <cstdint>
#include <optional>
#include <string>

#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::reports {

using error::BridgeError;
using quorvane_core::Result;
using session::Session;
using views::JsonText;
using views::TournamentView;

/// The program the rating report names as its maker.
inline constexpr std::string_view kProgram = "Brenmoor 0.1.0";

Result<JsonText, BridgeError> report_inputs(Session& session);
/// Round 0, then the date, both before the open tournament; none clears the date.
Result<TournamentView, BridgeError> set_round_date(Session& session, std::uint32_t round,
                                                   const std::optional<std::string>& date);
/// The code before the open tournament; none clears it.
Result<TournamentView, BridgeError> set_time_control_code(Session& session, const std::optional<std::string>& code);
/// "standard", "rapid" or "blitz" before the open tournament; none clears it.
Result<TournamentView, BridgeError> set_rating_list(Session& session, const std::optional<std::string>& list);
/// The checked report with its findings; changes nothing.
Result<JsonText, BridgeError> rating_report(Session& session);
/// The published view at the time; changes nothing.
Result<JsonText, BridgeError> publication(Session& session, const std::string& published_at);
/// The tournament's publication settings as their JSON record; changes nothing.
Result<JsonText, BridgeError> publication_settings(Session& session);
/// The settings' text read first (its codec error comes before the open tournament), then
/// checked and stored by the tournament, which refuses them with its error of one setting.
Result<TournamentView, BridgeError> set_publication_settings(Session& session, const std::string& settings);

}  // namespace quorvane_app::bridge::reports
