#pragma once

// The 61 commands of the command channel, in one list: the name the page calls each by, byte
// for byte, and the identifier the native side knows it as. `engine_info` is answered at once;
// every other command runs as a task. Each command's reach says what it does with the open
// tournament (see `tasks` for what follows from it).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane_app::dispatcher::command_table {

// X(name, Identifier) for every command, in the order of the channel's table.
#define QUORVANE_APP_COMMANDS(X)                                  \
    X(engine_info, EngineInfo)                                    \
    X(create_tournament, CreateTournament)                        \
    X(add_player, AddPlayer)                                      \
    X(restored_notices, RestoredNotices)                          \
    X(tournament, Tournament)                                     \
    X(generate_next_round, GenerateNextRound)                     \
    X(accept_round, AcceptRound)                                  \
    X(explain_round, ExplainRound)                                \
    X(games, Games)                                               \
    X(record_result, RecordResult)                                \
    X(correct_result, CorrectResult)                              \
    X(validate_manual_pairing, ValidateManualPairing)             \
    X(record_manual_pairing, RecordManualPairing)                 \
    X(round_history, RoundHistory)                                \
    X(round_statuses, RoundStatuses)                              \
    X(add_late_entry, AddLateEntry)                               \
    X(withdraw_player, WithdrawPlayer)                            \
    X(set_player_details, SetPlayerDetails)                       \
    X(set_tournament_info, SetTournamentInfo)                     \
    X(starting_order, StartingOrder)                              \
    X(set_order_specification, SetOrderSpecification)             \
    X(number_players, NumberPlayers)                              \
    X(move_changes, MoveChanges)                                  \
    X(move_player, MovePlayer)                                    \
    X(announce_absence, AnnounceAbsence)                          \
    X(request_bye, RequestBye)                                    \
    X(cancel_announcement, CancelAnnouncement)                    \
    X(save_document, SaveDocument)                                \
    X(save_document_as, SaveDocumentAs)                           \
    X(open_document, OpenDocument)                                \
    X(import_trf, ImportTrf)                                      \
    X(choose_participants_file, ChooseParticipantsFile)           \
    X(load_participants_file, LoadParticipantsFile)               \
    X(preview_participants_file, PreviewParticipantsFile)         \
    X(add_participants_from_file, AddParticipantsFromFile)        \
    X(discard_participants_file, DiscardParticipantsFile)         \
    X(export_trf, ExportTrf)                                      \
    X(rank_order, RankOrder)                                      \
    X(standings, Standings)                                       \
    X(set_sequence, SetSequence)                                  \
    X(clear_sequence, ClearSequence)                              \
    X(set_remaining_ties, SetRemainingTies)                       \
    X(set_unrated_rating, SetUnratedRating)                       \
    X(correct_sequence, CorrectSequence)                          \
    X(draw_lots, DrawLots)                                        \
    X(record_drawing_of_lots, RecordDrawingOfLots)                \
    X(report_inputs, ReportInputs)                                \
    X(set_round_date, SetRoundDate)                               \
    X(set_time_control_code, SetTimeControlCode)                  \
    X(set_rating_list, SetRatingList)                             \
    X(rating_report, RatingReport)                                \
    X(export_rating_report, ExportRatingReport)                   \
    X(publication_settings, PublicationSettings)                  \
    X(set_publication_settings, SetPublicationSettings)           \
    X(publication, Publication)                                   \
    X(export_page_file, ExportPageFile)                           \
    X(recent_documents, RecentDocuments)                          \
    X(open_recent_document, OpenRecentDocument)                   \
    X(interface_settings, InterfaceSettings)                      \
    X(set_interface_settings, SetInterfaceSettings)               \
    X(set_menu_labels, SetMenuLabels)

enum class Command : std::uint8_t {
#define QUORVANE_APP_COMMAND_IDENTIFIER(name, Identifier) Identifier,
    QUORVANE_APP_COMMANDS(QUORVANE_APP_COMMAND_IDENTIFIER)
#undef QUORVANE_APP_COMMAND_IDENTIFIER
};

inline constexpr std::array<std::string_view, 61> kCommandNames = {
#define QUORVANE_APP_COMMAND_NAME(name, Identifier) #name,
    QUORVANE_APP_COMMANDS(QUORVANE_APP_COMMAND_NAME)
#undef QUORVANE_APP_COMMAND_NAME
};

/// The command's name as the page calls it.
constexpr std::string_view name(Command command) { return kCommandNames[static_cast<std::size_t>(command)]; }

/// The command of exactly this name: no case folding, no trimming, no prefix.
std::optional<Command> command_named(std::string_view text);

/// Whether the command is answered at once rather than as a task: `engine_info` alone.
constexpr bool immediate(Command command) { return command == Command::EngineInfo; }

/// What a command does with the open tournament.
enum class Reach : std::uint8_t {
    /// Nothing: it keeps to the application's own records (settings, recent documents).
    application,
    /// It reads or changes the open tournament, or the session's state that goes with it.
    tournament,
    /// It puts another tournament in place of the open one (created, opened or imported).
    replacement,
};

constexpr Reach reach(Command command) {
    switch (command) {
        case Command::EngineInfo:
        case Command::RecentDocuments:
        case Command::InterfaceSettings:
        case Command::SetInterfaceSettings:
        case Command::SetMenuLabels: return Reach::application;
        case Command::CreateTournament:
        case Command::OpenDocument:
        case Command::OpenRecentDocument:
        case Command::ImportTrf: return Reach::replacement;
        default: return Reach::tournament;
    }
}

}  // namespace quorvane_app::dispatcher::command_table
