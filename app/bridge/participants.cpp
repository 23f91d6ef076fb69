/*
 * Keeps the bytes of one chosen participants file in the session, and previews them or adds
 * participants from them on request. Choosing stores the bytes under a fresh number; preview and
 * add then work on those stored bytes and do not read the disk again, so both see the same content
 * even if the file changes meanwhile. Each of the two takes its own read options, which
 * read_options turns into the file reader's values. Discarding drops the bytes and can be limited
 * to one number.
 */
#include "app/bridge/participants.hpp"

#include "app/bridge/convert.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/bridge/user_files.hpp"
#include "app/files/display.hpp"
#include "app/files/read.hpp"
#include "app/wire/writer.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/participants_file.hpp"
#include "quorvane_json/participants_file/dto.hpp"

namespace quorvane_app::bridge::participants {

namespace {

using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
namespace pfl = quorvane_json::participants_file;
namespace commands = quorvane_application::commands::participants;

/// The final name of the path as text; "" when it has none.
std::string final_name(const std::filesystem::path& path) {
    return files::display::path_text(path.filename());
}

/// An error of the add: the service's refusal as the service's error, with its violations; any
/// other as it stands.
BridgeError add_error(const pfl::AddError& error) {
    // Only this alternative wraps a service error with violations of its own; of_refusal would
    // return it with an empty list.
    if (const auto* application = std::get_if<pfl::error::Application>(&error.which()))
        return BridgeError::of(application->error);
    return BridgeError::of_refusal(error);
}

}  // namespace

// Replaces any file kept before. The counter only goes up here and is not reset by a discard, so a
// number is not given out again: with 4 files kept so far, the next one gets 5.
std::uint64_t keep_participants_file(Session& session, std::vector<std::uint8_t> bytes) {
    session.participants_files_kept += 1;
    session.participants_file = session::ParticipantsFile{session.participants_files_kept, std::move(bytes)};
    return session.participants_files_kept;
}

void discard_participants_file(Session& session, std::optional<std::uint64_t> file) {
    if (!session.participants_file) return;
    // A discard that arrives late must not drop a newer file: a request for file 4 does nothing
    // once file 5 is kept. Without a number, whatever is kept goes.
    if (file && *file != session.participants_file->number) return;
    session.participants_file.reset();
}

Result<views::ParticipantsFileChoice, BridgeError> load_participants_path(Session& session,
                                                                          const std::filesystem::path& path) {
    auto bytes = files::read::file_start(path, kMostKept);
    // Returns before anything is stored, so a file that cannot be read leaves the earlier one
    // kept.
    if (!bytes.ok()) return quorvane_core::fail(user_files::file_error(bytes.error()));
    const std::string& read = bytes.value();
    // The conversion to unsigned bytes keeps the bit pattern: the byte 0xC3, which is -61 as a
    // signed char, becomes 195.
    const std::uint64_t file = keep_participants_file(session, std::vector<std::uint8_t>(read.begin(), read.end()));
    // The size is that of the bytes read and kept under the kMostKept limit, not one asked of the
    // file system.
    return views::ParticipantsFileChoice{true, final_name(path), read.size(), file};
}

Result<views::ParticipantsFileChoice, BridgeError> choose_participants_file(
    Session& session, AppHandle& app, const arguments::files::ParticipantsDialogText& dialog) {
    const std::optional<std::filesystem::path> chosen = app.dialogs().open(OpenDialog{{
        FileFilter{dialog.filter, {"csv", "txt", "tsv", "tab"}},
        FileFilter{dialog.all_files, {"*"}},
    }});
    // Cancelling leaves a file kept earlier in place, and the reply carries no file number.
    if (!chosen) return views::ParticipantsFileChoice{false, "", 0, std::nullopt};
    return load_participants_path(session, *chosen);
}

Result<pfl::options::ReadOptions, BridgeError> read_options(const arguments::files::ReadOptionsDto& options) {
    // The page's options, checked in form by the argument reader, are written back as the
    // exchange record's text and read by its reader, the one place that turns the words into
    // the file reader's values.
    wire::writer::JsonWriter w;
    w.begin_object();
    // An option that is not set is left out of the record, so the record's reader sees it as
    // absent and not as an empty word.
    if (options.encoding) {
        w.key("encoding");
        w.string(*options.encoding);
    }
    if (options.separator) {
        w.key("separator");
        w.string(*options.separator);
    }
    // An empty mapping is left out as well, so it reads the same as no mapping at all.
    if (!options.mapping.empty()) {
        w.key("mapping");
        w.begin_array();
        for (const auto& column : options.mapping) {
            w.begin_object();
            w.key("column");
            w.number(std::uint64_t{column.column});
            w.key("field");
            // The field key is written even without a field: column 2 with none gives
            // {"column":2,"field":null}, which keeps the column in the mapping.
            if (column.field) {
                w.string(*column.field);
            } else {
                w.null();
            }
            w.end_object();
        }
        w.end_array();
    }
    w.end_object();
    auto dto = quorvane_json::codec::read_plain_document<pfl::dto::ReadOptionsDto>(w.text());
    if (!dto.ok()) return quorvane_core::fail(BridgeError::of(dto.error()));
    // The bounds are already the exchange record's own.
    dto.value().bounds = options.bounds;
    return pfl::dto::options_from_dto(dto.value());
}

// Checks the tournament first, then the kept file, then the options, so with several of them wrong
// the page gets the error of the earliest. The add checks in another order.
Result<views::JsonText, BridgeError> preview_participants_file(Session& session,
                                                               const arguments::files::ReadOptionsDto& options) {
    const auto* tournament = TRY(session.open_tournament());
    if (!session.participants_file) return quorvane_core::fail(error::no_participants_file());
    const pfl::options::ReadOptions read = TRY(read_options(options));
    auto preview = pfl::preview(session.participants_file->bytes, read, *tournament);
    if (!preview.ok()) return quorvane_core::fail(BridgeError::of_refusal(preview.error()));
    // The tournament is passed again for turning the preview into its record; nothing here marks
    // the session as changed.
    auto text = quorvane_json::codec::write_compact(pfl::dto::preview_to_dto(preview.value(), *tournament));
    if (!text.ok()) return quorvane_core::fail(BridgeError::of(text.error()));
    return views::JsonText{std::move(text).value()};
}

Result<views::AddedFromFile, BridgeError> add_participants_from_file(
    Session& session, const arguments::files::AddFromFileRequest& request) {
    using Choice = arguments::files::FileNumberingChoice;
    const pfl::options::ReadOptions read = TRY(read_options(request.options));
    // Starts as AfterExisting, so that case has nothing to set in the switch below.
    commands::AddedNumbering numbering{commands::AddedNumbering::AfterExisting{}};
    switch (request.numbering) {
        case Choice::AfterExisting: break;
        case Choice::ByOrder: {
            commands::AddedNumbering::ByOrder by_order;
            // Without an order in the request the specification keeps its default value. The
            // reason and its acknowledgement are used for this numbering only.
            if (request.order) by_order.specification = TRY(convert::order_specification(*request.order));
            by_order.reason = convert::effective_reason(request.reason, request.acknowledged);
            numbering.value = std::move(by_order);
            break;
        }
        case Choice::FromFile: numbering.value = commands::AddedNumbering::FromFile{}; break;
    }
    // The options and the numbering have been checked by now, so their errors come before a
    // missing file or tournament. Nothing has been changed yet.
    if (!session.participants_file) return quorvane_core::fail(error::no_participants_file());
    auto* tournament = TRY(session.open_tournament());
    auto added = pfl::add(*tournament, session.participants_file->bytes, read, request.lines, numbering);
    if (!added.ok()) return quorvane_core::fail(add_error(added.error()));
    const std::uint64_t count = added.value().size();
    // An add that succeeds with no participants leaves the tournament as it was, so the session is
    // not told of a change.
    if (count > 0) session.changed();
    // Dereferencing the view relies on open_tournament having succeeded above.
    return views::AddedFromFile{*tournament_view::tournament_view(session), count};
}

Result<views::ParticipantsFileChoice, BridgeError> choose_command(AppHandle& app, SharedSession& shared,
                                                                  arguments::files::ParticipantsDialogText dialog) {
    return shared.frame([&](Session& session) { return choose_participants_file(session, app, dialog); });
}

Result<views::JsonText, BridgeError> preview_command(SharedSession& shared, arguments::files::ReadOptionsDto options) {
    return shared.frame([&](Session& session) { return preview_participants_file(session, options); });
}

Result<views::AddedFromFile, BridgeError> add_command(SharedSession& shared, arguments::files::AddFromFileRequest request) {
    return shared.frame([&](Session& session) { return add_participants_from_file(session, request); });
}

Result<views::Nothing, BridgeError> discard_command(SharedSession& shared, std::optional<std::uint64_t> file) {
    // The return type is spelled out because the body returns a plain Nothing, which would
    // otherwise be deduced in place of the Result. Discarding succeeds even when no file is kept
    // or the number does not match.
    return shared.frame_unresolved([&](Session& session) -> Result<views::Nothing, BridgeError> {
        discard_participants_file(session, file);
        return views::Nothing{};
    });
}

}  // namespace quorvane_app::bridge::participants
