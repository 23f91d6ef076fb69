#pragma once

// The conversions between the participants-file import and its exchange records
// (`dto/participants_file`): the page's read options into the reader's, and a preview into the
// reply record, its findings' participant arguments resolved against the tournament.

#include "quorvane_json/dto/participants_file.hpp"
#include "quorvane_json/participants_file.hpp"

namespace quorvane_json::participants_file::dto {

using quorvane_json::dto::participants_file::ColumnDto;
using quorvane_json::dto::participants_file::FindingDto;
using quorvane_json::dto::participants_file::PreviewDto;
using quorvane_json::dto::participants_file::ReadOptionsDto;
using quorvane_json::dto::participants_file::RowDto;

/// The mapping, separator and encoding member for member; each limit as given, the maximum for
/// one left out (all four when `bounds` is). The reader lowers a limit above its maximum.
ReadOptions options_from_dto(const ReadOptionsDto& options);

/// The preview's encoding, separator, columns, findings and rows; a column that is not read has
/// neither field nor source.
PreviewDto preview_to_dto(const Preview& preview, const Tournament& tournament);

/// A row's details field by field (a title as its FIDE code), its findings and its flags.
RowDto row_dto(const Row& row, const Tournament& tournament);

/// The code, the message and the arguments, participants given their pairing number and name.
FindingDto finding_dto(const Finding& finding, const Tournament& tournament);

}  // namespace quorvane_json::participants_file::dto
