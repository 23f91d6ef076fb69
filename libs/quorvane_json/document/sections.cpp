/*
 * Converts the sections of the tournament document between the application's values and their
 * records, in both directions. The writing functions copy and report nothing. The reading
 * functions append each problem to the caller's error list and carry on, so one run can gather
 * several from the same section. What they return while errors were added may be partial, with
 * refused parts left out or blank, so the list has to be consulted before the value is used.
 * Numbers become typed players and rounds only after their zero check.
 */
#include "quorvane_json/document/sections.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance/announcement.hpp"
#include "quorvane_application/starting_list/order.hpp"

namespace quorvane_json::document::sections {

using dto::document::AnnouncementDto;
using dto::document::ByeValueDto;
using dto::document::PlayerDto;
using quorvane_application::commands::attendance::announcement::AnnouncementKind;
using quorvane_application::commands::attendance::announcement::ByeValue;
using quorvane_application::types::Round;
using quorvane_application::types::Title;
namespace inputs = quorvane_application::rating_report::inputs;
namespace order = quorvane_application::starting_list::order;
namespace settings = quorvane_application::starting_list::settings;

namespace {

std::string player_path(std::size_t index) { return fmt::format("players[{}]", index); }

// These two unwrap the result without looking at it, so the number must already have passed the
// zero check. Each caller below returns early or skips the entry when it is 0.
PlayerId player_of(std::uint64_t identifier) { return PlayerId::make(identifier).value(); }
Round round_of(std::uint32_t number) { return Round::make(number).value(); }

}  // namespace

// Fills the current shape only: `name` and `rating` stay unset, because `details_from` reports
// either one as unknown.
PlayerDto player_to_dto(PlayerId player, const PlayerDetails& details) {
    PlayerDto record;
    record.id = player.value();
    record.surname = details.surname;
    record.given_name = details.given_name;
    record.international_rating = details.international_rating;
    record.national_rating = details.national_rating;
    if (details.title) record.title = std::string(details.title->code());
    record.unrecognized_title = details.title_text;
    record.federation = details.federation;
    record.fide_id = details.fide_id;
    record.sex = details.sex;
    record.birth_date = details.birth_date;
    return record;
}

// Returns none only when the identifier is 0. Other problems leave a filled-in result behind, for
// instance with a blank surname or without its title, and show up in `errors` alone.
std::optional<std::pair<PlayerId, PlayerDetails>> details_from(const PlayerDto& record, std::size_t index, Errors& errors) {
    const std::string path = player_path(index);
    // The current shape begins with schema version 7, whatever the document's own version.
    if (record.name) errors.add(fields::not_in_version(path, "name", 7));
    if (record.rating) errors.add(fields::not_in_version(path, "rating", 7));
    // Only absence is an error for the two names. A surname present but empty passes here, unlike
    // the optional texts further down, where an empty one is reported.
    if (!record.surname) errors.add(fields::missing(path, "surname"));
    if (!record.given_name) errors.add(fields::missing(path, "given_name"));

    std::optional<Title> title;
    if (record.title) {
        title = Title::from_code(*record.title);
        if (!title)
            errors.add(FieldError(map::field(path, "title"), error::kInvalidValue,
                                  "a title is one of FIDE's codes: GM, IM, WGM, FM, WIM, CM, WFM, WCM."));
    }

    PlayerDetails details;
    // The blank stands in for a name already reported as missing, so the remaining fields can
    // still be checked.
    details.surname = record.surname.value_or("");
    details.given_name = record.given_name.value_or("");
    details.international_rating = record.international_rating;
    details.national_rating = record.national_rating;
    if (title) details = std::move(details).with_title(*title);
    details.federation = fields::text(record.federation, map::field(path, "federation"), errors);
    details.fide_id = fields::text(record.fide_id, map::field(path, "fide_id"), errors);
    details.sex = fields::text(record.sex, map::field(path, "sex"), errors);
    details.birth_date = fields::text(record.birth_date, map::field(path, "birth_date"), errors);

    // The text is kept only if no title was given and `Title::recognize` finds none in it. The
    // test looks at `record.title`, not at the parsed `title`: a record with the unknown title
    // "XX" and some unrecognized text therefore gets two errors, one for each field.
    if (std::optional<std::string> text =
            fields::text(record.unrecognized_title, map::field(path, "unrecognized_title"), errors)) {
        // A title that was refused above still stands beside the text.
        if (!record.title && !Title::recognize(*text)) {
            details = std::move(details).with_title_text(std::move(text));
        } else {
            errors.add(FieldError(map::field(path, "unrecognized_title"), error::kInvalidValue,
                                  "an unrecognized title names none of FIDE's titles and stands beside no title."));
        }
    }

    // The identifier is checked last so that a 0 does not hide the problems of the other fields: a
    // player with identifier 0 and no surname yields both errors.
    if (fields::player_id(record.id, map::field(path, "id"), errors) == 0) return std::nullopt;
    return std::pair{player_of(record.id), std::move(details)};
}

// Reads the player shape with a single name and a single rating. `version` is the document's own
// schema version; it decides which keys are known and is the number quoted in the errors.
std::optional<std::pair<PlayerId, EarlierPlayerDetails>> earlier_details_from(const PlayerDto& record, std::size_t index,
                                                                              std::uint32_t version, Errors& errors) {
    const std::string path = player_path(index);
    if (record.surname) errors.add(fields::not_in_version(path, "surname", version));
    if (record.given_name) errors.add(fields::not_in_version(path, "given_name", version));
    if (record.international_rating) errors.add(fields::not_in_version(path, "international_rating", version));
    if (record.national_rating) errors.add(fields::not_in_version(path, "national_rating", version));
    if (record.unrecognized_title) errors.add(fields::not_in_version(path, "unrecognized_title", version));

    EarlierPlayerDetails details;
    // As with the surname, only absence counts: an empty name is taken over as it stands.
    if (record.name) details.name = *record.name;
    else errors.add(fields::missing(path, "name"));
    details.rating = record.rating;

    // Schema version 3 added the five texts.
    const auto optional_text = [&](const std::optional<std::string>& given, std::string_view key) -> std::optional<std::string> {
        // The version gate comes before the check for emptiness, so a key gives one error at most.
        // An empty federation is an unknown field at version 2 and an invalid value at version 3.
        if (given && version <= 2) {
            errors.add(fields::not_in_version(path, key, version));
            return std::nullopt;
        }
        return fields::text(given, map::field(path, key), errors);
    };
    details.federation = optional_text(record.federation, "federation");
    // In this shape the title is free text and is not compared with the title codes.
    details.title = optional_text(record.title, "title");
    details.fide_id = optional_text(record.fide_id, "fide_id");
    details.sex = optional_text(record.sex, "sex");
    details.birth_date = optional_text(record.birth_date, "birth_date");

    if (fields::player_id(record.id, map::field(path, "id"), errors) == 0) return std::nullopt;
    return std::pair{player_of(record.id), std::move(details)};
}

// Copies the texts as they stand. `info_from_dto` reports an empty one, so texts held empty have
// to be made absent before the record is written if it is to read back.
dto::document::TournamentInfoDto info_to_dto(const TournamentInfo& info) {
    dto::document::TournamentInfoDto record;
    record.name = info.name;
    record.place = info.place;
    record.federation = info.federation;
    record.start_date = info.start_date;
    record.end_date = info.end_date;
    record.chief_arbiter = info.chief_arbiter;
    record.deputy_chief_arbiters = info.deputy_chief_arbiters;
    record.time_control = info.time_control;
    record.national_rating_federation = info.national_rating_federation;
    return record;
}

TournamentInfo info_from_dto(const dto::document::TournamentInfoDto& record, std::uint32_t version, Errors& errors) {
    constexpr std::string_view kPath = "tournament";
    TournamentInfo info;
    info.name = fields::text(record.name, map::field(kPath, "name"), errors);
    info.place = fields::text(record.place, map::field(kPath, "place"), errors);
    info.federation = fields::text(record.federation, map::field(kPath, "federation"), errors);
    info.start_date = fields::text(record.start_date, map::field(kPath, "start_date"), errors);
    info.end_date = fields::text(record.end_date, map::field(kPath, "end_date"), errors);
    info.chief_arbiter = fields::text(record.chief_arbiter, map::field(kPath, "chief_arbiter"), errors);
    info.time_control = fields::text(record.time_control, map::field(kPath, "time_control"), errors);
    // Known from schema version 7 on. At version 6 or lower a given value, even an empty one,
    // yields the unknown-field error alone and is dropped.
    if (record.national_rating_federation && version <= 6) {
        errors.add(fields::not_in_version(kPath, "national_rating_federation", version));
    } else {
        info.national_rating_federation =
            fields::text(record.national_rating_federation, map::field(kPath, "national_rating_federation"), errors);
    }
    // An empty name is reported and its place kept with a blank, so the list stays as long as the
    // one given: for "A", "", "B" the error points at index 1 and three entries result.
    std::vector<std::string> deputies;
    for (std::size_t i = 0; i < record.deputy_chief_arbiters.size(); ++i) {
        const std::optional<std::string> name = fields::text(
            record.deputy_chief_arbiters[i], map::item(kPath, "deputy_chief_arbiters", i), errors);
        deputies.push_back(name.value_or(""));
    }
    return std::move(info).with_deputy_chief_arbiters(std::move(deputies));
}

// The kind is told by its optional bye: without one the announcement is an absence, with one a
// requested bye that carries its value. The cast goes by number, so `ByeValue` and `ByeValueDto`
// must keep the same numbering; reordering one of them would change what is saved.
AnnouncementDto announcement_to_dto(const ContentAnnouncement& announcement) {
    const dto::result::PointsDto points{announcement.points.numerator(), announcement.points.denominator()};
    const std::uint32_t round = announcement.round.value();
    const std::uint64_t player = announcement.player.value();
    if (!announcement.kind.bye) return AnnouncementDto{AnnouncementDto::Absence{round, player, points}};
    return AnnouncementDto{
        AnnouncementDto::RequestedBye{round, player, static_cast<ByeValueDto>(*announcement.kind.bye), points}};
}

// One generic lambda serves both kinds of record, since each has a round, a player and points. All
// three are checked before none is returned, so an announcement with round 0 and player 0 reports
// both.
std::optional<ContentAnnouncement> announcement_from(const AnnouncementDto& record, std::size_t index, Errors& errors) {
    const std::string path = fmt::format("announcements[{}]", index);
    return std::visit(
        [&](const auto& given) -> std::optional<ContentAnnouncement> {
            const bool round_ok = fields::round(given.round, map::field(path, "round"), errors) != 0;
            const bool player_ok = fields::player_id(given.player, map::field(path, "player"), errors) != 0;
            auto points = quorvane_application::types::Points::make(given.points.numerator, given.points.denominator);
            if (!points.ok()) {
                // The refusal's own text, its code in front, under the reader's code.
                errors.add(FieldError(map::field(path, "points"), error::kInvalidValue,
                                      fmt::format("{}: {}", points.error().code(), points.error().message())));
            }
            if (!round_ok || !player_ok || !points.ok()) return std::nullopt;

            AnnouncementKind kind = AnnouncementKind::absence();
            // Has to be decided at compile time: the lambda is also instantiated for an absence,
            // which is built without a bye value. The cast back relies on the same shared
            // numbering as the writer's.
            if constexpr (std::is_same_v<std::decay_t<decltype(given)>, AnnouncementDto::RequestedBye>)
                kind = AnnouncementKind::requested_bye(static_cast<ByeValue>(given.value));
            return ContentAnnouncement{round_of(given.round), player_of(given.player), kind, std::move(points).value()};
        },
        record.value);
}

dto::document::OverrideDto override_to_dto(const OverrideRecord& record) {
    return {record.round.value(), record.reason_code, record.explanation, record.rules};
}

// Only the round is checked here. The reason code, the explanation and the rules are carried over
// unexamined.
std::optional<OverrideRecord> override_from(const dto::document::OverrideDto& record, std::size_t index, Errors& errors) {
    if (fields::round(record.round, fmt::format("overrides[{}].round", index), errors) == 0) return std::nullopt;
    return OverrideRecord{round_of(record.round), record.reason_code, record.explanation, record.rules};
}

dto::document::StartingListDto starting_list_to(const StartingListSettings& settings) {
    dto::document::StartingListDto record;
    // The pairs are written in their order of precedence in the specification, each key as the
    // word that `order::from_name` turns back into a key on reading.
    for (const order::OrderPair& pair : settings.specification.pairs())
        record.order.push_back({std::string(quorvane_application::errors::word(pair.key)),
                                pair.descending ? dto::document::DirectionDto::Descending
                                                : dto::document::DirectionDto::Ascending});
    for (const settings::RenumberingRecord& renumbering : settings.renumberings) {
        dto::document::RenumberingDto written;
        written.after_round = renumbering.after_round;
        // Converted by number, as the reader does in reverse, so the two reason enums must stay
        // numbered alike.
        written.reason = static_cast<dto::document::NumberingReasonDto>(renumbering.reason);
        for (const settings::TpnChange& change : renumbering.numbers)
            written.numbers.push_back({change.player.value(), change.before, change.after});
        record.renumberings.push_back(std::move(written));
    }
    return record;
}

StartingListSettings starting_list_from(const dto::document::StartingListDto& record, Errors& errors) {
    StartingListSettings result;

    std::vector<order::OrderPair> pairs;
    // Turns false at the first unknown key. The specification is then not built at all, since
    // judging the pairs left over could report a problem the document does not have. With the
    // second of three keys unknown, the one error is at `starting_list.order[1].key` and the
    // result keeps its initial specification. An empty order leaves this true, so `make` decides
    // about it.
    bool every_key = true;
    for (std::size_t i = 0; i < record.order.size(); ++i) {
        auto key = order::from_name(record.order[i].key);
        if (!key.ok()) {
            errors.refuse(fmt::format("starting_list.order[{}].key", i), key.error());
            every_key = false;
            continue;
        }
        pairs.push_back({key.value(), record.order[i].direction == dto::document::DirectionDto::Descending});
    }
    if (every_key) {
        auto specification = order::OrderSpecification::make(std::move(pairs));
        if (specification.ok()) result = std::move(result).with_specification(std::move(specification).value());
        else errors.refuse("starting_list.order", specification.error());
    }

    for (std::size_t i = 0; i < record.renumberings.size(); ++i) {
        const dto::document::RenumberingDto& given = record.renumberings[i];
        const std::string path = fmt::format("starting_list.renumberings[{}]", i);
        // The returned number is ignored here and tested after the loop, so the changes of a
        // renumbering with round 0 are still checked.
        fields::round(given.after_round, map::field(path, "after_round"), errors);
        std::vector<settings::TpnChange> kept;
        for (std::size_t j = 0; j < given.numbers.size(); ++j) {
            const dto::document::TpnChangeDto& change = given.numbers[j];
            const std::string number_path = map::item(path, "numbers", j);
            const bool player_ok = fields::player_id(change.player, map::field(number_path, "player"), errors) != 0;
            // Both numbers are tested, so a change with 0 before and 0 after gives two errors,
            // each under its own key.
            for (const auto& [value, key] : {std::pair{change.before, "before"}, std::pair{change.after, "after"}}) {
                if (value == 0)
                    errors.add(FieldError(map::field(number_path, key), error::kInvalidValue,
                                          "a tournament pairing number is a positive integer"));
            }
            // A faulty change is dropped by itself. For player 7 going from 3 to 0, `after` is
            // reported and this entry left out, while its neighbours stay in the renumbering.
            if (player_ok && change.before != 0 && change.after != 0)
                kept.push_back({player_of(change.player), change.before, change.after});
        }
        if (given.after_round != 0)
            result = std::move(result).with_renumbering(
                {std::move(kept), given.after_round, static_cast<settings::RenumberingReason>(given.reason)});
    }
    return result;
}

// The rounds are written in the order `round_dates()` gives them, and the reader demands that they
// strictly ascend.
dto::document::RatingReportInputsDto report_inputs_to(const ReportInputs& given) {
    dto::document::RatingReportInputsDto record;
    for (const auto& [round, date] : given.round_dates()) record.round_dates.push_back({round, date.display()});
    if (given.time_control_code()) record.time_control_code = given.time_control_code()->text();
    if (given.rating_list()) record.rating_list = std::string(inputs::word(*given.rating_list()));
    return record;
}

// `prefix` is put in front of each key with no separator added, so one that is not empty must
// bring its own dot. An empty prefix gives paths such as `round_dates[0].round`.
ReportInputs report_inputs_from_dto(const dto::document::RatingReportInputsDto& record, std::string_view prefix,
                                    Errors& errors) {
    ReportInputs result;
    // The highest round seen so far; each new one must exceed it. Starting at 0 means that a first
    // round of 1 passes, while a round 0 gets this error on top of the one for not being positive.
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < record.round_dates.size(); ++i) {
        const dto::document::RoundDateDto& given = record.round_dates[i];
        const std::string path = fmt::format("{}round_dates[{}]", prefix, i);
        const std::uint32_t round = fields::round(given.round, path + ".round", errors);
        if (round <= largest)
            errors.add(FieldError(path + ".round", error::kInvalidValue,
                                  "round dates are ordered by round, each round at most once."));
        // Taking the maximum keeps a misplaced low round from lowering the bar. For rounds 1, 3,
        // 2, 3 the 2 is reported and the bar stays at 3, so the repeated 3 is reported too; with a
        // plain assignment it would pass as greater than 2.
        largest = std::max(largest, round);
        auto date = inputs::CalendarDate::parse(given.date);
        // The date is parsed even when the round was faulty, so both problems are reported. It is
        // stored for a round that is not 0, even one out of order.
        if (!date.ok()) errors.refuse(path + ".date", date.error());
        else if (round != 0) result = result.with_round_date(round, date.value());
    }
    // Both remaining inputs are optional. One that does not parse is reported under its own key
    // and stays unset in the result.
    if (record.time_control_code) {
        auto code = inputs::TimeControlCode::parse(*record.time_control_code);
        if (code.ok()) result = result.with_time_control_code(std::move(code).value());
        else errors.refuse(fmt::format("{}time_control_code", prefix), code.error());
    }
    if (record.rating_list) {
        auto list = inputs::parse_rating_list(*record.rating_list);
        if (list.ok()) result = result.with_rating_list(list.value());
        else errors.refuse(fmt::format("{}rating_list", prefix), list.error());
    }
    return result;
}

}  // namespace quorvane_json::document::sections
