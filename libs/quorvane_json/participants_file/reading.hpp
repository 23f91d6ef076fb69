#pragma once

// Reading a participants file: a delimited text file with one header row and one row per player.
//
// The file is decoded (see `participants_file/text`), cut into rows and cells, and its header row
// found: in a file whose first line is the rating-list marker ("#brenmoor-rating-list" followed by
// the separator, possibly within double quotes), rows whose first cell begins with '#' are
// comments, and the comment "#identifier;fide_id" makes a column "ID" the FIDE ID. Each header cell
// is a column, read as the field its name is recognised as (compared without spaces, hyphens and
// low lines, in lower case) unless the caller maps it. Then every data row is read
// (`participants_file/rows`). The header row and the comments are one line each: a quote they leave
// open, or close badly, refuses the file (PFL_HEADER_QUOTING) rather than taking the players of the
// lines after it. A data row is one line, or several when a quoted cell of a column that is not
// read holds line breaks, as spreadsheets write a note of several lines (where a row ends is told
// at `text::Records`); a row's line is the line it begins on, and the lines are counted in the
// file, so the rows after it keep their own. A row of several lines names them in a finding
// (PFL_ROW_SEVERAL_LINES), so that every line of the file is a row or is named; a row whose quoted
// cell is broken, or runs over lines longer than a cell may be, is not read (PFL_ROW_NOT_READ). A
// cell read as a field that holds a double quote outside a quoted cell, as the rest of a cell
// broken over the line before does, is named (PFL_STRAY_QUOTE) and its row is not selected; so is
// each row on a line up to the quote that closes a quoted cell read that an earlier line left open
// (PFL_QUOTE_LEFT_OPEN), as the rest of that cell may be all of it. Lines
// end at line feeds only: a data line that holds a carriage return before its end, where a line of
// another file may have ended, is named in a finding of its row (PFL_ROW_CARRIAGE_RETURN) and the
// row is not addable when a cell read as a field holds it; one up to the header row refuses the
// file (PFL_HEADER_CARRIAGE_RETURN), as a file whose lines end in carriage returns alone is all one
// header row. The other characters that end lines in some files (vertical tab, form feed, NEXT LINE,
// LINE SEPARATOR, PARAGRAPH SEPARATOR) are named alike (PFL_ROW_LINE_BREAK, PFL_HEADER_LINE_BREAK).
// A data line that holds a C1 control, which no name holds, is named with the encoding the file is
// likely in (PFL_ROW_CONTROL_CHARACTER: a windows-1252 file read as ISO-8859-1 gives one for every
// Š) and its row is not addable when a cell read holds it. What only a cell that is not read holds
// is none of the player's and never keeps the row out; a line break in such a cell that is not
// quoted, where it may have ended a line, keeps the row from being selected. Only a file that cannot
// be read at all stops the read; everything else is a finding. A read is a pure function of the
// bytes and the options.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_json/participants_file/error.hpp"
#include "quorvane_json/participants_file/options.hpp"
#include "quorvane_json/participants_file/rows.hpp"

namespace quorvane_json::participants_file::reading {

using error::AddError;
using error::FileError;
using error::Finding;
using options::Encoding;
using options::EncodingSource;
using options::Field;
using options::ReadOptions;
using options::Separator;
using options::SeparatorSource;
using quorvane_core::Result;
using rows::Column;
using rows::Row;

/// What a read of the file gives.
struct Preview {
    Encoding encoding;
    EncodingSource encoding_source;
    Separator separator;
    SeparatorSource separator_source;
    std::vector<Column> columns;    // in header order
    std::vector<Finding> findings;  // about the columns
    std::vector<Row> rows;          // in file order
    /// The header problems that forbid adding any row: PFL_FIELD_REPEATED for each column that
    /// repeats a field, then PFL_NO_NAME_COLUMN when no column gives the surname.
    std::vector<AddError> problems;

    bool operator==(const Preview&) const = default;
};

/// The field of a recognised header name, or none.
std::optional<Field> recognized(std::string_view label);

/// The file read with the options: its columns, findings and rows, or why it cannot be read
/// (PFL_TOO_LARGE, PFL_ENCODING_REQUIRED, PFL_ENCODING_UNSUPPORTED, PFL_ENCODING_INVALID,
/// PFL_NO_HEADER, PFL_HEADER_QUOTING, PFL_HEADER_CARRIAGE_RETURN, PFL_HEADER_LINE_BREAK,
/// PFL_MAPPING_INVALID).
Result<Preview, FileError> read(std::span<const std::uint8_t> bytes, const ReadOptions& options);

}  // namespace quorvane_json::participants_file::reading
