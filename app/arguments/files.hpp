#pragma once

// The argument records of the file commands and of the window: the labels of a native file
// dialog, the request that adds players from the kept participants file with the file's read
// options, the request that writes the rating-report file, and the menu labels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments/players.hpp"
#include "app/wire/read.hpp"
#include "quorvane_json/dto/participants_file.hpp"

namespace quorvane_app::arguments::files {

using wire::read::Read;
using wire::value::Json;

/// The labels of a file dialog: the name of its filter and the suggested file name without
/// extension.
struct DialogText {
    std::string filter;
    std::string file_stem;
    bool operator==(const DialogText&) const = default;
};

/// What "save_document" is told besides its dialog's labels, from two keys beside "dialog", both
/// optional: "automatic" (true when the page's autosave sends it) and "serial" (the tournament it
/// was sent for, app/bridge/session.hpp).
struct SaveOrder {
    bool automatic = false;
    std::optional<std::uint64_t> serial;
    bool operator==(const SaveOrder&) const = default;
};

/// The labels of the participants-file dialog: its filter and the filter of every file.
struct ParticipantsDialogText {
    std::string filter;
    std::string all_files;
    bool operator==(const ParticipantsDialogText&) const = default;
};

/// "after_existing", "by_order", "from_file".
enum class FileNumberingChoice : std::uint8_t { AfterExisting, ByOrder, FromFile };

/// One column of the participants file and the participant field it is read as (its keyword,
/// "surname" ... "tpn"); none: the column is not read.
struct ColumnMappingDto {
    std::uint64_t column = 0;
    std::optional<std::string_view> field;
    bool operator==(const ColumnMappingDto&) const = default;
};

/// The limits of reading the participants file, each none (the reader's maximum) or a value the
/// file reader lowers to its maximum: the file reader's own record, read here by the channel.
using quorvane_json::dto::participants_file::BoundsDto;

/// How the participants file is read; every option may be left out. The encoding and the
/// separator are their keywords; an empty mapping lets the header decide every column.
struct ReadOptionsDto {
    std::optional<std::string_view> encoding;
    std::optional<std::string_view> separator;
    std::vector<ColumnMappingDto> mapping;
    std::optional<BoundsDto> bounds;
    bool operator==(const ReadOptionsDto&) const = default;
};

struct AddFromFileRequest {
    ReadOptionsDto options;
    std::vector<std::uint64_t> lines;
    FileNumberingChoice numbering = FileNumberingChoice::AfterExisting;
    std::optional<std::vector<players::OrderKeyView>> order;
    std::optional<players::NumberingReasonChoice> reason;
    std::optional<bool> acknowledged;
    bool operator==(const AddFromFileRequest&) const = default;
};

/// A finding of the rating report the arbiter acknowledged, with its participant if any.
struct ReportAcknowledgement {
    std::string code;
    std::optional<std::uint64_t> participant;
    bool operator==(const ReportAcknowledgement&) const = default;
};

struct ReportFileRequest {
    std::string edition;  // any text here; the operation wants "trf26" or "trf16"
    std::vector<ReportAcknowledgement> acknowledged;
    bool operator==(const ReportFileRequest&) const = default;
};

/// The 21 labels of the application menu, in their declaration order.
struct MenuLabels {
    std::string about, services, hide, hide_others, show_all, quit, file, close_window, edit, undo, redo, cut, copy,
        paste, select_all, view, full_screen, window, minimize, zoom, help;
    bool operator==(const MenuLabels&) const = default;
};

Read<DialogText> read_dialog(const Json& value);
Read<ParticipantsDialogText> read_participants_dialog(const Json& value);
Read<ReadOptionsDto> read_options(const Json& value);
Read<AddFromFileRequest> read_add_from_file(const Json& value);
Read<ReportFileRequest> read_report_file_request(const Json& value);
Read<MenuLabels> read_menu_labels(const Json& value);

}  // namespace quorvane_app::arguments::files
