/*
 * Declares the JSON shapes of configured values and of random draws, each struct describing its
 * own keys through `json_record`. A scope, a value and a recording point are tagged variants: the
 * alternative held gives the word, and its members give the remaining keys. The configured value
 * and the random event are plain objects built from these, and the configuration holds a list of
 * each. The structs only hold and describe data; apart from the types and the words, nothing here
 * checks what a value means.
 */
#pragma once

// The records of a tournament's configuration: the values set at each scope with their sources,
// and the values drawn at random with how and when they were drawn. A value drawn at random is
// written only as its random event.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::config {

/// Where a value applies: {"kind": "TOURNAMENT"}, or ROUND, PARTICIPANT or GROUP with its number
/// or identifier under "round", "participant" or "group".
struct ScopeKeyDto {
    // Has no members, so the word alone is the whole scope. As the first alternative it is also
    // what a default-constructed scope holds.
    struct Tournament {
        bool operator==(const Tournament&) const = default;
        static constexpr auto json_record() { return record::variant<Tournament>("TOURNAMENT"); }
    };
    struct Round {
        std::uint32_t round;
        bool operator==(const Round&) const = default;
        static constexpr auto json_record() { return record::variant<Round>("ROUND", record::required("round", &Round::round)); }
    };
    struct Participant {
        // Identifiers are 64 bits wide, while the round and group numbers beside them are 32, so
        // code that handles all scopes alike must use the wider type.
        std::uint64_t participant;
        bool operator==(const Participant&) const = default;
        static constexpr auto json_record() {
            return record::variant<Participant>("PARTICIPANT", record::required("participant", &Participant::participant));
        }
    };
    struct Group {
        std::uint32_t group;
        bool operator==(const Group&) const = default;
        static constexpr auto json_record() { return record::variant<Group>("GROUP", record::required("group", &Group::group)); }
    };

    std::variant<Tournament, Round, Participant, Group> value;

    // Compares the alternative first and its members after, so round 3 and group 3 are different
    // scopes although they hold the same number.
    bool operator==(const ScopeKeyDto&) const = default;
    static constexpr auto json_record() { return record::tagged<ScopeKeyDto>("ScopeKeyDto", &ScopeKeyDto::value); }
};

/// A parameter's value, its payload under "value": BOOLEAN, INTEGER, POINTS or CHOICE (the
/// option's name).
struct ParameterValueDto {
    // The first alternative, so a default-constructed parameter value is a boolean false, not an
    // empty state. Code that builds a value must set it explicitly.
    struct Boolean {
        bool value;
        bool operator==(const Boolean&) const = default;
        static constexpr auto json_record() { return record::variant<Boolean>("BOOLEAN", record::required("value", &Boolean::value)); }
    };
    struct Integer {
        std::int64_t value;
        bool operator==(const Integer&) const = default;
        static constexpr auto json_record() { return record::variant<Integer>("INTEGER", record::required("value", &Integer::value)); }
    };
    // The payload is itself a record, so the points object is nested under "value" and not spread
    // beside the tag.
    struct Points {
        result::PointsDto value;
        bool operator==(const Points&) const = default;
        static constexpr auto json_record() { return record::variant<Points>("POINTS", record::required("value", &Points::value)); }
    };
    // Holds the option's name as plain text, so an unknown option still fits the record and has to
    // be caught where the parameter is known.
    struct Choice {
        std::string value;
        bool operator==(const Choice&) const = default;
        static constexpr auto json_record() { return record::variant<Choice>("CHOICE", record::required("value", &Choice::value)); }
    };

    std::variant<Boolean, Integer, Points, Choice> value;

    bool operator==(const ParameterValueDto&) const = default;
    static constexpr auto json_record() {
        return record::tagged<ParameterValueDto>("ParameterValueDto", &ParameterValueDto::value);
    }
};

/// When a random value was recorded: before a round.
struct RecordingPointDto {
    struct BeforeRound {
        std::uint32_t round;
        bool operator==(const BeforeRound&) const = default;
        static constexpr auto json_record() {
            return record::variant<BeforeRound>("BEFORE_ROUND", record::required("round", &BeforeRound::round));
        }
    };

    // A variant even with a single alternative, so the JSON carries the tag and another kind of
    // recording point can be added without changing the form of this one.
    std::variant<BeforeRound> value;

    bool operator==(const RecordingPointDto&) const = default;
    static constexpr auto json_record() {
        return record::tagged<RecordingPointDto>("RecordingPointDto", &RecordingPointDto::value);
    }
};

/// Where a value came from, in the order of the engine's value sources.
enum class ValueSourceDto : std::uint8_t {
    RulesetDerived,
    TournamentDefined,
    OrganizerDefined,
    RandomlyDetermined,
    ExternallySupplied,
    ImplementationDefault,
};
// The words stand in the order of the enumerators: `RandomlyDetermined`, with the number 3, goes
// with the fourth word. Inserting or moving an enumerator means changing this list in the same
// place. The parameter is unnamed because only its type matters, to select the overload.
constexpr auto json_words(ValueSourceDto) {
    return record::words<ValueSourceDto>("ValueSourceDto", "RULESET_DERIVED", "TOURNAMENT_DEFINED", "ORGANIZER_DEFINED",
                                         "RANDOMLY_DETERMINED", "EXTERNALLY_SUPPLIED", "IMPLEMENTATION_DEFAULT");
}

struct ConfiguredValueDto {
    // The parameter is named by text, so the record accepts any string here, and the same
    // parameter may occur in several entries with different scopes.
    std::string parameter;
    ScopeKeyDto at;
    ParameterValueDto value;
    ValueSourceDto source = ValueSourceDto::RulesetDerived;

    bool operator==(const ConfiguredValueDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ConfiguredValueDto>("ConfiguredValueDto",
                                                  record::required("parameter", &ConfiguredValueDto::parameter),
                                                  record::required("at", &ConfiguredValueDto::at),
                                                  record::required("value", &ConfiguredValueDto::value),
                                                  record::required("source", &ConfiguredValueDto::source));
    }
};

// Has the same first three members as a configured value, but carries the method and the recording
// point in place of a source.
struct RandomEventDto {
    std::string parameter;
    ScopeKeyDto at;
    ParameterValueDto value;
    std::string method;
    RecordingPointDto recorded_at;

    bool operator==(const RandomEventDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RandomEventDto>("RandomEventDto", record::required("parameter", &RandomEventDto::parameter),
                                              record::required("at", &RandomEventDto::at),
                                              record::required("value", &RandomEventDto::value),
                                              record::required("method", &RandomEventDto::method),
                                              record::required("recorded_at", &RandomEventDto::recorded_at));
    }
};

/// The configuration: both lists may be left out, and read as empty.
struct ConfigurationDto {
    // These keys use `defaulted` where the standings record uses `required` for its lists, so a
    // document without them can still be read.
    std::vector<ConfiguredValueDto> values;
    std::vector<RandomEventDto> random_events;

    bool operator==(const ConfigurationDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ConfigurationDto>("ConfigurationDto", record::defaulted("values", &ConfigurationDto::values),
                                                record::defaulted("random_events", &ConfigurationDto::random_events));
    }
};

}  // namespace quorvane_json::dto::config
