#include "app/bridge/exchange_files.hpp"

#include "app/bridge/outcomes.hpp"
#include "app/bridge/user_files.hpp"
#include "app/files/atomic_write.hpp"
#include "app/files/display.hpp"
#include "app/files/read.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/exporting.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_app::bridge::exchange_files {

namespace {

using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
using platform::dialogs::SaveDialog;

SaveDialog save_dialog(const DialogText& dialog, std::string_view extension) {
    return {FileFilter{dialog.filter, {std::string(extension)}}, dialog.file_stem + "." + std::string(extension)};
}

/// Writes the text whole or not at all.
Result<void, BridgeError> write(const std::filesystem::path& path, std::string_view text) {
    auto written = files::atomic_write::write_file(path, text);
    if (!written.ok()) return quorvane_core::fail(user_files::file_error(written.error()));
    return {};
}

}  // namespace

Result<views::DocumentOutcome, BridgeError> import_trf(Session& session, AppHandle& app, const DialogText& dialog) {
    const std::optional<std::filesystem::path> chosen = app.dialogs().open(OpenDialog{{FileFilter{dialog.filter, {"trf"}}}});
    if (!chosen) return outcomes::cancelled_outcome(session);
    auto text = files::read::text_file(*chosen, files::read::kDocumentLimit);
    if (!text.ok()) return quorvane_core::fail(user_files::file_error(text.error()));
    auto file = quorvane_trf::parse::parse(text.value());
    if (!file.ok()) return quorvane_core::fail(BridgeError::of_refusal(file.error()));
    auto imported = quorvane_trf::map::import_tournament(file.value(), quorvane_trf::map::ImportContext::for_ruleset(1),
                                                         quorvane_application::tournament::default_decision_policy());
    if (!imported.ok()) return quorvane_core::fail(BridgeError::of_refusal(imported.error()));
    session.install(std::move(imported).value());
    session.document_path.reset();
    session.unsaved = true;
    return outcomes::completed(session, *chosen);
}

Result<views::DocumentOutcome, BridgeError> export_trf(Session& session, AppHandle& app, const DialogText& dialog) {
    const auto* tournament = TRY(session.open_tournament());
    const std::optional<std::filesystem::path> chosen = app.dialogs().save(save_dialog(dialog, "trf"));
    if (!chosen) return outcomes::cancelled_outcome(session);
    auto exported = quorvane_trf::map::exporting::export_tournament(*tournament);
    if (!exported.ok()) return quorvane_core::fail(BridgeError::of_refusal(exported.error()));
    auto text = quorvane_trf::write::write(exported.value().file);
    if (!text.ok()) return quorvane_core::fail(BridgeError::of_refusal(text.error()));
    TRY(write(*chosen, text.value()));
    std::vector<error::NoticeView> notices;
    for (const auto& notice : exported.value().notices)
        notices.push_back(error::NoticeView::of(notice, std::nullopt, *tournament));
    return outcomes::completed(session, *chosen, std::move(notices));
}

Result<views::PageFileOutcome, BridgeError> write_page_file(const std::filesystem::path& path,
                                                            const std::string& contents) {
    TRY(write(path, contents));
    return views::PageFileOutcome{files::display::path_text(path), true};
}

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
