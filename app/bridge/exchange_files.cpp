/*
 * Imports a TRF file into the session and writes TRF, rating-report and page files out. Each
 * operation is a chain of steps that returns at the first failure, with the session change or the
 * file write placed after the steps that can refuse the data. The functions ending in _command
 * only run these operations inside SharedSession::frame. The exports share save_dialog and write,
 * and rating_report_file makes its texts without any dialog, so that export_rating_report can
 * finish every check before it asks for a path.
 */
#include "app/bridge/exchange_files.hpp"

#include "app/bridge/outcomes.hpp"
#include "app/bridge/user_files.hpp"
#include "app/files/atomic_write.hpp"
#include "app/files/display.hpp"
#include "app/files/read.hpp"
#include "app/wire/writer.hpp"
#include "quorvane_application/rating_report/writing.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_json/exchange/rating_report.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/exporting.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/report.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_app::bridge::exchange_files {

namespace {

using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
using platform::dialogs::SaveDialog;

// The extension is passed without its dot: "trf" with the stem "open" gives the filter "trf" and
// the suggested name "open.trf".
SaveDialog save_dialog(const DialogText& dialog, std::string_view extension) {
    return {FileFilter{dialog.filter, {std::string(extension)}}, dialog.file_stem + "." + std::string(extension)};
}

/// Writes the text whole or not at all.
Result<void, BridgeError> write(const std::filesystem::path& path, std::string_view text) {
    // The writer's own error type is turned into a BridgeError here, so callers can hand a failure
    // on with TRY.
    auto written = files::atomic_write::write_file(path, text);
    if (!written.ok()) return quorvane_core::fail(user_files::file_error(written.error()));
    return {};
}

}  // namespace

Result<views::DocumentOutcome, BridgeError> import_trf(Session& session, AppHandle& app, const DialogText& dialog) {
    const std::optional<std::filesystem::path> chosen = app.dialogs().open(OpenDialog{{FileFilter{dialog.filter, {"trf"}}}});
    // A cancelled dialog still replies with a view of the open tournament, so this is an error
    // when none is open, even though the import itself needs none.
    if (!chosen) return outcomes::cancelled_outcome(session);
    auto text = files::read::text_file(*chosen, files::read::kDocumentLimit);
    if (!text.ok()) return quorvane_core::fail(user_files::file_error(text.error()));
    auto file = quorvane_trf::parse::parse(text.value());
    if (!file.ok()) return quorvane_core::fail(BridgeError::of_refusal(file.error()));
    // Builds a tournament apart from the session, so a refusal here leaves the open one in place.
    auto imported = quorvane_trf::map::import_tournament(file.value(), quorvane_trf::map::ImportContext::for_ruleset(1),
                                                         quorvane_application::tournament::default_decision_policy());
    if (!imported.ok()) return quorvane_core::fail(BridgeError::of_refusal(imported.error()));
    auto [tournament, read] = std::move(imported).value();
    // What the file gave that the tournament does not keep, and how it was read, named against
    // the tournament it made.
    std::vector<error::NoticeView> notices;
    notices.reserve(read.size());
    for (const auto& notice : read) notices.push_back(error::NoticeView::of(notice, std::nullopt, tournament));
    // The notices have to be made before this line: they resolve their players against
    // `tournament`, which is moved from here. The reply has to come after it, because
    // outcomes::completed shows the tournament the session holds.
    session.install(std::move(tournament));
    // Drops the path of the document that was open before, which belongs to another tournament.
    // The reply still names the chosen TRF file, but a later cancelled dialog reports an empty
    // path until a document path is set.
    session.document_path.reset();
    // The tournament came from a file, yet no tournament document holds it, so it counts as
    // unsaved.
    session.unsaved = true;
    return outcomes::completed(session, *chosen, std::move(notices));
}

Result<views::DocumentOutcome, BridgeError> export_trf(Session& session, AppHandle& app, const DialogText& dialog) {
    // The pointer refers to the session's own tournament and is used again after the dialog, which
    // is why the session has to stay held while the dialog is open.
    const auto* tournament = TRY(session.open_tournament());
    const std::optional<std::filesystem::path> chosen = app.dialogs().save(save_dialog(dialog, "trf"));
    if (!chosen) return outcomes::cancelled_outcome(session);
    // The export runs only after a path is chosen, so a tournament that cannot be exported is
    // reported after the dialog, unlike in export_rating_report. Nothing has been written at that
    // point.
    auto exported = quorvane_trf::map::exporting::export_tournament(*tournament);
    if (!exported.ok()) return quorvane_core::fail(BridgeError::of_refusal(exported.error()));
    auto text = quorvane_trf::write::write(exported.value().file);
    if (!text.ok()) return quorvane_core::fail(BridgeError::of_refusal(text.error()));
    TRY(write(*chosen, text.value()));
    std::vector<error::NoticeView> notices;
    for (const auto& notice : exported.value().notices)
        notices.push_back(error::NoticeView::of(notice, std::nullopt, *tournament));
    // The session's document path and unsaved mark are left alone: a TRF export does not count as
    // saving the document.
    return outcomes::completed(session, *chosen, std::move(notices));
}

// Both halves of the pair are plain strings, so the compiler would not notice a swap: the record's
// JSON comes first, the file's TRF text second.
Result<std::pair<std::string, std::string>, BridgeError> rating_report_file(Session& session,
                                                                           const arguments::files::ReportFileRequest& request) {
    namespace exchange = quorvane_json::exchange::rating_report;
    const auto* tournament = TRY(session.open_tournament());
    // The request is written as the exchange record and read back by its reader, which checks
    // the whole of it at once.
    wire::writer::JsonWriter w;
    w.begin_object();
    w.key("schema_version");
    w.number(std::uint64_t{1});
    w.key("program");
    w.string(kProgram);
    w.key("edition");
    w.string(request.edition);
    w.key("acknowledged");
    w.begin_array();
    for (const auto& acknowledgement : request.acknowledged) {
        w.begin_object();
        w.key("code");
        w.string(acknowledgement.code);
        // Without a participant the key is left out, not written as null. A finding "X" for
        // participant 3 gives {"code":"X","participant":3}, and one without a participant gives
        // {"code":"X"}.
        if (acknowledgement.participant) {
            w.key("participant");
            w.number(*acknowledgement.participant);
        }
        w.end_object();
    }
    w.end_array();
    w.end_object();
    auto read = exchange::report_request_from_json(w.text());
    if (!read.ok()) return quorvane_core::fail(BridgeError::of(read.error()));
    // A second step after reading: the record's acknowledgements become the values the service
    // takes, and this can fail by itself.
    auto acknowledged = exchange::acknowledgements_of(read.value());
    if (!acknowledged.ok()) return quorvane_core::fail(BridgeError::of(acknowledged.error()));
    const std::optional<quorvane_trf::report::ReportEdition> edition = quorvane_trf::report::edition_of(request.edition);
    // An edition the reader does not know has already been refused above, so an empty value here
    // means that the reader and edition_of disagree. Support for a new edition has to be added to
    // both.
    if (!edition) quorvane_core::unreachable("the request's reader accepts only the two editions");
    auto cleared = quorvane_application::rating_report::writing::rating_report_for_file(*tournament, kProgram,
                                                                                       acknowledged.value());
    // The service's error goes through `of`, not of_refusal, so that the findings and
    // acknowledgements behind a refusal reach the page as violations.
    if (!cleared.ok()) return quorvane_core::fail(BridgeError::of(cleared.error()));
    auto file = quorvane_trf::report::write_report(cleared.value().content, *edition);
    if (!file.ok()) return quorvane_core::fail(BridgeError::of_refusal(file.error()));
    // The record includes the file's text, so it can be made only after write_report has
    // succeeded.
    auto record = exchange::report_file_to_json(cleared.value(), request.edition, file.value());
    if (!record.ok()) return quorvane_core::fail(BridgeError::of(record.error()));
    return std::pair{std::move(record).value(), std::move(file).value()};
}

Result<views::ReportFileOutcome, BridgeError> export_rating_report(Session& session, AppHandle& app,
                                                                   const arguments::files::ReportFileRequest& request,
                                                                   const DialogText& dialog) {
    // Runs before the dialog, so the user is not asked for a place for a file that would be
    // refused.
    auto [document, file] = TRY(rating_report_file(session, request));
    const std::optional<std::filesystem::path> chosen = app.dialogs().save(save_dialog(dialog, "trf"));
    // The record is returned on cancel too; only the flag and the empty path tell that no file was
    // written.
    if (!chosen) return views::ReportFileOutcome{false, "", std::move(document)};
    TRY(write(*chosen, file));
    return views::ReportFileOutcome{true, files::display::path_text(*chosen), std::move(document)};
}

Result<views::ReportFileOutcome, BridgeError> export_rating_report_command(AppHandle& app, SharedSession& shared,
                                                                           arguments::files::ReportFileRequest request,
                                                                           DialogText dialog) {
    // The lambda refers to the command's own by-value parameters, which live until the frame has
    // returned its result.
    return shared.frame([&](Session& session) { return export_rating_report(session, app, request, dialog); });
}

Result<views::PageFileOutcome, BridgeError> write_page_file(const std::filesystem::path& path,
                                                            const std::string& contents) {
    TRY(write(path, contents));
    return views::PageFileOutcome{files::display::path_text(path), true};
}

// Takes no session, so cancelling gives an empty path and false instead of the open tournament's
// view.
Result<views::PageFileOutcome, BridgeError> export_page_file(AppHandle& app, const std::string& contents,
                                                             const DialogText& dialog) {
    const std::optional<std::filesystem::path> chosen = app.dialogs().save(save_dialog(dialog, "html"));
    if (!chosen) return views::PageFileOutcome{"", false};
    return write_page_file(*chosen, contents);
}

Result<views::DocumentOutcome, BridgeError> import_trf_command(AppHandle& app, SharedSession& shared,
                                                               DialogText dialog) {
    return shared.frame([&](Session& session) { return import_trf(session, app, dialog); });
}

Result<views::DocumentOutcome, BridgeError> export_trf_command(AppHandle& app, SharedSession& shared,
                                                               DialogText dialog) {
    return shared.frame([&](Session& session) { return export_trf(session, app, dialog); });
}

Result<views::PageFileOutcome, BridgeError> export_page_file_command(AppHandle& app, SharedSession& shared,
                                                                     std::string contents, DialogText dialog) {
    // The session is not consulted, but the command holds it like every file command, so that a
    // lost session answers as it does everywhere and two dialogs never stand open at once.
    return shared.frame([&](Session&) { return export_page_file(app, contents, dialog); });
}

}  // namespace quorvane_app::bridge::exchange_files
