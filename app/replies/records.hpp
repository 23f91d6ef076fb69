#pragma once

// The reply writers of the command channel: every view a command answers with, written as
// compact JSON in one pass into one text, its keys camelCase in the record's fixed order, every
// key every time, an absent value as null. A record that selects its form by a code
// (the treatment of missing results, a round's missing-results record) writes the code first
// and then only the keys of that form.
//
// The writers are overloads of `put` declared beside the views they write, so that the generic
// writers of lists and optional values find them wherever they are nested.

#include <string>

#include "app/bridge/error.hpp"
#include "app/bridge/views.hpp"
#include "app/wire/writer.hpp"

namespace quorvane_app::arguments::both_ways {
void put(wire::writer::JsonWriter& w, const OrderKeyView& key);
void put(wire::writer::JsonWriter& w, const MissingResultsAcknowledgementView& acknowledgement);
}  // namespace quorvane_app::arguments::both_ways

namespace quorvane_app::bridge::error {
/// A problem of a reply record: {code, message, arguments}.
void put(wire::writer::JsonWriter& w, const ProblemView& problem);
/// {path, code, message, arguments}.
void put(wire::writer::JsonWriter& w, const NoticeView& notice);
}  // namespace quorvane_app::bridge::error

namespace quorvane_app::bridge::views {

using wire::writer::JsonWriter;

void put(JsonWriter& w, const PlayerRefView& player);
void put(JsonWriter& w, const OutcomeView& outcome);
void put(JsonWriter& w, const TpnChangeView& change);
void put(JsonWriter& w, const PlayerDetailsView& details);
void put(JsonWriter& w, const PlayerView& player);
void put(JsonWriter& w, const TournamentInfoView& info);
void put(JsonWriter& w, const AnnouncementView& announcement);
void put(JsonWriter& w, const RenumberingRecordView& renumbering);
void put(JsonWriter& w, const TournamentView& view);
void put(JsonWriter& w, const EngineInfo& info);
void put(JsonWriter& w, const BoardView& board);
void put(JsonWriter& w, const ByeView& bye);
void put(JsonWriter& w, const NoFidePairingView& reason);
void put(JsonWriter& w, const OutstandingGameView& game);
void put(JsonWriter& w, const MissingResultsTreatmentView& treatment);
void put(JsonWriter& w, const MissingResultsView& missing);
void put(JsonWriter& w, const PairingView& pairing);
void put(JsonWriter& w, const RejectedCandidateView& rejected);
void put(JsonWriter& w, const CandidateDecisionView& decision);
void put(JsonWriter& w, const ParticipantGroupView& group);
void put(JsonWriter& w, const ExplanationView& explanation);
void put(JsonWriter& w, const GameView& game);
void put(JsonWriter& w, const ParticipationView& participation);
void put(JsonWriter& w, const OverrideRecordView& record);
void put(JsonWriter& w, const ReadAsAdjournedView& game);
void put(JsonWriter& w, const MissingResultsRecordView& record);
void put(JsonWriter& w, const RoundHistoryView& history);
void put(JsonWriter& w, const LaterReadingView& reading);
void put(JsonWriter& w, const RoundStatusView& status);
void put(JsonWriter& w, const ManualPairingReportView& report);
void put(JsonWriter& w, const StartingOrderView& order);
void put(JsonWriter& w, const DocumentOutcome& outcome);
void put(JsonWriter& w, const AddedFromFile& added);
void put(JsonWriter& w, const ReportFileOutcome& outcome);
void put(JsonWriter& w, const ParticipantsFileChoice& choice);
void put(JsonWriter& w, const ParticipantsFileKept& kept);
void put(JsonWriter& w, const PageFileOutcome& outcome);
void put(JsonWriter& w, const InterfaceSettings& settings);
/// One JSON string holding the record's text.
void put(JsonWriter& w, const JsonText& text);
/// null.
void put(JsonWriter& w, const Nothing& nothing);

}  // namespace quorvane_app::bridge::views

namespace quorvane_app::replies::records {

/// The reply text of a value: a view, a list of views, a list of texts, a number, or none
/// (null) for an optional view.
template <class T>
std::string reply_text(const T& value) {
    wire::writer::JsonWriter w;
    using wire::writer::put;
    put(w, value);
    return std::move(w).take();
}

/// The error record as the page receives it: one JSON object with its keys in their declared
/// order, code, message, violations, arguments; each violation code, message, arguments (the
/// problem view of the replies).
std::string error_record(const bridge::error::BridgeError& error);

}  // namespace quorvane_app::replies::records
