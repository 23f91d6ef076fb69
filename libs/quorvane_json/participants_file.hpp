#pragma once

// The participants-file import: a participants file read (`participants_file/reading`), its rows
// compared with the tournament's participants, and the rows the arbiter chooses added as players.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/participants_file/error.hpp"
#include "quorvane_json/participants_file/options.hpp"
#include "quorvane_json/participants_file/reading.hpp"
#include "quorvane_json/participants_file/rows.hpp"

namespace quorvane_json::participants_file {

using error::AddError;
using error::FileError;
using error::Finding;
using options::Bounds;
using options::ColumnMapping;
using options::Encoding;
using options::EncodingSource;
using options::Field;
using options::ReadOptions;
using options::Separator;
using options::SeparatorSource;
using quorvane_application::commands::participants::AddedNumbering;
using quorvane_application::tournament::Tournament;
using quorvane_application::types::PlayerId;
using quorvane_core::Result;
using reading::Preview;
using reading::read;
using reading::recognized;
using rows::birth_date;
using rows::Column;
using rows::ColumnSource;
using rows::mark_duplicate_rows;
using rows::Row;

/// The file read as `read` does (without the header problems), each addable row compared with
/// the tournament's participants: a row with the FIDE ID of a participant, or else with a
/// participant's folded surname and given name and the same birth date, gets
/// PFL_DUPLICATE_PARTICIPANT and is not selected. The tournament is only read.
Result<Preview, FileError> preview(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                                   const Tournament& tournament);

/// Adds the players of the rows on the chosen lines, in ascending line order (repeated lines
/// once), numbered as asked; the file's own numbers are taken from its TPN column for a
/// numbering `FromFile`. Refused, the tournament unchanged, for the first of: a file that cannot
/// be read; a header problem (even with no line chosen); a line without a row; a row that is
/// not addable; for the file's numbers, no TPN column (even with no line chosen), then a chosen
/// row without one; then the tournament's own refusal.
Result<std::vector<PlayerId>, AddError> add(Tournament& tournament, std::span<const std::uint8_t> bytes,
                                            const ReadOptions& options, std::vector<std::uint64_t> lines,
                                            const AddedNumbering& numbering);

}  // namespace quorvane_json::participants_file
