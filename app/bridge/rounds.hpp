#pragma once

// The session operations of a round's life: generating the next round, accepting the round that
// waits, explaining how the next round is paired, the games of a round and their results, the
// manual pairing (validated, then recorded), and the history and result status of the rounds
// played. Every operation runs inside the command frame and fails first with
// BRIDGE_NO_TOURNAMENT when no tournament is open.
//
// The session keeps the generated round until it is accepted or anything changes, and the
// validated manual pairing with its report until it is recorded. Accepting and recording take
// them out before the service is called, so a refusal leaves none waiting.
//
// A manual pairing is judged on the facts of its validation. When those facts no longer hold at
// recording (a result was recorded or corrected since, which keeps the pairing waiting), the
// pairing is validated again on the facts of now and recorded under that verdict: a pairing
// judged the engine's before a correction is never recorded as such after it.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/arguments/rounds.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::rounds {

using error::BridgeError;
using quorvane_core::Result;
using session::Session;
using views::TournamentView;

/// Pairs the next round (the acknowledgement converted first) and keeps the proposal it gives
/// as the waiting round, replacing any; an answer without one leaves none waiting. The unsaved
/// flag stays as it was.
Result<views::PairingView, BridgeError> generate_next_round(
    Session& session, const std::optional<arguments::both_ways::MissingResultsAcknowledgementView>& acknowledgement);
/// Takes the waiting round out (BRIDGE_NO_PAIRING without one) and records it.
Result<TournamentView, BridgeError> accept_round(Session& session);
/// Pairs the next round again with diagnostics and a full trace, acknowledging by itself the
/// games the service reports without a result, and answers what the pairing's record shows.
/// Changes nothing.
Result<views::ExplanationView, BridgeError> explain_round(Session& session);

/// The games of a round with their states and results; empty for a round without games.
Result<std::vector<views::GameView>, BridgeError> games(Session& session, std::uint32_t round);
/// Sets the unsaved flag alone: a waiting round or manual pairing stays.
Result<TournamentView, BridgeError> record_result(Session& session, const arguments::rounds::GameResultInput& input);
Result<TournamentView, BridgeError> correct_result(Session& session, const arguments::rounds::GameResultInput& input);

/// Judges the pairing and keeps it with its report as the waiting manual pairing, whatever the
/// verdict.
Result<views::ManualPairingReportView, BridgeError> validate_manual_pairing(
    Session& session, const arguments::rounds::ManualPairingInput& input);
/// Takes the waiting manual pairing and its report out (BRIDGE_NO_MANUAL_PAIRING), judges it
/// again when its facts changed since, and records it with the override given.
Result<TournamentView, BridgeError> record_manual_pairing(Session& session,
                                                          const std::optional<arguments::rounds::OverrideInput>& given);

/// BRIDGE_ROUND_NOT_PAIRED for a round not paired.
Result<views::RoundHistoryView, BridgeError> round_history(Session& session, std::uint32_t round);
Result<std::vector<views::RoundStatusView>, BridgeError> round_statuses(Session& session);

}  // namespace quorvane_app::bridge::rounds
