/*
 * Describes the settings to the record layer at compile time: a struct pairs its JSON keys with
 * pointers to its members, and the enum lists its words. PublicationSettingsDto is the root, and
 * its description leads to those of the nested records. The types hold plain values and compare
 * member by member; no rule linking one setting to another is applied here.
 */
#pragma once

// The record of a tournament's publication settings: the `publication` section of the tournament
// document and the text the interface edits. It carries no schema version.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::publication {

/// Which details of a player the publication shows.
struct PublishedFieldsDto {
    // The initial values serve a record built in code. All five keys are required, so a document
    // that lacks one does not fall back on them.
    bool rating = true;
    bool title = true;
    bool federation = true;
    bool fide_id = false;
    bool sex = false;

    bool operator==(const PublishedFieldsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedFieldsDto>(
            "PublishedFieldsDto", record::required("rating", &PublishedFieldsDto::rating),
            record::required("title", &PublishedFieldsDto::title),
            record::required("federation", &PublishedFieldsDto::federation),
            record::required("fide_id", &PublishedFieldsDto::fide_id), record::required("sex", &PublishedFieldsDto::sex));
    }
};

enum class NameFormDto : std::uint8_t { Full, InitialAndSurname };
// The words follow the order of the enumerators, so InitialAndSurname is INITIAL_AND_SURNAME; a
// new enumerator needs its word at the same position.
constexpr auto json_words(NameFormDto) { return record::words<NameFormDto>("NameFormDto", "FULL", "INITIAL_AND_SURNAME"); }

/// The time listed for one round.
struct ScheduledRoundDto {
    std::uint32_t round = 0;
    // Held as plain text; the record does not check its form.
    std::string time;

    bool operator==(const ScheduledRoundDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ScheduledRoundDto>("ScheduledRoundDto", record::required("round", &ScheduledRoundDto::round),
                                                 record::required("time", &ScheduledRoundDto::time));
    }
};

/// Where the page is published online.
struct OnlinePublicationDto {
    std::string address;
    std::string publisher_key;

    bool operator==(const OnlinePublicationDto&) const = default;
    static constexpr auto json_record() {
        return record::object<OnlinePublicationDto>("OnlinePublicationDto",
                                                    record::required("address", &OnlinePublicationDto::address),
                                                    record::required("publisher_key", &OnlinePublicationDto::publisher_key));
    }
};

struct PublicationSettingsDto {
    PublishedFieldsDto fields;
    NameFormDto name_form = NameFormDto::Full;
    // A list, not a set: order and repeats are kept, and equality depends on both, so [4, 7] and
    // [7, 4] make two settings unequal.
    std::vector<std::uint64_t> withheld;
    std::vector<std::uint32_t> released_rounds;
    std::vector<ScheduledRoundDto> schedule;
    bool participants_informed = false;
    // None leaves the key out when written, and null reads as none. An object that is present must
    // give both of its keys.
    std::optional<OnlinePublicationDto> online;

    bool operator==(const PublicationSettingsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublicationSettingsDto>(
            "PublicationSettingsDto", record::required("fields", &PublicationSettingsDto::fields),
            record::required("name_form", &PublicationSettingsDto::name_form),
            record::required("withheld", &PublicationSettingsDto::withheld),
            record::required("released_rounds", &PublicationSettingsDto::released_rounds),
            record::required("schedule", &PublicationSettingsDto::schedule),
            record::required("participants_informed", &PublicationSettingsDto::participants_informed),
            record::optional("online", &PublicationSettingsDto::online));
    }
};

}  // namespace quorvane_json::dto::publication
