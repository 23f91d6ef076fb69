/*
 * Turns the JSON arguments of the file commands and the menu into typed records. Each reader hands
 * `record` a table that pairs a JSON key with a member and a value reader, and gets back the
 * filled struct or a complaint. Nested values pass through smaller readers: adding from a file
 * calls read_options, which calls read_mapping for its list. The tables are const statics built on
 * the first call, so no request leaves anything behind for the next.
 */
#include "app/arguments/files.hpp"

namespace quorvane_app::arguments::files {

using namespace wire::read;

namespace {

/// An enumeration whose value is its own keyword.
auto words(std::vector<std::string_view> all) {
    std::vector<Keyword<std::string_view>> table;
    // The word is both the name to match and the value to keep, so the stored view points into the
    // caller's word and not into the JSON. Pass string literals, or other text that outlives the
    // records read.
    for (const std::string_view word : all) table.push_back({word, word});
    return keywords<std::string_view>(std::move(table));
}

// Sees one entry at a time, so two entries naming the same column both pass here. {"column": 2,
// "field": "surname"} gives column 2 read as "surname"; {"column": 3} leaves `field` unset.
Read<ColumnMappingDto> read_mapping(const Json& value) {
    static const std::vector<Field<ColumnMappingDto>> fields = {
        required("column", &ColumnMappingDto::column, usize),
        optional("field", &ColumnMappingDto::field,
                 words({"surname", "given_name", "name", "title", "women_title", "international_rating",
                        "national_rating", "federation", "fide_id", "birth_date", "sex", "tpn"})),
    };
    return record(value, {"ColumnMappingDto"}, fields);
}

// The code is taken as plain text with no list of known codes; `participant` stays unset when the
// finding concerns nobody in particular.
Read<ReportAcknowledgement> read_report_acknowledgement(const Json& value) {
    static const std::vector<Field<ReportAcknowledgement>> fields = {
        required("code", &ReportAcknowledgement::code, text),
        optional("participant", &ReportAcknowledgement::participant, u64),
    };
    return record(value, {"ReportAcknowledgement"}, fields);
}

}  // namespace

Read<DialogText> read_dialog(const Json& value) {
    static const std::vector<Field<DialogText>> fields = {
        required("filter", &DialogText::filter, text),
        required("fileStem", &DialogText::file_stem, text),
    };
    return record(value, {"DialogText"}, fields);
}

Read<ParticipantsDialogText> read_participants_dialog(const Json& value) {
    static const std::vector<Field<ParticipantsDialogText>> fields = {
        required("filter", &ParticipantsDialogText::filter, text),
        required("allFiles", &ParticipantsDialogText::all_files, text),
    };
    return record(value, {"ParticipantsDialogText"}, fields);
}

// No option is required, so `{}` is a valid value: encoding, separator and bounds stay unset and
// the mapping is empty. The keys of the bounds are in snake case, unlike the camel-case keys of
// the dialogs.
Read<ReadOptionsDto> read_options(const Json& value) {
    using O = ReadOptionsDto;
    using B = BoundsDto;
    // The bounds are read here, with the rest of the options, so that a command with bounds of
    // the wrong form is refused before its operation looks at the session.
    static const std::vector<Field<B>> bounds_fields = {
        optional("file_size", &B::file_size, u64),
        optional("rows", &B::rows, u64),
        optional("columns", &B::columns, u64),
        optional("cell_length", &B::cell_length, u64),
    };
    // The lambda for "bounds" can use `bounds_fields` without a capture because that table is
    // static; it must stay static and be declared before this one.
    static const std::vector<Field<O>> fields = {
        optional("encoding", &O::encoding,
                 words({"utf-8", "utf-16le", "utf-16be", "windows-1250", "windows-1252", "iso-8859-1", "iso-8859-2"})),
        optional("separator", &O::separator, words({"semicolon", "comma", "tab"})),
        // A mapping left out is empty; null is no list.
        defaulted("mapping", &O::mapping, list_of(read_mapping)),
        optional("bounds", &O::bounds, [](const Json& bounds) { return record(bounds, {"BoundsDto"}, bounds_fields); }),
    };
    return record(value, {"ReadOptionsDto"}, fields);
}

// Checks the form of each key by itself, not how they fit together: an "order" sent along with the
// numbering "from_file" is still read and handed on.
Read<AddFromFileRequest> read_add_from_file(const Json& value) {
    using A = AddFromFileRequest;
    // "options" may be left out and then equals default options, while "lines" and "numbering"
    // must be sent. The order and reason go through the players' readers, so their wire form stays
    // the same as in a numbering request.
    static const std::vector<Field<A>> fields = {
        defaulted("options", &A::options, read_options),
        required("lines", &A::lines, list_of(usize)),
        required("numbering", &A::numbering,
                 keywords<FileNumberingChoice>({{"after_existing", FileNumberingChoice::AfterExisting},
                                                {"by_order", FileNumberingChoice::ByOrder},
                                                {"from_file", FileNumberingChoice::FromFile}})),
        optional("order", &A::order, players::read_order),
        optional("reason", &A::reason, players::read_reason),
        optional("acknowledged", &A::acknowledged, boolean),
    };
    return record(value, {"AddFromFileRequest"}, fields);
}

Read<ReportFileRequest> read_report_file_request(const Json& value) {
    // "acknowledged" is required, so the key has to be sent even when there is no finding to
    // acknowledge.
    static const std::vector<Field<ReportFileRequest>> fields = {
        required("edition", &ReportFileRequest::edition, text),
        required("acknowledged", &ReportFileRequest::acknowledged, list_of(read_report_acknowledgement)),
    };
    return record(value, {"ReportFileRequest"}, fields);
}

Read<MenuLabels> read_menu_labels(const Json& value) {
    using M = MenuLabels;
    // Every label is required, so a label added here makes the whole menu fail to read until the
    // page sends it too. The members share one type, so a key paired with the wrong member still
    // compiles and shows up only as a wrong menu text.
    static const std::vector<Field<M>> fields = {
        required("about", &M::about, text),           required("services", &M::services, text),
        required("hide", &M::hide, text),             required("hideOthers", &M::hide_others, text),
        required("showAll", &M::show_all, text),      required("quit", &M::quit, text),
        required("file", &M::file, text),             required("closeWindow", &M::close_window, text),
        required("edit", &M::edit, text),             required("undo", &M::undo, text),
        required("redo", &M::redo, text),             required("cut", &M::cut, text),
        required("copy", &M::copy, text),             required("paste", &M::paste, text),
        required("selectAll", &M::select_all, text),  required("view", &M::view, text),
        required("fullScreen", &M::full_screen, text), required("window", &M::window, text),
        required("minimize", &M::minimize, text),     required("zoom", &M::zoom, text),
        required("help", &M::help, text),
    };
    return record(value, {"MenuLabels"}, fields);
}

}  // namespace quorvane_app::arguments::files
