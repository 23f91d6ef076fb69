/*
 * Gives each section of the tournament document a plain struct and a `json_record` that ties its
 * members to JSON keys. `TournamentDocumentDto` at the end gathers the sections; the smaller
 * records come before it because each must be complete where it is used. Most of the checking is
 * left to the conversions: one struct may cover several schema versions, and a zero number or an
 * unknown order key can be held here so that it can be reported with its path. Optional members
 * keep an absent key apart from a present one, which the version checks need.
 */
#pragma once

// The records of the tournament document: the frame of sixteen keys and the records of its own
// sections (device identity, tournament information, players, announcements, overrides,
// standings settings, starting list, rating-report inputs). The snapshot, the decision policy,
// the publication settings, the registration and the pairing records have their own modules.
//
// The reader accepts every declared key in every schema version; which keys a version allows is
// decided by the conversions (document.hpp), which report a key out of its version as a field
// error.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_json/dto/diagnostics.hpp"
#include "quorvane_json/dto/missing_results.hpp"
#include "quorvane_json/dto/publication.hpp"
#include "quorvane_json/dto/registration.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/dto/snapshot.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::document {

/// The device that saved the document.
struct DeviceIdentityDto {
    // Both texts are required once the record is present; a document without a device leaves out
    // the whole `saved_by` key instead.
    std::string id;
    std::string label;

    bool operator==(const DeviceIdentityDto&) const = default;
    // The keys are listed by hand while the comparison covers the members by itself. A member
    // added to a struct but not to its `json_record` would count in comparisons and yet never
    // reach the JSON.
    static constexpr auto json_record() {
        return record::object<DeviceIdentityDto>("DeviceIdentityDto", record::required("id", &DeviceIdentityDto::id),
                                                 record::required("label", &DeviceIdentityDto::label));
    }
};

/// The tournament's presentation data; every text free, none empty.
struct TournamentInfoDto {
    // An absent text is an empty optional, not an empty string. The type can hold an empty string
    // as well, so the rule that none is empty has to be kept by the code that fills or reads the
    // record.
    std::optional<std::string> name;
    std::optional<std::string> place;
    std::optional<std::string> federation;
    // The dates are plain text here, so nothing in the record ensures that they are well formed or
    // that the end follows the start.
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    // An empty list is written by leaving out the key, and a missing key is read as an empty list,
    // so unlike the texts this member needs no optional.
    std::vector<std::string> deputy_chief_arbiters;
    std::optional<std::string> time_control;
    std::optional<std::string> national_rating_federation;

    bool operator==(const TournamentInfoDto&) const = default;
    static constexpr auto json_record() {
        using R = TournamentInfoDto;
        return record::object<R>("TournamentInfoDto", record::optional("name", &R::name), record::optional("place", &R::place),
                                 record::optional("federation", &R::federation),
                                 record::optional("start_date", &R::start_date), record::optional("end_date", &R::end_date),
                                 record::optional("chief_arbiter", &R::chief_arbiter),
                                 record::defaulted_omitted_when_empty("deputy_chief_arbiters", &R::deputy_chief_arbiters),
                                 record::optional("time_control", &R::time_control),
                                 record::optional("national_rating_federation", &R::national_rating_federation));
    }
};

/// One player, in either shape: the earlier one (`name`, `rating`, the title as free text) of
/// schema versions 1 to 6, or the current one (`surname`, `given_name`, two ratings, a title code
/// or an unrecognized title) written from 7 on.
struct PlayerDto {
    // The only required key, because it is the only one that both shapes always have. The default
    // 0 is not a usable identifier: the conversions return no player for it.
    std::uint64_t id = 0;
    std::optional<std::string> surname;
    std::optional<std::string> given_name;
    // Belongs to the earlier shape, where the current one has `surname` and `given_name`. The
    // record can hold all three at once, so the reader for the version has to decide which are
    // allowed.
    std::optional<std::string> name;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    // The single rating of the earlier shape. It stays apart from the two current ratings, so
    // reading an old record does not have to decide here which of them it was.
    std::optional<std::uint32_t> rating;
    // One key with two meanings: free text in versions 1 to 6 and a title code from 7 on. It
    // cannot be interpreted without the schema version.
    std::optional<std::string> title;
    std::optional<std::string> unrecognized_title;
    std::optional<std::string> federation;
    // Kept as text, so the digits come back exactly as written, leading zeros included.
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;
    std::optional<std::string> birth_date;

    bool operator==(const PlayerDto&) const = default;
    // Only `id` is required, so a record that mixes both shapes or lacks a name still passes the
    // reader. Making another key required would shut out one of the two shapes.
    static constexpr auto json_record() {
        using R = PlayerDto;
        return record::object<R>(
            "PlayerDto", record::required("id", &R::id), record::optional("surname", &R::surname),
            record::optional("given_name", &R::given_name), record::optional("name", &R::name),
            record::optional("international_rating", &R::international_rating),
            record::optional("national_rating", &R::national_rating), record::optional("rating", &R::rating),
            record::optional("title", &R::title), record::optional("unrecognized_title", &R::unrecognized_title),
            record::optional("federation", &R::federation), record::optional("fide_id", &R::fide_id),
            record::optional("sex", &R::sex), record::optional("birth_date", &R::birth_date));
    }
};

/// The value of a requested bye.
enum class ByeValueDto : std::uint8_t { Full, Half, Zero };
// The words follow the order of the enumerators, as in the other word lists of these records; a
// new value must take the same position in both.
constexpr auto json_words(ByeValueDto) { return record::words<ByeValueDto>("ByeValueDto", "FULL", "HALF", "ZERO"); }

/// An announced absence or a requested bye for a round not yet paired.
struct AnnouncementDto {
    // The members have no defaults, so an absence should be built with all three values given;
    // leaving it uninitialized would leave the numbers indeterminate.
    struct Absence {
        std::uint32_t round;
        std::uint64_t player;
        result::PointsDto points;
        bool operator==(const Absence&) const = default;
        static constexpr auto json_record() {
            return record::variant<Absence>("ABSENCE", record::required("round", &Absence::round),
                                            record::required("player", &Absence::player),
                                            record::required("points", &Absence::points));
        }
    };
    // Carries both the kind of bye and its points. The points are stored and not worked out from
    // the kind, so code that changes one must see to the other.
    struct RequestedBye {
        std::uint32_t round;
        std::uint64_t player;
        ByeValueDto value;
        result::PointsDto points;
        bool operator==(const RequestedBye&) const = default;
        static constexpr auto json_record() {
            return record::variant<RequestedBye>("REQUESTED_BYE", record::required("round", &RequestedBye::round),
                                                 record::required("player", &RequestedBye::player),
                                                 record::required("value", &RequestedBye::value),
                                                 record::required("points", &RequestedBye::points));
        }
    };

    // A default-constructed announcement is an absence with round 0 and player 0, which is only a
    // placeholder until real values are assigned.
    std::variant<Absence, RequestedBye> value;

    bool operator==(const AnnouncementDto&) const = default;
    static constexpr auto json_record() { return record::tagged<AnnouncementDto>("AnnouncementDto", &AnnouncementDto::value); }
};

/// Why a manually paired round that departs from the engine's pairing was accepted.
struct OverrideDto {
    // Rounds count from 1. The default 0 marks a record not yet filled in, and the conversion
    // returns no override for it.
    std::uint32_t round = 0;
    std::string reason_code;
    std::string explanation;
    // The key is required even when there is nothing to list; an override without rules needs an
    // empty list, not a missing key.
    std::vector<std::string> rules;

    bool operator==(const OverrideDto&) const = default;
    static constexpr auto json_record() {
        return record::object<OverrideDto>("OverrideDto", record::required("round", &OverrideDto::round),
                                           record::required("reason_code", &OverrideDto::reason_code),
                                           record::required("explanation", &OverrideDto::explanation),
                                           record::required("rules", &OverrideDto::rules));
    }
};

// The standings conversion casts between this enum and the application's by number, so a change of
// order here changes the meaning of settings unless both enums change together.
enum class RemainingTiesDto : std::uint8_t { DrawingOfLots, Shared };
constexpr auto json_words(RemainingTiesDto) {
    return record::words<RemainingTiesDto>("RemainingTiesDto", "DRAWING_OF_LOTS", "SHARED");
}

// Cast by number in the standings conversion too, so its order must match the application's enum
// as well as the words below.
enum class SequenceSourceDto : std::uint8_t { TournamentDefined, ExternallySupplied };
constexpr auto json_words(SequenceSourceDto) {
    return record::words<SequenceSourceDto>("SequenceSourceDto", "TOURNAMENT_DEFINED", "EXTERNALLY_SUPPLIED");
}

// Holds the settings on both sides of a change, the replaced pair and the new pair, so a
// correction can be understood without working through the earlier ones.
struct TieBreakCorrectionDto {
    std::uint32_t before_round = 0;
    // Absent when there was no sequence before the correction. An empty list is something else:
    // the conversion tries to build a sequence from it.
    std::optional<std::vector<std::string>> replaced_sequence;
    RemainingTiesDto replaced_remaining_ties = RemainingTiesDto::DrawingOfLots;
    std::optional<std::vector<std::string>> sequence;
    // Required on both sides, unlike the sequences, because a rule for remaining ties is in force
    // whether or not there is a sequence.
    RemainingTiesDto remaining_ties = RemainingTiesDto::DrawingOfLots;

    bool operator==(const TieBreakCorrectionDto&) const = default;
    static constexpr auto json_record() {
        using R = TieBreakCorrectionDto;
        return record::object<R>("TieBreakCorrectionDto", record::required("before_round", &R::before_round),
                                 record::optional("replaced_sequence", &R::replaced_sequence),
                                 record::required("replaced_remaining_ties", &R::replaced_remaining_ties),
                                 record::optional("sequence", &R::sequence),
                                 record::required("remaining_ties", &R::remaining_ties));
    }
};

struct DrawingOfLotsDto {
    std::uint32_t round = 0;
    // Participant identifiers in the order drawn, so the position carries the result and the list
    // must not be sorted. A single 0 makes the reader drop the whole drawing.
    std::vector<std::uint64_t> order;
    std::optional<std::string> method;

    bool operator==(const DrawingOfLotsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<DrawingOfLotsDto>("DrawingOfLotsDto", record::required("round", &DrawingOfLotsDto::round),
                                                record::required("order", &DrawingOfLotsDto::order),
                                                record::optional("method", &DrawingOfLotsDto::method));
    }
};

/// The standings settings; also the record the rank-order command returns.
struct StandingsSettingsDto {
    // Goes with `sequence_source`: both present or both absent. Each is optional by itself here,
    // so a record with only one of them can be read and then reported by the standings conversion.
    std::optional<std::vector<std::string>> sequence;
    std::optional<SequenceSourceDto> sequence_source;
    RemainingTiesDto remaining_ties = RemainingTiesDto::DrawingOfLots;
    // Refused in a document of version 5, so it has to be optional: a default number could not be
    // told from one the document really gave.
    std::optional<std::uint32_t> unrated_rating;
    // Both lists are required keys, so a standings section without corrections or drawings still
    // has to carry them as empty lists.
    std::vector<TieBreakCorrectionDto> corrections;
    std::vector<DrawingOfLotsDto> drawings_of_lots;

    bool operator==(const StandingsSettingsDto&) const = default;
    static constexpr auto json_record() {
        using R = StandingsSettingsDto;
        return record::object<R>("StandingsSettingsDto", record::optional("sequence", &R::sequence),
                                 record::optional("sequence_source", &R::sequence_source),
                                 record::required("remaining_ties", &R::remaining_ties),
                                 record::optional("unrated_rating", &R::unrated_rating),
                                 record::required("corrections", &R::corrections),
                                 record::required("drawings_of_lots", &R::drawings_of_lots));
    }
};

enum class DirectionDto : std::uint8_t { Ascending, Descending };
// These words are in lower case, unlike those of the other enums here. The case is part of the
// document's format, so changing it for uniformity would alter what is written.
constexpr auto json_words(DirectionDto) { return record::words<DirectionDto>("DirectionDto", "ascending", "descending"); }

enum class NumberingReasonDto : std::uint8_t { Correction, LateEntries };
constexpr auto json_words(NumberingReasonDto) {
    return record::words<NumberingReasonDto>("NumberingReasonDto", "CORRECTION", "LATE_ENTRIES");
}

/// One key of the starting list's order; the word is checked by the conversion, not the reader.
struct OrderKeyDto {
    // Text and not an enum, so that an unknown word gets as far as the conversion, which reports
    // it at its path and falls back to the default order.
    std::string key;
    DirectionDto direction = DirectionDto::Ascending;

    bool operator==(const OrderKeyDto&) const = default;
    static constexpr auto json_record() {
        return record::object<OrderKeyDto>("OrderKeyDto", record::required("key", &OrderKeyDto::key),
                                           record::required("direction", &OrderKeyDto::direction));
    }
};

// One player's pairing number on both sides of a renumbering: player 12 moving from 5 to 4 has
// `before` 5 and `after` 4. The player is named by identifier because the number is the very thing
// that changes.
struct TpnChangeDto {
    std::uint64_t player = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;

    bool operator==(const TpnChangeDto&) const = default;
    static constexpr auto json_record() {
        return record::object<TpnChangeDto>("TpnChangeDto", record::required("player", &TpnChangeDto::player),
                                            record::required("before", &TpnChangeDto::before),
                                            record::required("after", &TpnChangeDto::after));
    }
};

struct RenumberingDto {
    // Must be positive to be kept; the conversion leaves out a renumbering whose round is 0, which
    // is also the default.
    std::uint32_t after_round = 0;
    NumberingReasonDto reason = NumberingReasonDto::Correction;
    std::vector<TpnChangeDto> numbers;

    bool operator==(const RenumberingDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RenumberingDto>("RenumberingDto", record::required("after_round", &RenumberingDto::after_round),
                                              record::required("reason", &RenumberingDto::reason),
                                              record::required("numbers", &RenumberingDto::numbers));
    }
};

// The section itself may be absent from the document, but once present it must have both keys,
// with an empty list where there were no renumberings.
struct StartingListDto {
    std::vector<OrderKeyDto> order;
    std::vector<RenumberingDto> renumberings;

    bool operator==(const StartingListDto&) const = default;
    static constexpr auto json_record() {
        return record::object<StartingListDto>("StartingListDto", record::required("order", &StartingListDto::order),
                                               record::required("renumberings", &StartingListDto::renumberings));
    }
};

// Each date names its round, so a list can skip rounds whose date is not known, and the position
// in the list has no meaning.
struct RoundDateDto {
    std::uint32_t round = 0;
    std::string date;

    bool operator==(const RoundDateDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RoundDateDto>("RoundDateDto", record::required("round", &RoundDateDto::round),
                                            record::required("date", &RoundDateDto::date));
    }
};

struct RatingReportInputsDto {
    // Required even when no date has been entered, while the two texts below are simply left out
    // when unset.
    std::vector<RoundDateDto> round_dates;
    std::optional<std::string> time_control_code;
    std::optional<std::string> rating_list;

    bool operator==(const RatingReportInputsDto&) const = default;
    static constexpr auto json_record() {
        using R = RatingReportInputsDto;
        return record::object<R>("RatingReportInputsDto", record::required("round_dates", &R::round_dates),
                                 record::optional("time_control_code", &R::time_control_code),
                                 record::optional("rating_list", &R::rating_list));
    }
};

/// The tournament document. The eight keys every schema version has are required; whether the
/// other eight must, may or must not be present is decided by the version gates.
struct TournamentDocumentDto {
    // The version that a record built in code starts with. The key is required when reading, so
    // this default never stands in for a version missing from a document.
    std::uint32_t schema_version = 11;
    std::string identity;
    std::optional<DeviceIdentityDto> saved_by;
    std::string content_fingerprint;
    diagnostics::DecisionPolicyDto decision_policy;
    std::optional<TournamentInfoDto> tournament;
    // One type serves all versions, so `schema_version` must be read before the players can be
    // converted: it decides which of the two shapes applies.
    std::vector<PlayerDto> players;
    std::vector<AnnouncementDto> announcements;
    std::vector<OverrideDto> overrides;
    std::optional<publication::PublicationSettingsDto> publication;
    std::optional<StandingsSettingsDto> standings;
    std::optional<StartingListDto> starting_list;
    std::optional<RatingReportInputsDto> rating_report;
    std::optional<registration::RegistrationDto> registration;
    // An optional list, so that a missing key stays different from an empty list. The version
    // gates need that difference to tell whether a document has the key at all.
    std::optional<std::vector<missing_results::PairingRecordDto>> pairing_records;
    snapshot::SnapshotDto snapshot;

    bool operator==(const TournamentDocumentDto&) const = default;
    static constexpr auto json_record() {
        using R = TournamentDocumentDto;
        // Making an optional key required here would reject documents of the versions that lack it
        // before the version gates could look at them.
        return record::object<R>(
            "TournamentDocumentDto", record::required("schema_version", &R::schema_version),
            record::required("identity", &R::identity), record::optional("saved_by", &R::saved_by),
            record::required("content_fingerprint", &R::content_fingerprint),
            record::required("decision_policy", &R::decision_policy), record::optional("tournament", &R::tournament),
            record::required("players", &R::players), record::required("announcements", &R::announcements),
            record::required("overrides", &R::overrides), record::optional("publication", &R::publication),
            record::optional("standings", &R::standings), record::optional("starting_list", &R::starting_list),
            record::optional("rating_report", &R::rating_report), record::optional("registration", &R::registration),
            record::optional("pairing_records", &R::pairing_records), record::required("snapshot", &R::snapshot));
    }
};

}  // namespace quorvane_json::dto::document
