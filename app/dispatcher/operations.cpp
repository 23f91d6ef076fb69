#include "app/dispatcher/operations.hpp"

#include <algorithm>

#include "app/bridge/commands.hpp"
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
    return o;
}

}  // namespace quorvane_app::dispatcher::operations
