/*
 * Binds each command's slot in `Operations` to the bridge function that carries it out.
 * `standard()` first fills the slots with a refusal and then overwrites them. Functions that take
 * the shared session or the application handle themselves are assigned directly, while those
 * written against a plain session are wrapped by `framed`, which enters the command frame for
 * them. The participants file's bytes are taken in here, since that command receives the request's
 * body rather than parsed arguments.
 */
#include "app/dispatcher/operations.hpp"

#include <algorithm>

#include "app/bridge/commands.hpp"
#include "app/bridge/documents.hpp"
#include "app/bridge/exchange_files.hpp"
#include "app/bridge/participants.hpp"
#include "app/bridge/players.hpp"
#include "app/bridge/reports.hpp"
#include "app/bridge/rounds.hpp"
#include "app/bridge/settings.hpp"
#include "app/bridge/standings.hpp"
#include "app/bridge/user_files.hpp"
#include "app/dispatcher/command_table.hpp"

namespace quorvane_app::dispatcher::operations {

namespace {

using command_table::Command;

/// Fills an operation with NotAvailable, adapted to the operation's reply type.
template <class T, class... Arguments>
void not_available(std::function<Result<T, BridgeError>(Arguments...)>& operation, Command command) {
    // `command` is captured by value because the stored function outlives this call. The arguments
    // are accepted only to match the slot's signature, and are ignored.
    operation = [command](Arguments...) -> Result<T, BridgeError> {
        return quorvane_core::fail(bridge::error::not_available(command_table::name(command)));
    };
}

/// The command of a session operation: the operation run in the command frame with the
/// command's arguments.
template <auto Operation>
auto framed() {
    // `Operation` is a template argument, so the outer lambda holds no state. Its parameter types
    // come from the slot it is assigned to: for `games`, one `std::uint32_t`. The inner lambda
    // refers to the arguments by reference, so it must not be kept after the frame returns.
    return [](SharedSession& shared, auto... arguments) {
        return shared.frame([&](bridge::session::Session& session) { return Operation(session, arguments...); });
    };
}

}  // namespace

Result<views::ParticipantsFileKept, BridgeError> load_participants_file(SharedSession& shared, request::Body& body) {
    if (!body.is_bytes()) return quorvane_core::fail(bridge::error::failure("The participants file was not sent as bytes."));
    // This empties the request's body, so nothing may read the bytes from it afterwards.
    std::vector<std::uint8_t> bytes = std::move(body.raw());
    // A body of 20 MiB (20,971,520 bytes) is cut to 16,777,217, while one of exactly 16 MiB
    // (16,777,216) stays whole; the extra byte tells the two apart.
    if (bytes.size() > kParticipantsFileBytes) bytes.resize(kParticipantsFileBytes);
    return shared.frame_unresolved(
        [&](bridge::session::Session& session) -> Result<views::ParticipantsFileKept, BridgeError> {
            // Read before the vector is moved away on the next line. It counts the bytes after the
            // cut, not those sent.
            const std::uint64_t size = bytes.size();
            return views::ParticipantsFileKept{size, bridge::participants::keep_participants_file(session, std::move(bytes))};
        });
}

Operations Operations::standard() {
    Operations o;
    // Must come before the assignments, which it would otherwise overwrite. A slot left unassigned
    // then answers with an error; an empty `std::function` would throw when called.
    o.visit([](Command command, auto& operation) { not_available(operation, command); });
    o.restored_notices = bridge::commands::restored_notices;
    o.tournament = bridge::commands::tournament;
    o.load_participants_file = operations::load_participants_file;
    // The documents.
    o.save_document = bridge::documents::save_document_command;
    o.save_document_as = bridge::documents::save_document_as_command;
    o.open_document = bridge::documents::open_document_command;
    o.open_recent_document = bridge::documents::open_recent_document_command;
    // The per-user files.
    o.recent_documents = bridge::user_files::recent_documents;
    // The interface settings and the menu labels are called with the application handle alone, so
    // they have no access to the session.
    o.interface_settings = bridge::settings::interface_settings;
    o.set_interface_settings = bridge::settings::set_interface_settings;
    o.set_menu_labels = bridge::menu::set_menu_labels;
    // The exchange files.
    o.import_trf = bridge::exchange_files::import_trf_command;
    o.export_trf = bridge::exchange_files::export_trf_command;
    o.export_page_file = bridge::exchange_files::export_page_file_command;
    o.export_rating_report = bridge::exchange_files::export_rating_report_command;
    // The participants file.
    o.choose_participants_file = bridge::participants::choose_command;
    // Unlike choosing the file, these three get no application handle, only the shared session.
    o.preview_participants_file = bridge::participants::preview_command;
    o.add_participants_from_file = bridge::participants::add_command;
    o.discard_participants_file = bridge::participants::discard_command;
    namespace players = bridge::players;
    // Within this function `players` now means the bridge's functions, hiding the header's alias
    // for the argument types; `rounds` below does the same.
    o.create_tournament = framed<&players::create_tournament>();
    o.add_player = framed<&players::add_player>();
    o.add_late_entry = framed<&players::add_late_entry>();
    o.withdraw_player = framed<&players::withdraw_player>();
    o.set_player_details = framed<&players::set_player_details>();
    o.set_tournament_info = framed<&players::set_tournament_info>();
    o.starting_order = framed<&players::starting_order>();
    o.set_order_specification = framed<&players::set_order_specification>();
    o.number_players = framed<&players::number_players>();
    o.move_changes = framed<&players::move_changes>();
    o.move_player = framed<&players::move_player>();
    o.announce_absence = framed<&players::announce_absence>();
    o.request_bye = framed<&players::request_bye>();
    o.cancel_announcement = framed<&players::cancel_announcement>();
    namespace rounds = bridge::rounds;
    o.generate_next_round = framed<&rounds::generate_next_round>();
    o.accept_round = framed<&rounds::accept_round>();
    o.explain_round = framed<&rounds::explain_round>();
    o.games = framed<&rounds::games>();
    o.record_result = framed<&rounds::record_result>();
    // Has the same signature as `record_result`, so the compiler would not notice the two being
    // exchanged. The same holds for `draw_lots` and `record_drawing_of_lots`.
    o.correct_result = framed<&rounds::correct_result>();
    o.validate_manual_pairing = framed<&rounds::validate_manual_pairing>();
    o.record_manual_pairing = framed<&rounds::record_manual_pairing>();
    o.round_history = framed<&rounds::round_history>();
    o.round_statuses = framed<&rounds::round_statuses>();
    namespace standings = bridge::standings;
    o.rank_order = framed<&standings::rank_order>();
    // On the right, `standings` is the local namespace alias, which hides the member of that name;
    // on the left, `o.` still selects the member.
    o.standings = framed<&standings::standings>();
    o.set_sequence = framed<&standings::set_sequence>();
    o.clear_sequence = framed<&standings::clear_sequence>();
    o.set_remaining_ties = framed<&standings::set_remaining_ties>();
    o.set_unrated_rating = framed<&standings::set_unrated_rating>();
    o.correct_sequence = framed<&standings::correct_sequence>();
    o.draw_lots = framed<&standings::draw_lots>();
    o.record_drawing_of_lots = framed<&standings::record_drawing_of_lots>();
    namespace reports = bridge::reports;
    o.report_inputs = framed<&reports::report_inputs>();
    o.set_round_date = framed<&reports::set_round_date>();
    o.set_time_control_code = framed<&reports::set_time_control_code>();
    o.set_rating_list = framed<&reports::set_rating_list>();
    o.rating_report = framed<&reports::rating_report>();
    o.publication = framed<&reports::publication>();
    o.publication_settings = framed<&reports::publication_settings>();
    o.set_publication_settings = framed<&reports::set_publication_settings>();
    // Each call builds a separate set, so replacing an operation in one leaves the others as they
    // were.
    return o;
}

}  // namespace quorvane_app::dispatcher::operations
