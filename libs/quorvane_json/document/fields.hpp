#pragma once

// The small checks every section reader of the tournament document shares. The first four append
// their field error to the reader's list and let the caller go on; the last two return the error
// for the caller to append.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_application/types.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/map/errors.hpp"

namespace quorvane_json::document::fields {

using error::FieldError;
using map::Errors;

/// Absent stays absent, a non-empty text is copied; an empty text is JSN_INVALID_VALUE "a value
/// not given is left out, not written empty" at the path and reads as absent.
std::optional<std::string> text(const std::optional<std::string>& given, std::string path, Errors& errors);

/// The number; 0 also appends JSN_INVALID_VALUE "a round number is a positive integer".
std::uint32_t round(std::uint32_t number, std::string path, Errors& errors);

/// The round; none for 0, which appends JSN_INVALID_VALUE "a round is positive".
std::optional<quorvane_application::types::Round> round_from(std::uint32_t number, std::string path, Errors& errors);

/// The identifier; 0 also appends JSN_INVALID_VALUE "a participant identifier is a positive
/// integer".
std::uint64_t player_id(std::uint64_t identifier, std::string path, Errors& errors);

/// JSN_UNKNOWN_FIELD at "{prefix}.{key}": "schema version {version} has no `{key}`", with the
/// integer argument `schema_version`.
FieldError not_in_version(std::string_view prefix, std::string_view key, std::uint32_t version);

/// JSN_MISSING_FIELD at "{prefix}.{key}": "missing field `{key}`", with the text argument
/// `field`.
FieldError missing(std::string_view prefix, std::string_view key);

}  // namespace quorvane_json::document::fields
