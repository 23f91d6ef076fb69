/*
 * Describes the JSON shape of small value types at compile time: a static `json_record()` on a
 * struct, or a free `json_words()` for an enum, pairs JSON names with member pointers or words.
 * The descriptions nest as the types do, from the document through its section to rounds,
 * encounters, seats and outcomes, with settings beside the rounds. A tagged type holds a
 * `std::variant` whose alternatives each supply their own tag word. The structs compare by value
 * through defaulted `operator==`, so a test can compare a whole tree in one step.
 */
#pragma once

// Variants nested in their tagged value carry no default member initializers: the enclosing
// struct's std::variant must see them default-constructible before that struct is complete.
//
// Small records declared the way the document's records are, for the tests of the record rules
// and the codec frame: a document with a version and a section holding rounds, encounters and
// seats with tagged outcomes, words, tagged scopes and values, and a list of a kind without words.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::testing_support {

using dto::result::PointsDto;

// The first three alternatives are empty, so the variant's active index is what tells them apart.
// Being first, `Win` is what a default-constructed value holds; an unset outcome therefore looks
// the same as a win.
struct NominalDto {
    struct Win {
        bool operator==(const Win&) const = default;
        static constexpr auto json_record() { return record::variant<Win>("WIN"); }
    };
    struct Draw {
        bool operator==(const Draw&) const = default;
        static constexpr auto json_record() { return record::variant<Draw>("DRAW"); }
    };
    struct Loss {
        bool operator==(const Loss&) const = default;
        static constexpr auto json_record() { return record::variant<Loss>("LOSS"); }
    };
    struct Special {
        std::string code;
        bool operator==(const Special&) const = default;
        static constexpr auto json_record() { return record::variant<Special>("SPECIAL", record::required("code", &Special::code)); }
    };
    std::variant<Win, Draw, Loss, Special> value;
    bool operator==(const NominalDto&) const = default;
    // The record name is a separate string and differs from the C++ type name here, so renaming
    // the struct leaves it unchanged.
    static constexpr auto json_record() { return record::tagged<NominalDto>("NominalOutcomeDto", &NominalDto::value); }
};

struct RealizationDto {
    struct Played {
        bool operator==(const Played&) const = default;
        static constexpr auto json_record() { return record::variant<Played>("PLAYED"); }
    };
    struct Other {
        std::string code;
        // Without an initializer, `Other o;` leaves this indeterminate, while `Other{}` makes it
        // false. Tests that compare such a value must set it or use braces.
        bool played;
        bool operator==(const Other&) const = default;
        static constexpr auto json_record() {
            return record::variant<Other>("OTHER", record::required("code", &Other::code), record::required("played", &Other::played));
        }
    };
    std::variant<Played, Other> value;
    bool operator==(const RealizationDto&) const = default;
    static constexpr auto json_record() { return record::tagged<RealizationDto>("RealizationDto", &RealizationDto::value); }
};

// The three parts are required keys, including the two tagged ones. A value-initialized outcome
// holds `Win` and `Played`, the first alternatives of their variants.
struct OutcomeDto {
    PointsDto points;
    NominalDto nominal;
    RealizationDto realization;
    bool operator==(const OutcomeDto&) const = default;
    static constexpr auto json_record() {
        return record::object<OutcomeDto>("OutcomeDto", record::required("points", &OutcomeDto::points),
                                          record::required("nominal", &OutcomeDto::nominal),
                                          record::required("realization", &OutcomeDto::realization));
    }
};

struct SeatDto {
    std::uint64_t participant = 0;
    std::string role;
    // An empty optional keeps a seat with no outcome distinct from one whose outcome has default
    // contents. The member is declared through `record::optional`, unlike the two keys before it.
    std::optional<OutcomeDto> outcome;
    bool operator==(const SeatDto&) const = default;
    static constexpr auto json_record() {
        return record::object<SeatDto>("SeatDto", record::required("participant", &SeatDto::participant),
                                       record::required("role", &SeatDto::role), record::optional("outcome", &SeatDto::outcome));
    }
};

struct EncounterDto {
    std::uint64_t id = 0;
    std::vector<SeatDto> seats;
    bool operator==(const EncounterDto&) const = default;
    static constexpr auto json_record() {
        return record::object<EncounterDto>("EncounterDto", record::required("id", &EncounterDto::id),
                                            record::required("seats", &EncounterDto::seats));
    }
};

enum class ProvenanceDto : std::uint8_t { Generated, Manual, ManualOverride };
// An enum can't have a member function, so its description is a free overload chosen by the type
// of the unnamed parameter. The words name no enumerators and are tied to them by order alone:
// `Generated` is 0 and goes with the first word, `ManualOverride` is 2 and goes with the third.
// Reordering one list requires reordering the other.
constexpr auto json_words(ProvenanceDto) {
    return record::words<ProvenanceDto>("ProvenanceDto", "GENERATED", "MANUAL", "MANUAL_OVERRIDE");
}

/// A kind with no words: no element of a list of it can be read.
enum class NoFactDto : std::uint8_t {};
// The record name is given and no words follow it. The type remains a complete enum, so a vector
// of it can be declared, compared and left empty like any other.
constexpr auto json_words(NoFactDto) { return record::words<NoFactDto>("NoFactDto"); }

struct RoundDto {
    std::uint32_t number = 0;
    ProvenanceDto provenance = ProvenanceDto::Generated;
    std::vector<EncounterDto> encounters;
    bool operator==(const RoundDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RoundDto>("RoundDto", record::required("number", &RoundDto::number),
                                        record::required("provenance", &RoundDto::provenance),
                                        record::required("encounters", &RoundDto::encounters));
    }
};

// `Tournament` carries no data and `Round` adds a round number, so two round scopes are equal only
// when their numbers match. A default-constructed scope is the tournament one.
struct ScopeDto {
    struct Tournament {
        bool operator==(const Tournament&) const = default;
        static constexpr auto json_record() { return record::variant<Tournament>("TOURNAMENT"); }
    };
    struct Round {
        std::uint32_t round;
        bool operator==(const Round&) const = default;
        static constexpr auto json_record() { return record::variant<Round>("ROUND", record::required("round", &Round::round)); }
    };
    std::variant<Tournament, Round> value;
    bool operator==(const ScopeDto&) const = default;
    static constexpr auto json_record() { return record::tagged<ScopeDto>("ScopeKeyDto", &ScopeDto::value); }
};

// Both alternatives use the key `value` but with different types, so the tag must decide how that
// key is read: as a signed 64-bit integer under `INTEGER`, as a `PointsDto` under `POINTS`.
struct ValueDto {
    struct Integer {
        std::int64_t value;
        bool operator==(const Integer&) const = default;
        static constexpr auto json_record() { return record::variant<Integer>("INTEGER", record::required("value", &Integer::value)); }
    };
    struct Points {
        PointsDto value;
        bool operator==(const Points&) const = default;
        static constexpr auto json_record() { return record::variant<Points>("POINTS", record::required("value", &Points::value)); }
    };
    std::variant<Integer, Points> value;
    bool operator==(const ValueDto&) const = default;
    static constexpr auto json_record() { return record::tagged<ValueDto>("ParameterValueDto", &ValueDto::value); }
};

// The key `value` occurs at two levels: the setting's `value` is a tagged object, which has a
// `value` key of its own. An error path through a setting can thus contain the name twice.
struct SettingDto {
    ScopeDto at;
    ValueDto value;
    bool operator==(const SettingDto&) const = default;
    static constexpr auto json_record() {
        return record::object<SettingDto>("SettingDto", record::required("at", &SettingDto::at), record::required("value", &SettingDto::value));
    }
};

// Brings the three kinds of member declaration together in one record: `required`, `defaulted` for
// the two lists that start empty, and `optional` for the note. Changing how one member is declared
// changes what the tests using this section exercise.
struct SectionDto {
    std::uint32_t schema_version = 0;
    std::vector<RoundDto> rounds;
    std::vector<SettingDto> settings;
    std::vector<NoFactDto> facts;
    // An absent note and an empty text are different values here, and `operator==` tells them
    // apart.
    std::optional<std::string> note;
    bool operator==(const SectionDto&) const = default;
    static constexpr auto json_record() {
        return record::object<SectionDto>("SectionDto", record::required("schema_version", &SectionDto::schema_version),
                                          record::required("rounds", &SectionDto::rounds),
                                          record::defaulted("settings", &SectionDto::settings),
                                          record::defaulted("facts", &SectionDto::facts),
                                          record::optional("note", &SectionDto::note));
    }
};

// The document and its section each have their own `schema_version`. Nothing in these types ties
// the two together, so a test must set both, and equality compares both.
struct DocumentDto {
    std::uint32_t schema_version = 0;
    SectionDto snapshot;
    bool operator==(const DocumentDto&) const = default;
    static constexpr auto json_record() {
        return record::object<DocumentDto>("DocumentDto", record::required("schema_version", &DocumentDto::schema_version),
                                           record::required("snapshot", &DocumentDto::snapshot));
    }
};

}  // namespace quorvane_json::testing_support
