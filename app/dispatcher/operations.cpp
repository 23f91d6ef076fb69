#include "app/dispatcher/operations.hpp"

#include <algorithm>

#include "app/bridge/commands.hpp"
#include "app/bridge/documents.hpp"
#include "app/bridge/exchange_files.hpp"
#include "app/bridge/participants.hpp"
#include "app/bridge/settings.hpp"
#include "app/bridge/user_files.hpp"
#include "app/dispatcher/command_table.hpp"

namespace quorvane_app::dispatcher::operations {

namespace {

using command_table::Command;

/// Fills an operation with NotAvailable, adapted to the operation's reply type.
template <class T, class... Arguments>
void not_available(std::function<Result<T, BridgeError>(Arguments...)>& operation, Command command) {
    operation = [command](Arguments...) -> Result<T, BridgeError> {
        return quorvane_core::fail(bridge::error::not_available(command_table::name(command)));
    };
}

}  // namespace

Result<std::uint64_t, BridgeError> load_participants_file(SharedSession& shared, request::Body& body) {
    if (!body.is_bytes()) return quorvane_core::fail(bridge::error::failure("The participants file was not sent as bytes."));
    std::vector<std::uint8_t> bytes = std::move(body.raw());
    if (bytes.size() > kParticipantsFileBytes) bytes.resize(kParticipantsFileBytes);
    return shared.frame_unresolved([&](bridge::session::Session& session) -> Result<std::uint64_t, BridgeError> {
        const std::uint64_t kept = bytes.size();
        session.participants_file = std::move(bytes);
        return kept;
    });
}

Operations Operations::standard() {
    Operations o;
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
    o.preview_participants_file = bridge::participants::preview_command;
    o.add_participants_from_file = bridge::participants::add_command;
    o.discard_participants_file = bridge::participants::discard_command;
    return o;
}

}  // namespace quorvane_app::dispatcher::operations
