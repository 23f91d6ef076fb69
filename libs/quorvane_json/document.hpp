#pragma once

// The tournament document: the one JSON file in which the application keeps a whole tournament.
// It is written at schema version 11 with all sixteen keys and read at schema versions 1 to 11,
// each standing for one content version of the document content.
//
// Reading goes in two stages. The versioned JSON reader stops at the first problem of form; then
// the version gates and every section reader run over the decoded record, each appending to one
// list of field errors, which is returned sorted by path, code, message and arguments without
// repeats. Only when that list is empty is the content handed to the reopening of the
// tournament, whose problems come back as field errors too.
//
// The conversions keep nothing between calls, read and write no files and draw nothing at
// random: the caller draws the device identity of a save and writes the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/document.hpp"
#include "quorvane_application/document/content.hpp"
#include "quorvane_application/document/reopen.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/document/fields.hpp"
#include "quorvane_json/document/sections.hpp"
#include "quorvane_json/document/standings.hpp"
#include "quorvane_json/dto/document.hpp"
#include "quorvane_json/error.hpp"

namespace quorvane_json::document {

using error::CodecError;
using error::FieldError;
using quorvane_core::Result;

// The shared checks and the section conversions under the document's own names.
using fields::missing;
using fields::not_in_version;
using fields::player_id;
using fields::round;
using fields::round_from;
using fields::text;
using sections::details_from;
using sections::earlier_details_from;
using sections::info_from_dto;
using sections::info_to_dto;
using sections::player_to_dto;
using sections::report_inputs_from_dto;
using standings::sequence_from;
using standings::standings_to;

/// The schema version every document is written at, and the oldest one read.
inline constexpr std::uint32_t kWrittenVersion = 11;
inline constexpr std::uint32_t kOldestVersion = 1;

/// The schema versions the reader accepts, 1 to 11.
codec::AcceptedVersions accepted_versions();

/// The content version a schema version stands for: 1 for schema versions 1 and 2, the schema
/// version less one from 3 to 11, 10 from 11 upward.
std::uint32_t content_version(std::uint32_t schema_version);

using quorvane_application::document::DeviceIdentity;
using quorvane_application::document::content::DocumentContent;
using quorvane_application::document::reopen::Reopened;
using quorvane_application::tournament::Tournament;

/// The record of schema version 11 of a content of version 10, or the snapshot section's
/// refusals under `snapshot`, sorted. Players in the earlier shape are a defect: a tournament's
/// own document is current.
Result<dto::document::TournamentDocumentDto, CodecError> content_to_dto(const DocumentContent& content);

/// The content of a decoded record after its version gates and every section's checks, or every
/// problem found, sorted and without repeats. The content is not checked against itself: that
/// is the reopening's work.
Result<DocumentContent, CodecError> content_from_dto(const dto::document::TournamentDocumentDto& record);

/// The document record of the tournament saved by the device: its content of version 10 with
/// the fingerprint, at schema version 11. An optional text the tournament holds empty is saved
/// as absent, so that every document saved reads back.
Result<dto::document::TournamentDocumentDto, CodecError> tournament_to_dto(const Tournament& tournament,
                                                                           const DeviceIdentity& device);
/// The document's text: two-space indentation, keys in their order, nothing after the closing
/// brace.
Result<std::string, CodecError> tournament_to_json(const Tournament& tournament, const DeviceIdentity& device);

/// The tournament of a decoded record with the notices of its reopening, or every field error of
/// its sections, or, when they have none, every problem of the reopening as a field error; each
/// list sorted and without repeats.
Result<Reopened, CodecError> tournament_from_dto_with_notices(const dto::document::TournamentDocumentDto& record);
/// The versioned read of the text (schema versions 1 to 11; its first problem alone), then
/// `tournament_from_dto_with_notices`.
Result<Reopened, CodecError> tournament_from_json_with_notices(std::string_view text);

/// The errors sorted by path, code, message and arguments, each distinct one once.
CodecError sorted(std::vector<FieldError> errors);

}  // namespace quorvane_json::document
