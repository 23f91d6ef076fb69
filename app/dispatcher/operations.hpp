#pragma once

// The operation behind each command: what the command's task calls once its arguments are
// read, with the shared session, the application handle or both, and the arguments in the
// order of the channel's table. An operation gives its reply value or the error record; it
// never sees JSON. `standard()` holds the operations of this build; a command whose operation
// is not part of it answers BRIDGE_FAILURE, naming the command. Tests replace single
// operations.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments/files.hpp"
#include "app/arguments/players.hpp"
#include "app/arguments/rounds.hpp"
#include "app/arguments/setup.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/shared_session.hpp"
#include "app/bridge/views.hpp"
#include "app/dispatcher/command_table.hpp"
#include "app/dispatcher/request.hpp"
#include "app/platform/app_handle.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::dispatcher::operations {

using bridge::error::BridgeError;
using bridge::shared_session::SharedSession;
using platform::app_handle::AppHandle;
using quorvane_core::Result;
namespace views = bridge::views;
namespace setup = arguments::setup;
namespace players = arguments::players;
namespace rounds = arguments::rounds;
namespace files = arguments::files;

template <class T, class... Arguments>
using StateOperation = std::function<Result<T, BridgeError>(SharedSession&, Arguments...)>;
template <class T, class... Arguments>
using AppOperation = std::function<Result<T, BridgeError>(AppHandle&, Arguments...)>;
template <class T, class... Arguments>
using AppStateOperation = std::function<Result<T, BridgeError>(AppHandle&, SharedSession&, Arguments...)>;

using View = views::TournamentView;
using Order = std::vector<players::OrderKeyView>;

struct Operations {
    StateOperation<View, setup::NewTournament> create_tournament;
    StateOperation<View, players::NewPlayer> add_player;
    StateOperation<std::vector<views::NoticeView>> restored_notices;
    StateOperation<std::optional<View>> tournament;
    StateOperation<views::PairingView, std::optional<rounds::MissingResultsAcknowledgementView>> generate_next_round;
    StateOperation<View> accept_round;
    StateOperation<views::ExplanationView> explain_round;
    StateOperation<std::vector<views::GameView>, std::uint32_t> games;
    StateOperation<View, rounds::GameResultInput> record_result;
    StateOperation<View, rounds::GameResultInput> correct_result;
    StateOperation<views::ManualPairingReportView, rounds::ManualPairingInput> validate_manual_pairing;
    StateOperation<View, std::optional<rounds::OverrideInput>> record_manual_pairing;
    StateOperation<views::RoundHistoryView, std::uint32_t> round_history;
    StateOperation<std::vector<views::RoundStatusView>> round_statuses;
    StateOperation<View, players::LateEntry> add_late_entry;
    StateOperation<View, std::uint64_t> withdraw_player;
    StateOperation<View, players::PlayerDetailsUpdate> set_player_details;
    StateOperation<View, setup::NewTournamentInfo> set_tournament_info;
    StateOperation<views::StartingOrderView, std::optional<Order>> starting_order;
    StateOperation<View, Order> set_order_specification;
    StateOperation<View, players::NumberingRequest> number_players;
    StateOperation<std::vector<views::TpnChangeView>, std::uint64_t, std::uint32_t> move_changes;
    StateOperation<View, players::MoveRequest> move_player;
    StateOperation<View, players::Announcement> announce_absence;
    StateOperation<View, players::RequestedBye> request_bye;
    StateOperation<View, players::Announcement> cancel_announcement;
    AppStateOperation<views::DocumentOutcome, files::DialogText, files::SaveOrder> save_document;
    AppStateOperation<views::DocumentOutcome, files::DialogText> save_document_as;
    AppStateOperation<views::DocumentOutcome, files::DialogText> open_document;
    AppStateOperation<views::DocumentOutcome, files::DialogText> import_trf;
    AppStateOperation<views::ParticipantsFileChoice, files::ParticipantsDialogText> choose_participants_file;
    /// Takes the request's body as it came: raw bytes, or JSON, which it refuses.
    StateOperation<views::ParticipantsFileKept, request::Body&> load_participants_file;
    /// Answers the participants-file preview record's JSON text, written in its own form.
    StateOperation<views::JsonText, files::ReadOptionsDto> preview_participants_file;
    StateOperation<views::AddedFromFile, files::AddFromFileRequest> add_participants_from_file;
    /// Takes the number of the file to discard, or none for whatever file is kept.
    StateOperation<views::Nothing, std::optional<std::uint64_t>> discard_participants_file;
    AppStateOperation<views::DocumentOutcome, files::DialogText> export_trf;
    StateOperation<views::JsonText> rank_order;
    StateOperation<views::JsonText, std::uint32_t> standings;
    StateOperation<View, std::vector<std::string>> set_sequence;
    StateOperation<View> clear_sequence;
    StateOperation<View, std::string> set_remaining_ties;
    StateOperation<View, std::optional<std::uint32_t>> set_unrated_rating;
    StateOperation<View, std::optional<std::vector<std::string>>, std::string> correct_sequence;
    StateOperation<View, std::uint32_t, std::vector<std::uint64_t>> draw_lots;
    StateOperation<View, std::uint32_t, std::vector<std::uint64_t>> record_drawing_of_lots;
    StateOperation<views::JsonText> report_inputs;
    StateOperation<View, std::uint32_t, std::optional<std::string>> set_round_date;
    StateOperation<View, std::optional<std::string>> set_time_control_code;
    StateOperation<View, std::optional<std::string>> set_rating_list;
    StateOperation<views::JsonText> rating_report;
    AppStateOperation<views::ReportFileOutcome, files::ReportFileRequest, files::DialogText> export_rating_report;
    StateOperation<views::JsonText> publication_settings;
    StateOperation<View, std::string> set_publication_settings;
    StateOperation<views::JsonText, std::string> publication;
    AppStateOperation<views::PageFileOutcome, std::string, files::DialogText> export_page_file;
    AppOperation<std::vector<std::string>> recent_documents;
    AppStateOperation<views::DocumentOutcome, std::string> open_recent_document;
    AppOperation<views::InterfaceSettings> interface_settings;
    AppOperation<views::Nothing, std::string> set_interface_settings;
    AppOperation<views::Nothing, files::MenuLabels> set_menu_labels;

    /// The operations of this build.
    static Operations standard();

    /// Calls `visitor(command, operation)` for every operation, in the order of the channel's
    /// table.
    template <class Visitor>
    void visit(Visitor&& visitor) {
        using command_table::Command;
        visitor(Command::CreateTournament, create_tournament);
        visitor(Command::AddPlayer, add_player);
        visitor(Command::RestoredNotices, restored_notices);
        visitor(Command::Tournament, tournament);
        visitor(Command::GenerateNextRound, generate_next_round);
        visitor(Command::AcceptRound, accept_round);
        visitor(Command::ExplainRound, explain_round);
        visitor(Command::Games, games);
        visitor(Command::RecordResult, record_result);
        visitor(Command::CorrectResult, correct_result);
        visitor(Command::ValidateManualPairing, validate_manual_pairing);
        visitor(Command::RecordManualPairing, record_manual_pairing);
        visitor(Command::RoundHistory, round_history);
        visitor(Command::RoundStatuses, round_statuses);
        visitor(Command::AddLateEntry, add_late_entry);
        visitor(Command::WithdrawPlayer, withdraw_player);
        visitor(Command::SetPlayerDetails, set_player_details);
        visitor(Command::SetTournamentInfo, set_tournament_info);
        visitor(Command::StartingOrder, starting_order);
        visitor(Command::SetOrderSpecification, set_order_specification);
        visitor(Command::NumberPlayers, number_players);
        visitor(Command::MoveChanges, move_changes);
        visitor(Command::MovePlayer, move_player);
        visitor(Command::AnnounceAbsence, announce_absence);
        visitor(Command::RequestBye, request_bye);
        visitor(Command::CancelAnnouncement, cancel_announcement);
        visitor(Command::SaveDocument, save_document);
        visitor(Command::SaveDocumentAs, save_document_as);
        visitor(Command::OpenDocument, open_document);
        visitor(Command::ImportTrf, import_trf);
        visitor(Command::ChooseParticipantsFile, choose_participants_file);
        visitor(Command::LoadParticipantsFile, load_participants_file);
        visitor(Command::PreviewParticipantsFile, preview_participants_file);
        visitor(Command::AddParticipantsFromFile, add_participants_from_file);
        visitor(Command::DiscardParticipantsFile, discard_participants_file);
        visitor(Command::ExportTrf, export_trf);
        visitor(Command::RankOrder, rank_order);
        visitor(Command::Standings, standings);
        visitor(Command::SetSequence, set_sequence);
        visitor(Command::ClearSequence, clear_sequence);
        visitor(Command::SetRemainingTies, set_remaining_ties);
        visitor(Command::SetUnratedRating, set_unrated_rating);
        visitor(Command::CorrectSequence, correct_sequence);
        visitor(Command::DrawLots, draw_lots);
        visitor(Command::RecordDrawingOfLots, record_drawing_of_lots);
        visitor(Command::ReportInputs, report_inputs);
        visitor(Command::SetRoundDate, set_round_date);
        visitor(Command::SetTimeControlCode, set_time_control_code);
        visitor(Command::SetRatingList, set_rating_list);
        visitor(Command::RatingReport, rating_report);
        visitor(Command::ExportRatingReport, export_rating_report);
        visitor(Command::PublicationSettings, publication_settings);
        visitor(Command::SetPublicationSettings, set_publication_settings);
        visitor(Command::Publication, publication);
        visitor(Command::ExportPageFile, export_page_file);
        visitor(Command::RecentDocuments, recent_documents);
        visitor(Command::OpenRecentDocument, open_recent_document);
        visitor(Command::InterfaceSettings, interface_settings);
        visitor(Command::SetInterfaceSettings, set_interface_settings);
        visitor(Command::SetMenuLabels, set_menu_labels);
    }

};

/// The most bytes of a participants file the session keeps: one more than 16 MiB, so that the
/// file reader can tell a file that is too large.
inline constexpr std::size_t kParticipantsFileBytes = 16 * 1024 * 1024 + 1;

/// "load_participants_file": the body must be raw bytes (BRIDGE_FAILURE before the session is
/// locked otherwise); kept, cut to `kParticipantsFileBytes`, as the session's participants file,
/// replacing any (`bridge::participants::keep_participants_file`); answers the number of bytes
/// kept and the number the file was kept under.
Result<views::ParticipantsFileKept, BridgeError> load_participants_file(SharedSession& shared, request::Body& body);

}  // namespace quorvane_app::dispatcher::operations
