/*
 * Converts publication settings to a plain record and back, and joins each direction to the
 * codec's JSON text. Writing copies the values across without checking them. Reading first runs
 * the list checks, which append to one shared error list, and builds the settings only when that
 * list is still empty. The conversions to identifier and round types therefore depend on the
 * checks having run before them.
 */
#include "quorvane_json/publication.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "quorvane_json/codec.hpp"

namespace quorvane_json::publication {

using dto::publication::NameFormDto;
using dto::publication::PublicationSettingsDto;
using dto::publication::ScheduledRoundDto;
using quorvane_application::types::PlayerId;
using quorvane_application::types::Round;
namespace settings = quorvane_application::publication::settings;

namespace {

/// Each entry positive and, from the second on, above the entry written before it.
template <class T>
void check_ascending(const std::vector<T>& values, std::string_view key, std::string_view suffix,
                     std::string_view positive, std::string_view ordered, std::vector<FieldError>& errors) {
    // Each entry is compared only with its direct neighbour, not with the largest so far: 3, 1, 2
    // gives one error, at [1], because 2 is above 1. A zero after the first position gets two
    // errors at the same path, since nothing unsigned lies below it.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string path = fmt::format("{}[{}]{}", key, i, suffix);
        if (values[i] == 0) errors.emplace_back(path, error::kInvalidValue, positive);
        if (i > 0 && values[i - 1] >= values[i]) errors.emplace_back(path, error::kInvalidValue, ordered);
    }
}

}  // namespace

// The lists take the order in which the settings' containers are walked. `settings_from_dto`
// refuses a list that is not strictly ascending, so a record can be read back only if that order
// ascends.
PublicationSettingsDto settings_to_dto(const PublicationSettings& given) {
    PublicationSettingsDto record;
    // Values are matched by position, not by name: the order here must follow the declaration of
    // the record's fields, and a swap of two members of the same type would still compile.
    record.fields = {given.fields.rating, given.fields.title, given.fields.federation, given.fields.fide_id, given.fields.sex};
    record.name_form = static_cast<NameFormDto>(given.name_form);
    for (const PlayerId& player : given.withheld) record.withheld.push_back(player.value());
    for (const Round& round : given.released_rounds) record.released_rounds.push_back(round.value());
    for (const auto& [round, time] : given.schedule) record.schedule.push_back({round.value(), time});
    record.participants_informed = given.participants_informed;
    if (given.online) record.online = dto::publication::OnlinePublicationDto{given.online->address, given.online->publisher_key};
    return record;
}

quorvane_core::Result<std::string, CodecError> settings_to_json(const PublicationSettings& settings) {
    return codec::write_document(settings_to_dto(settings));
}

// The rounds are copied out so that the shared list check can run on them, with ".round"
// completing each path. For rounds 1, 3, 3 and an empty last time under the key "schedule", the
// errors are at schedule[2].round and schedule[2].time. They are appended unsorted; ordering them
// is left to the caller.
void check_schedule(const std::vector<ScheduledRoundDto>& schedule, std::string_view key, std::vector<FieldError>& errors) {
    std::vector<std::uint32_t> rounds;
    rounds.reserve(schedule.size());
    for (const ScheduledRoundDto& entry : schedule) rounds.push_back(entry.round);
    check_ascending(rounds, key, ".round", "the round is a positive integer", "the list is ordered by the round, each at most once",
                    errors);
    for (std::size_t i = 0; i < schedule.size(); ++i)
        if (schedule[i].time.empty())
            errors.emplace_back(fmt::format("{}[{}].time", key, i), error::kInvalidValue,
                                "a round without a time is left out of the schedule");
}

quorvane_core::Result<PublicationSettings, CodecError> settings_from_dto(const PublicationSettingsDto& record) {
    std::vector<FieldError> errors;
    check_ascending(record.withheld, "withheld", "", "the participant identifier is a positive integer",
                    "the list is ordered by the participant identifier, each at most once", errors);
    check_ascending(record.released_rounds, "released_rounds", "", "the round is a positive integer",
                    "the list is ordered by the round, each at most once", errors);
    check_schedule(record.schedule, "schedule", errors);
    if (!errors.empty()) {
        // Sorting must come first, as `std::unique` drops only equal neighbours.
        std::sort(errors.begin(), errors.end());
        errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
        return quorvane_core::fail(CodecError(std::move(errors)));
    }

    PublicationSettings result;
    result.fields = {record.fields.rating, record.fields.title, record.fields.federation, record.fields.fide_id,
                     record.fields.sex};
    // The cast carries the number over, so both enumerations must give each name form the same
    // value.
    result.name_form = static_cast<settings::NameForm>(record.name_form);
    // The results of `make` are unwrapped without a test here and below; zeros have already led to
    // the return above.
    for (const std::uint64_t player : record.withheld) result.withheld.insert(PlayerId::make(player).value());
    for (const std::uint32_t round : record.released_rounds) result.released_rounds.insert(Round::make(round).value());
    std::vector<std::pair<Round, std::string>> schedule;
    for (const ScheduledRoundDto& entry : record.schedule) schedule.emplace_back(Round::make(entry.round).value(), entry.time);
    result = std::move(result).with_schedule(schedule);
    result.participants_informed = record.participants_informed;
    if (record.online) result = std::move(result).with_online({record.online->address, record.online->publisher_key});
    return result;
}

quorvane_core::Result<PublicationSettings, CodecError> settings_from_json(std::string_view text) {
    // A text that cannot be read as the record ends here with the codec's failure, so list errors
    // are reported only for a record read whole.
    const PublicationSettingsDto record = TRY(codec::read_plain_document<PublicationSettingsDto>(text));
    return settings_from_dto(record);
}

}  // namespace quorvane_json::publication
