#pragma once

// The data rows of a participants file: each line after the header read into a player's
// details, one cell at a time. A cell that is not a valid value of its column's field is not
// taken and gives a finding; the rest of the row is still read. Rows that repeat an earlier
// row's player are marked once all rows are read.
//
// The fields (digits and letters are ASCII; the bounds are those of every road into a
// tournament, so that its editor takes back whatever a file gave it):
//   surname, given_name   any text of at most 100 characters
//   name                  "Surname, Given name": split at the first comma, each part trimmed
//                         and at most 100 characters; without a comma the whole cell is the
//                         surname
//   title, women_title    a FIDE title in any letter case; the best one recognised is taken
//                         (GM, IM, WGM, FM, WIM, CM, WFM, WCM), else the text of the first cell
//                         of at most 64 characters is kept as an unrecognised title
// A text longer than its bound is not taken and gives a finding of its own, naming the field,
// its length and the bound; a surname not taken leaves the row without one, so not addable.
//   international_rating, national_rating
//                         1 to 4 digits; 0 is no rating
//   federation            3 letters, as written
//   fide_id               1 to 11 digits, as written
//   birth_date            YYYY-MM-DD or YYYY/MM/DD, a date of the Gregorian calendar from year 1,
//                         taken as YYYY/MM/DD
//   sex                   m or male; w, f or female (any letter case), taken as "m" or "w"
//   tpn                   1 to 9 digits, not 0: the pairing number the file gives the player

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/types.hpp"
#include "quorvane_json/participants_file/error.hpp"
#include "quorvane_json/participants_file/options.hpp"
#include "quorvane_json/participants_file/text.hpp"

namespace quorvane_json::participants_file::rows {

using error::Finding;
using options::Field;
using quorvane_application::types::PlayerDetails;

/// Why a column is read as its field, or that it is not read.
enum class ColumnSource : std::uint8_t {
    Recognized,  // the header names the field
    Mapped,      // the caller's mapping chose the field, or chose none
    NotRead,     // no field, mapped to none, or a field another column reads already
};

/// One cell of the header row.
struct Column {
    std::uint64_t number;  // from 1
    std::string label;     // the header cell, white space collapsed
    std::optional<Field> field;
    ColumnSource source;

    bool read() const { return source != ColumnSource::NotRead && field.has_value(); }
    bool operator==(const Column&) const = default;
};

/// One data row of the file.
struct Row {
    PlayerDetails details;          // empty names and nothing else for a row that is not read
    std::vector<Finding> findings;  // in the order they were found
    std::optional<std::uint32_t> tpn;
    std::uint64_t line;
    bool addable;   // read, with a surname, under a header without problems
    bool selected;  // proposed for adding: addable, no stray quote in a cell read, not on a line that may be
                    // part of a cell an earlier line left open, and no duplicate of a row before it that would
                    // be selected (see `mark_duplicate_rows`)

    bool operator==(const Row&) const = default;
};

/// A valid birth-date cell written YYYY/MM/DD; none for any other text.
std::optional<std::string> birth_date(std::string_view cell);

/// The row of a record's cells under the header's columns; no cell past the columns holds text.
/// A record of more than one line names them in the row's first finding, and stays addable; a
/// record whose line may be part of a cell read that an earlier line left open names that line
/// and the line that closes the cell next, and is not selected. Each of its lines that holds a
/// carriage return or another character that ends lines elsewhere before its end is named next,
/// as the character may have ended a line holding another player; then each of its lines that
/// holds a C1 control, which no name holds, with the encoding the file is likely in (`likely`).
/// Such a character keeps the row from being added where a cell read as a field holds it; what
/// only a cell that is not read holds never does, but a line break there in a cell that is not
/// quoted, where it may have ended a line, keeps the row from being selected. A cell read as a
/// field that holds a double quote outside a quoted cell is named after the findings of the
/// values, and keeps the row from being selected. `header_ok` is false while the header has a
/// problem that forbids adding.
Row read_row(const text::Record& record, const std::vector<text::Cell>& cells, const std::vector<Column>& columns,
             bool header_ok, error::LikelyEncoding likely);

/// A record that could not be split, or has more cells than the header has columns: its first
/// line named as not read, then the lines it takes, when more than one (a broken or overlong quoted
/// cell may take lines that each hold a player), and the cell left open that it may continue, then
/// those of its lines that hold a line break or a C1 control, as for a row that is read.
Row not_read_row(const text::Record& record, error::RowProblem problem, error::LikelyEncoding likely);

/// Walks the addable rows in file order and marks each one that repeats the FIDE ID of an
/// earlier one, or else its folded surname and given name with the same birth date, as a
/// duplicate of the first row that had it: a finding naming that row. A duplicate is no longer
/// selected (it stays addable) when a row before it with its FIDE ID, or with its name and birth
/// date, would be selected but for this rule. A row not selected for a doubt of its own (a stray
/// quote, a line within a quote left open, a line break in a note that is not quoted) is thus
/// named by the findings of the rows that repeat it, but never takes the selection from them: of
/// the rows that repeat a player, the first that would be selected is; with every row free of
/// doubt, that is the first of them. Assumes the rows' `selected` is as `read_row` left it.
void mark_duplicate_rows(std::vector<Row>& rows);

}  // namespace quorvane_json::participants_file::rows
