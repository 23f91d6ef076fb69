/*
 * Reads the open tournament's view and takes the launch notices, each inside a frame that holds
 * the session while its lambda runs.
 */
#include "app/bridge/commands.hpp"

#include "app/bridge/tournament_view.hpp"

namespace quorvane_app::bridge::commands {

Result<std::optional<views::TournamentView>, BridgeError> tournament(SharedSession& shared) {
    return shared.frame([](session::Session& session) -> Result<std::optional<views::TournamentView>, BridgeError> {
        return tournament_view::tournament_view(session);
    });
}

Result<std::vector<error::NoticeView>, BridgeError> restored_notices(SharedSession& shared) {
    return shared.frame_unresolved([](session::Session& session) -> Result<std::vector<error::NoticeView>, BridgeError> {
        // Reading and emptying the list happen in one frame, so no notice is handed out twice.
        return std::exchange(session.launch_notices, {});
    });
}

}  // namespace quorvane_app::bridge::commands
