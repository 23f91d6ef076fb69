#pragma once

// The sections of the tournament document that hold the tournament's own records beside its
// snapshot: the players in their two shapes, the tournament information, the announcements and
// overrides, the starting list and the rating-report inputs. Each writer copies the
// application's value into its record and cannot fail; each reader checks what the JSON reader
// cannot, appends every problem to the document reader's list at its path and goes on, leaving
// an entry with a problem out of what it returns. What needs the tournament (order, rounds,
// participants) is checked when the tournament is reopened.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "quorvane_application/document/content.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/services/manual/override_record.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_json/document/fields.hpp"
#include "quorvane_json/dto/document.hpp"

namespace quorvane_json::document::sections {

using error::FieldError;
using map::Errors;
using quorvane_application::document::content::ContentAnnouncement;
using quorvane_application::rating_report::inputs::ReportInputs;
using quorvane_application::services::manual::override_record::OverrideRecord;
using quorvane_application::starting_list::settings::StartingListSettings;
using quorvane_application::types::EarlierPlayerDetails;
using quorvane_application::types::PlayerDetails;
using quorvane_application::types::PlayerId;
using quorvane_application::types::TournamentInfo;

// Players.

/// The current shape: `id`, `surname` and `given_name` always, every other key only when the
/// details have it.
dto::document::PlayerDto player_to_dto(PlayerId player, const PlayerDetails& details);
/// A record of schema version 7 or later at `players[index]`; nothing when its identifier is 0.
std::optional<std::pair<PlayerId, PlayerDetails>> details_from(const dto::document::PlayerDto& record, std::size_t index,
                                                               Errors& errors);
/// A record of schema version 1 to 6 at `players[index]`; nothing when its identifier is 0.
std::optional<std::pair<PlayerId, EarlierPlayerDetails>> earlier_details_from(const dto::document::PlayerDto& record,
                                                                              std::size_t index, std::uint32_t version,
                                                                              Errors& errors);

// Tournament information.

dto::document::TournamentInfoDto info_to_dto(const TournamentInfo& info);
/// The `tournament` section of a document of schema version `version` (3 or later).
TournamentInfo info_from_dto(const dto::document::TournamentInfoDto& record, std::uint32_t version, Errors& errors);

// Announcements and overrides.

dto::document::AnnouncementDto announcement_to_dto(const ContentAnnouncement& announcement);
/// The announcement at `announcements[index]`; nothing when its round, player or points are
/// refused.
std::optional<ContentAnnouncement> announcement_from(const dto::document::AnnouncementDto& record, std::size_t index,
                                              Errors& errors);
dto::document::OverrideDto override_to_dto(const OverrideRecord& record);
/// The override at `overrides[index]`; nothing when its round is 0.
std::optional<OverrideRecord> override_from(const dto::document::OverrideDto& record, std::size_t index, Errors& errors);

// Starting list.

dto::document::StartingListDto starting_list_to(const StartingListSettings& settings);
/// The `starting_list` section: the order when every key is a key and the order can be built
/// (otherwise the default order), and the renumberings whose round is positive.
StartingListSettings starting_list_from(const dto::document::StartingListDto& record, Errors& errors);

// Rating-report inputs.

dto::document::RatingReportInputsDto report_inputs_to(const ReportInputs& inputs);
/// The `rating_report` section, its paths made of `prefix` (with its dot) and the key.
ReportInputs report_inputs_from_dto(const dto::document::RatingReportInputsDto& record, std::string_view prefix,
                                    Errors& errors);

}  // namespace quorvane_json::document::sections
