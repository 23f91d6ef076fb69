#pragma once

// The records of a tournament document's registration section: for each participant the
// rating-list entries recorded for them and the details taken from which list. The records hold
// exactly what the JSON holds and check only its types, integer widths and keys; the form and
// vocabulary of every text, orders and uniqueness are judged by the mapping into the
// registration model (quorvane_json/registration.hpp) and by the checks of reopening.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_json/record/convert.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::registration {

/// What an entry gives for one kind of rating; none of the four is required.
struct EntryKindDto {
    std::optional<std::uint16_t> rating;
    std::optional<std::uint16_t> games;
    std::optional<std::uint16_t> k;
    std::optional<bool> inactive;

    bool operator==(const EntryKindDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<EntryKindDto>("EntryKindDto", optional("rating", &EntryKindDto::rating),
                                    optional("games", &EntryKindDto::games), optional("k", &EntryKindDto::k),
                                    optional("inactive", &EntryKindDto::inactive));
    }
};

/// One entry of a rating list as the list gave it.
struct EntryDto {
    std::string id;
    std::optional<std::string> fide_id;
    std::string name;
    std::optional<std::string> federation;
    std::optional<std::string> sex;
    std::optional<std::string> title;
    std::optional<std::string> women_title;
    std::vector<std::string> other_titles;  // absent reads as empty; left out when empty
    std::optional<std::string> foa_title;
    std::optional<std::uint16_t> birth_year;
    std::optional<EntryKindDto> standard;
    std::optional<EntryKindDto> rapid;
    std::optional<EntryKindDto> blitz;

    bool operator==(const EntryDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<EntryDto>(
            "EntryDto", required("id", &EntryDto::id), optional("fide_id", &EntryDto::fide_id),
            required("name", &EntryDto::name), optional("federation", &EntryDto::federation),
            optional("sex", &EntryDto::sex), optional("title", &EntryDto::title),
            optional("women_title", &EntryDto::women_title),
            defaulted_omitted_when_empty("other_titles", &EntryDto::other_titles),
            optional("foa_title", &EntryDto::foa_title), optional("birth_year", &EntryDto::birth_year),
            optional("standard", &EntryDto::standard), optional("rapid", &EntryDto::rapid),
            optional("blitz", &EntryDto::blitz));
    }
};

/// One rating list as recorded.
struct RecordedListDto {
    std::string identity;
    std::string name;
    std::string date;
    std::string date_source;
    std::optional<std::string> period;
    std::vector<std::string> ratings;
    std::optional<std::string> kind_source;
    std::string format;

    bool operator==(const RecordedListDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<RecordedListDto>(
            "RecordedListDto", required("identity", &RecordedListDto::identity),
            required("name", &RecordedListDto::name), required("date", &RecordedListDto::date),
            required("date_source", &RecordedListDto::date_source), optional("period", &RecordedListDto::period),
            required("ratings", &RecordedListDto::ratings), optional("kind_source", &RecordedListDto::kind_source),
            required("format", &RecordedListDto::format));
    }
};

/// One entry recorded for a participant and where it was found.
struct SourceDto {
    std::string publisher;
    std::string id_kind;
    std::string entry_id;
    RecordedListDto list;
    EntryDto entry;
    std::string definition;

    bool operator==(const SourceDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<SourceDto>("SourceDto", required("publisher", &SourceDto::publisher),
                                 required("id_kind", &SourceDto::id_kind), required("entry_id", &SourceDto::entry_id),
                                 required("list", &SourceDto::list), required("entry", &SourceDto::entry),
                                 required("definition", &SourceDto::definition));
    }
};

/// The value taken: an unsigned 32-bit integer written as a bare number, or a string. The JSON
/// type alone tells the two apart; anything else is refused as an invalid value.
struct TakenValueDto {
    std::variant<std::uint32_t, std::string> value;

    bool operator==(const TakenValueDto&) const = default;
    static bool read_json(record::Reader& reader, record::Value value, TakenValueDto& out);
    static record::Json write_json(const TakenValueDto& value);
};

/// One detail taken for the participant.
struct TakenDto {
    std::string detail;
    TakenValueDto value;
    std::string publisher;
    std::string id_kind;
    std::string list_identity;
    std::string list_date;
    std::optional<std::string> kind;
    std::optional<std::string> choice;

    bool operator==(const TakenDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<TakenDto>("TakenDto", required("detail", &TakenDto::detail),
                                required("value", &TakenDto::value), required("publisher", &TakenDto::publisher),
                                required("id_kind", &TakenDto::id_kind),
                                required("list_identity", &TakenDto::list_identity),
                                required("list_date", &TakenDto::list_date), optional("kind", &TakenDto::kind),
                                optional("choice", &TakenDto::choice));
    }
};

/// One participant's record.
struct RecordDto {
    std::uint64_t player = 0;
    std::vector<SourceDto> sources;
    std::vector<TakenDto> taken;

    bool operator==(const RecordDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<RecordDto>("RecordDto", required("player", &RecordDto::player),
                                 required("sources", &RecordDto::sources), required("taken", &RecordDto::taken));
    }
};

/// The section.
struct RegistrationDto {
    std::optional<std::string> rating;
    std::vector<RecordDto> records;

    bool operator==(const RegistrationDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        return object<RegistrationDto>("RegistrationDto", optional("rating", &RegistrationDto::rating),
                                       required("records", &RegistrationDto::records));
    }
};

}  // namespace quorvane_json::dto::registration
