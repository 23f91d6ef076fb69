#include "quorvane_json/participants_file/reading.hpp"

#include <algorithm>
#include <set>
#include <string>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "quorvane_application/text.hpp"
#include "quorvane_json/participants_file/text.hpp"

namespace quorvane_json::participants_file::reading {

namespace {

using error::Bound;
using error::FieldRepeated;
using error::HeaderCarriageReturn;
using error::HeaderLineBreak;
using error::HeaderQuoting;
using error::MappingInvalid;
using error::MappingProblem;
using error::NoHeader;
using error::NoNameColumn;
using error::TooLarge;
using options::Bounds;
using options::ColumnMapping;
using quorvane_core::fail;
using rows::ColumnSource;
using text::CellFailure;

/// The first line of a file in the rating-list format: the marker, then its separator.
constexpr std::string_view kMarker = "#brenmoor-rating-list";

struct HeaderName {
    std::string_view name;
    Field field;
};

/// The recognised header names, in their normalised form.
constexpr HeaderName kHeaderNames[] = {
    {"surname", Field::Surname},
    {"lastname", Field::Surname},
    {"familyname", Field::Surname},
    {"givenname", Field::GivenName},
    {"firstname", Field::GivenName},
    {"forename", Field::GivenName},
    {"name", Field::Name},
    {"title", Field::Title},
    {"tit", Field::Title},
    {"womentitle", Field::WomenTitle},
    {"rating", Field::InternationalRating},
    {"fiderating", Field::InternationalRating},
    {"internationalrating", Field::InternationalRating},
    {"elo", Field::InternationalRating},
    {"rtg", Field::InternationalRating},
    {"nationalrating", Field::NationalRating},
    {"natrating", Field::NationalRating},
    {"federation", Field::Federation},
    {"fed", Field::Federation},
    {"fideid", Field::FideId},
    {"idnumber", Field::FideId},
    {"birthdate", Field::BirthDate},
    {"born", Field::BirthDate},
    {"sex", Field::Sex},
    {"gender", Field::Sex},
    {"tpn", Field::Tpn},
    {"no", Field::Tpn},
    {"startno", Field::Tpn},
};

/// The label without spaces, hyphens and low lines, every other character replaced by its full
/// lower-case mapping, one character at a time. Accents, digits and punctuation stay.
std::string normalised(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(label.data());
    const auto length = static_cast<std::int32_t>(label.size());
    std::int32_t at = 0;
    while (at < length) {
        const std::int32_t start = at;
        UChar32 code_point = 0;
        U8_NEXT(bytes, at, length, code_point);
        if (code_point == ' ' || code_point == '-' || code_point == '_') continue;
        if (code_point >= 0 && code_point < 0x80) {
            out.push_back(static_cast<char>(code_point >= 'A' && code_point <= 'Z' ? code_point - 'A' + 'a' : code_point));
            continue;
        }
        if (code_point < 0) {
            out.append(label.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
            continue;
        }
        icu::UnicodeString character(code_point);
        character.toLower(icu::Locale::getRoot());
        character.toUTF8String(out);
    }
    return out;
}

std::optional<Field> recognized_under(std::string_view label, bool identifier_rule) {
    const std::string name = normalised(label);
    if (identifier_rule) {
        // In a rating-list file that declares "#identifier;fide_id", "ID" is the FIDE ID and a
        // column named as the FIDE ID is something else.
        if (name == "id") return Field::FideId;
        if (name == "fideid") return std::nullopt;
    }
    for (const HeaderName& entry : kHeaderNames)
        if (entry.name == name) return entry.field;
    return std::nullopt;
}

/// The separator a rating-list marker on the first line gives; none when the line is no marker
/// or the marker is followed by nothing or by another character.
std::optional<Separator> marker_separator(std::string_view line) {
    if (line.starts_with('"')) line.remove_prefix(1);
    if (!line.starts_with(kMarker)) return std::nullopt;
    line.remove_prefix(kMarker.size());
    if (line.starts_with('"')) line.remove_prefix(1);
    if (line.empty()) return std::nullopt;
    for (Separator separator : options::kSeparators)
        if (line.front() == options::character(separator)) return separator;
    return std::nullopt;
}

bool blank(std::string_view line) { return quorvane_application::text::trim_white_space(line).empty(); }

/// The failure of splitting the header row.
FileError header_failure(CellFailure failure, const Bounds& bounds, std::uint64_t line) {
    switch (failure) {
        case CellFailure::Quoting: return HeaderQuoting{line};
        case CellFailure::TooManyCells: return TooLarge{Bound::Columns, bounds.columns, line};
        case CellFailure::CellTooLong:
        case CellFailure::NoteTooLong: return TooLarge{Bound::CellLength, bounds.cell_length, line};
    }
    throw quorvane_core::Defect("a cell failure outside its list");
}

/// The separator that recognises the most header names: semicolon, comma and tab are tried in
/// this order over the header row, and an earlier one wins a tie (semicolon when none recognises
/// any). A split that fails counts 0, a cell too long included: a long header row of one
/// separator is one long cell under the others, and only the split with the chosen separator may
/// refuse it.
Separator detected(std::string_view header, const Bounds& bounds) {
    Separator best = Separator::Semicolon;
    std::size_t best_count = 0;
    for (Separator separator : options::kSeparators) {
        auto split = text::cells(header, options::character(separator), bounds.columns, bounds.cell_length);
        if (!split.ok()) continue;
        const auto count = static_cast<std::size_t>(std::ranges::count_if(
            split.value(), [](const std::string& cell) { return recognized_under(cell, false).has_value(); }));
        if (count > best_count) {
            best = separator;
            best_count = count;
        }
    }
    return best;
}

/// Refuses a line up to the header row that holds a carriage return, or another character that
/// ends lines in some files, before its end: in a file whose lines end in such characters alone,
/// the whole file is that line, and it would give a header of every player's cells and no row at
/// all.
Result<void, FileError> without_line_break(const text::Line& line) {
    const std::vector<text::LineBreakAt> lines = text::lines_with_line_break(text::Record{line.number, line.text, 1});
    if (lines.empty()) return {};
    const text::LineBreakAt& first = lines.front();
    if (first.character == error::LineBreak::CarriageReturn) return fail(HeaderCarriageReturn{first.line});
    return fail(HeaderLineBreak{first.line, first.character});
}

/// What a C1 control in a row of a file read in the encoding likely means: a letter of the
/// Windows code page beside the ISO one the file was read in.
error::LikelyEncoding likely_encoding(Encoding encoding) {
    switch (encoding) {
        case Encoding::Iso8859_1: return error::LikelyEncoding::Windows1252;
        case Encoding::Iso8859_2: return error::LikelyEncoding::Windows1250;
        default: return error::LikelyEncoding::Unknown;
    }
}

/// Applies the caller's mapping to the recognised columns.
Result<void, FileError> apply_mapping(const std::vector<ColumnMapping>& mapping, std::vector<Column>& columns) {
    std::set<std::uint64_t> mapped;
    for (const ColumnMapping& entry : mapping) {
        if (!mapped.insert(entry.column).second) return fail(MappingInvalid{entry.column, MappingProblem::Repeated});
        if (entry.column == 0 || entry.column > columns.size())
            return fail(MappingInvalid{entry.column, MappingProblem::UnknownColumn});
        Column& column = columns[entry.column - 1];
        column.field = entry.field;
        column.source = entry.field ? ColumnSource::Mapped : ColumnSource::NotRead;
    }
    return {};
}

/// Leaves unread every column whose field another column reads already, or that reads a name
/// beside a surname or given name (or the other way round), and adds the header problems and
/// the findings about the columns.
void check_columns(Preview& preview) {
    std::set<Field> taken;
    std::vector<bool> repeated(preview.columns.size(), false);
    for (Column& column : preview.columns) {
        if (!column.read()) continue;
        const Field field = *column.field;
        const bool is_split_name = field == Field::Surname || field == Field::GivenName;
        if (taken.contains(field) || (is_split_name && taken.contains(Field::Name)) ||
            (field == Field::Name && (taken.contains(Field::Surname) || taken.contains(Field::GivenName)))) {
            column.source = ColumnSource::NotRead;
            repeated[column.number - 1] = true;
            preview.problems.emplace_back(FieldRepeated{column.number, field});
            continue;
        }
        taken.insert(field);
    }
    if (!taken.contains(Field::Surname) && !taken.contains(Field::Name)) preview.problems.emplace_back(NoNameColumn{});

    std::size_t problem = 0;
    for (const Column& column : preview.columns) {
        if (repeated[column.number - 1]) preview.findings.push_back(Finding::of_columns(preview.problems[problem++]));
        else if (!column.read()) preview.findings.push_back(Finding::column_not_read(column.number, column.label));
    }
    if (problem < preview.problems.size()) preview.findings.push_back(Finding::of_columns(preview.problems[problem]));
}

/// The columns of the data rows and whether each is read (a cell of one that is ends at its line),
/// and how long a cell may be.
text::RowColumns read_columns(const std::vector<Column>& columns, std::uint64_t cell_length) {
    text::RowColumns rows;
    rows.cell_length = cell_length;
    rows.read.reserve(columns.size());
    for (const Column& column : columns) rows.read.push_back(column.read());
    return rows;
}

}  // namespace

std::optional<Field> recognized(std::string_view label) { return recognized_under(label, false); }

Result<Preview, FileError> read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    const Bounds bounds = options.bounds.used();
    if (bytes.size() > bounds.file_size) return fail(TooLarge{Bound::FileSize, bounds.file_size, 0});
    const text::Decoded decoded = TRY(text::decode(bytes, options.encoding));

    text::Records records(decoded.text);
    const std::optional<Separator> marker = marker_separator(records.line()->text);
    std::optional<Separator> separator = options.separator ? options.separator : marker;
    const SeparatorSource separator_source = options.separator ? SeparatorSource::Named
                                             : marker          ? SeparatorSource::RatingListFormat
                                                               : SeparatorSource::Detected;

    // The header row: the first line that is not blank and, in the rating-list format, does not
    // begin a comment. The header row and the comments are one line each: a quoted cell of them
    // ends at its line, so that none takes the lines of players after it.
    bool identifier_rule = false;
    while (std::optional<text::Line> line = records.line()) {
        if (blank(line->text)) {
            records.skip_line();
            continue;
        }
        if (marker) {
            const char character = options::character(*separator);
            auto split = text::cells(line->text, character, bounds.columns, bounds.cell_length);
            if (split.ok() && !split.value().empty() && split.value().front().starts_with('#')) {
                const std::vector<std::string>& cells = split.value();
                if (cells.front() == "#identifier" && cells.size() >= 2 && cells[1] == "fide_id") identifier_rule = true;
                TRY(without_line_break(*line));
                records.skip_line();
                continue;
            }
        }
        break;
    }
    const std::optional<text::Line> header = records.line();
    if (!header) return fail(NoHeader{});
    if (!separator) separator = detected(header->text, bounds);
    const char separator_character = options::character(*separator);
    records.skip_line();
    TRY(without_line_break(*header));
    auto header_cells = text::cells(header->text, separator_character, bounds.columns, bounds.cell_length);
    if (!header_cells.ok()) return fail(header_failure(header_cells.error(), bounds, header->number));

    Preview preview{decoded.encoding, decoded.source, *separator, separator_source, {}, {}, {}, {}};
    std::uint64_t number = 0;
    for (std::string& label : header_cells.value()) {
        const std::optional<Field> field = recognized_under(label, identifier_rule);
        preview.columns.push_back(
            {++number, std::move(label), field, field ? ColumnSource::Recognized : ColumnSource::NotRead});
    }
    TRY(apply_mapping(options.mapping, preview.columns));
    check_columns(preview);

    // Each row is the record that begins on its line (`text::Records` says where it ends). Every
    // line a row takes beyond its first is named by one of its findings, and so is every line of
    // it that a line break of another file may have joined to another, or that holds a C1 control.
    // Only a line of no cell but empty ones is skipped, so every line is a row's or named.
    const bool header_ok = preview.problems.empty();
    const error::LikelyEncoding likely = likely_encoding(decoded.encoding);
    const text::RowColumns row_columns = read_columns(preview.columns, bounds.cell_length);
    while (std::optional<text::Record> record = records.next(separator_character, row_columns)) {
        auto split = text::split(record->text, separator_character, bounds.columns, bounds.cell_length, record->plain);
        std::optional<error::RowProblem> problem;
        if (!split.ok()) {
            // A bound is named at the line on which it was crossed, in a row of several lines too.
            const std::uint64_t crossed_on = text::line_at(*record, split.error().at);
            switch (split.error().failure) {
                case CellFailure::TooManyCells: return fail(TooLarge{Bound::Columns, bounds.columns, crossed_on});
                case CellFailure::CellTooLong: return fail(TooLarge{Bound::CellLength, bounds.cell_length, crossed_on});
                case CellFailure::Quoting: problem = error::RowProblem::Quoting; break;
                case CellFailure::NoteTooLong: problem = error::RowProblem::CellLength; break;
            }
        } else if (const std::size_t filled = text::filled(split.value()); filled == 0 && record->lines == 1) {
            // An empty line is skipped; a row of several lines with nothing in it still names them.
            continue;
        } else if (filled > preview.columns.size()) {
            problem = error::RowProblem::Cells;
        }
        if (preview.rows.size() >= bounds.rows) return fail(TooLarge{Bound::Rows, bounds.rows, record->line});
        if (problem) preview.rows.push_back(rows::not_read_row(*record, *problem, likely));
        else preview.rows.push_back(rows::read_row(*record, split.value(), preview.columns, header_ok, likely));
    }
    mark_duplicate_rows(preview.rows);
    return preview;
}

}  // namespace quorvane_json::participants_file::reading
