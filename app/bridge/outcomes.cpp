/*
 * Builds the reply to a file command, with the open tournament's view in it, for a finished
 * operation and for a cancelled dialog.
 */
#include "app/bridge/outcomes.hpp"

#include "app/bridge/tournament_view.hpp"
#include "app/files/display.hpp"

namespace quorvane_app::bridge::outcomes {

DocumentOutcome completed(const Session& session, const std::filesystem::path& path,
                          std::vector<error::NoticeView> notices) {
    // The view is dereferenced unchecked, so an import has to install its tournament before
    // calling this.
    return {*tournament_view::tournament_view(session), files::display::path_text(path), true, std::move(notices)};
}

Result<DocumentOutcome, BridgeError> cancelled_outcome(const Session& session) {
    std::optional<views::TournamentView> view = tournament_view::tournament_view(session);
    if (!view) return quorvane_core::fail(error::no_tournament());
    // This is the session's own document, since a cancelled dialog gave no path.
    const std::string path = session.document_path ? files::display::path_text(*session.document_path) : "";
    return DocumentOutcome{std::move(*view), path, false, {}};
}

}  // namespace quorvane_app::bridge::outcomes
