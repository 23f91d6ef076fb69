#pragma once

// The publication settings as their JSON record, both ways: the `publication` section of the
// tournament document and the text the interface edits. The reader checks what needs no
// tournament (positive, ascending lists and schedule times given); the tournament checks the
// rest when the settings are set or a document is reopened.

#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/publication/settings.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/dto/publication.hpp"
#include "quorvane_json/error.hpp"

namespace quorvane_json::publication {

using error::CodecError;
using error::FieldError;
using quorvane_application::publication::settings::PublicationSettings;

dto::publication::PublicationSettingsDto settings_to_dto(const PublicationSettings& settings);
quorvane_core::Result<std::string, CodecError> settings_to_json(const PublicationSettings& settings);

/// The settings, or every problem of the record sorted and without repeats.
quorvane_core::Result<PublicationSettings, CodecError> settings_from_dto(const dto::publication::PublicationSettingsDto& record);
/// The text read without a schema version, then `settings_from_dto`.
quorvane_core::Result<PublicationSettings, CodecError> settings_from_json(std::string_view text);

/// The schedule's entries under `key`: every round positive and above the one before it, then
/// every time given.
void check_schedule(const std::vector<dto::publication::ScheduledRoundDto>& schedule, std::string_view key,
                    std::vector<FieldError>& errors);

}  // namespace quorvane_json::publication
