/*
 * Moves tournaments between the session and document files. The command functions run their work,
 * dialogs included, inside the session frame and end in open_path or save_to, which do the reading
 * and writing. Both leave the session's tournament, path and unsaved flag alone until nothing can
 * fail any more. When the frame has returned, a successful outcome goes on to the recent-documents
 * update, while an error is returned at once. Opening at launch uses open_path too, but stores its
 * notices in the session for the page to fetch later.
 */
#include "app/bridge/documents.hpp"

#include "app/bridge/outcomes.hpp"
#include "app/bridge/user_files.hpp"
#include "app/files/atomic_write.hpp"
#include "app/files/display.hpp"
#include "app/files/read.hpp"
#include "quorvane_application/document.hpp"
#include "quorvane_json/document.hpp"

namespace quorvane_app::bridge::documents {

namespace {

using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
using platform::dialogs::SaveDialog;

}  // namespace

// Reading and parsing work on local values, and both can return early; the session is touched from
// the install onwards.
Result<DocumentOutcome, BridgeError> open_path(Session& session, const std::filesystem::path& path) {
    auto text = files::read::text_file(path, files::read::kDocumentLimit);
    if (!text.ok()) return quorvane_core::fail(user_files::file_error(text.error()));
    auto read = quorvane_json::document::tournament_from_json_with_notices(text.value());
    if (!read.ok()) return quorvane_core::fail(BridgeError::of(read.error()));
    auto reopened = std::move(read).value();
    // The views must be built before the install, because they are made with the reopened
    // tournament and the install moves it away.
    std::vector<error::NoticeView> views;
    for (const auto& notice : reopened.notices)
        views.push_back(error::NoticeView::of(notice, notice.path(), reopened.tournament));
    session.install(std::move(reopened.tournament));
    session.document_path = path;
    session.unsaved = false;
    return outcomes::completed(session, path, std::move(views));
}

Result<void, BridgeError> open_at_launch(Session& session, const std::filesystem::path& path) {
    auto opened = open_path(session, path);
    if (!opened.ok()) {
        const BridgeError& error = opened.error();
        // The page shows it before any command, so nothing else tells the arbiter which file it is.
        auto arguments = error.arguments();
        // Works on a copy of the arguments, so the error returned below stays as open_path made it
        // and the file's path is added to the notice alone.
        arguments.push_back(error::Argument::path(kLaunchDocumentArgument, files::display::path_text(path)));
        // The assignment replaces the whole list. It must come before the return, which moves out
        // of the result that the error reference points into.
        session.launch_notices = {error::NoticeView{std::nullopt, error.code(), error.message(), std::move(arguments)}};
        return quorvane_core::fail(std::move(opened).error());
    }
    // The notices are the one part of the outcome kept; the session already holds the tournament
    // and its path.
    session.launch_notices = std::move(opened).value().notices;
    return {};
}

// The document is built in memory and its size checked before the disk is written, so a refusal at
// either step leaves an existing file untouched.
Result<DocumentOutcome, BridgeError> save_to(Session& session, const std::filesystem::path& path) {
    const auto* tournament = TRY(session.open_tournament());
    const auto device = quorvane_application::document::DeviceIdentity::draw_system(std::string(kDeviceLabel));
    auto text = quorvane_json::document::tournament_to_json(*tournament, device);
    if (!text.ok()) return quorvane_core::fail(BridgeError::of(text.error()));
    // Opening refuses a document larger than this; writing one would replace a file that opens
    // by one that does not. The refusal says whether a file at the path keeps what it held.
    if (text.value().size() > files::read::kDocumentLimit) {
        // With an error code the file check does not throw; if it fails, kept is false. A text of
        // exactly the limit does not come here and is written.
        std::error_code unknown;
        const bool kept = std::filesystem::is_regular_file(path, unknown);
        return quorvane_core::fail(error::document_too_large(files::display::path_text(path), text.value().size(),
                                                             files::read::kDocumentLimit, kept));
    }
    auto written = files::atomic_write::write_file(path, text.value());
    if (!written.ok()) return quorvane_core::fail(user_files::file_error(written.error()));
    // Set after the write has succeeded, so a failed save under a new name keeps the old path and
    // the changes still count as unsaved.
    session.document_path = path;
    session.unsaved = false;
    return outcomes::completed(session, path);
}

Result<DocumentOutcome, BridgeError> save_document_as(Session& session, AppHandle& app, const DialogText& dialog) {
    // The tournament itself is not used here, as save_to fetches it again; this call just stops
    // the command before a dialog opens for nothing.
    TRY(session.open_tournament());
    const std::optional<std::filesystem::path> chosen =
        app.dialogs().save(SaveDialog{FileFilter{dialog.filter, {"brenmoor"}}, dialog.file_stem + ".brenmoor"});
    if (!chosen) return outcomes::cancelled_outcome(session);
    return save_to(session, *chosen);
}

Result<DocumentOutcome, BridgeError> save_document_command(AppHandle& app, SharedSession& shared, DialogText dialog,
                                                           SaveOrder order) {
    auto outcome = shared.frame([&](Session& session) -> Result<DocumentOutcome, BridgeError> {
        // Checked before the path is used, since a late save could otherwise write a different
        // tournament over the open document.
        TRY(session.sent_for(order.serial));
        if (session.document_path) return save_to(session, *session.document_path);
        // Comes after the path check, so an automatic save still writes a document that has a
        // path; it gives up just where a dialog would be needed.
        if (order.automatic) return outcomes::cancelled_outcome(session);
        return save_document_as(session, app, dialog);
    });
    if (!outcome.ok()) return outcome;
    // Runs after the frame has returned and so without the session lock. A cancelled outcome is
    // not an error and passes through here as well.
    return user_files::record_outcome_path(app, std::move(outcome).value());
}

Result<DocumentOutcome, BridgeError> save_document_as_command(AppHandle& app, SharedSession& shared,
                                                              DialogText dialog) {
    auto outcome = shared.frame([&](Session& session) { return save_document_as(session, app, dialog); });
    if (!outcome.ok()) return outcome;
    return user_files::record_outcome_path(app, std::move(outcome).value());
}

Result<DocumentOutcome, BridgeError> open_document_command(AppHandle& app, SharedSession& shared, DialogText dialog) {
    auto outcome = shared.frame([&](Session& session) -> Result<DocumentOutcome, BridgeError> {
        // The open dialog offers two extensions, while the save dialog offers "brenmoor" alone.
        const std::optional<std::filesystem::path> chosen =
            app.dialogs().open(OpenDialog{{FileFilter{dialog.filter, {"brenmoor", "quorvane"}}}});
        if (!chosen) return outcomes::cancelled_outcome(session);
        return open_path(session, *chosen);
    });
    if (!outcome.ok()) return outcome;
    return user_files::record_outcome_path(app, std::move(outcome).value());
}

Result<DocumentOutcome, BridgeError> open_recent_document_command(AppHandle& app, SharedSession& shared,
                                                                  std::string path) {
    // The path is used as the page sent it. If the file can no longer be read, open_path fails and
    // the command returns before the recent-documents update.
    auto outcome = shared.frame([&](Session& session) { return open_path(session, std::filesystem::path(path)); });
    if (!outcome.ok()) return outcome;
    return user_files::record_outcome_path(app, std::move(outcome).value());
}

}  // namespace quorvane_app::bridge::documents
