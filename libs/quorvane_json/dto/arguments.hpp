#pragma once

// The records in which a refusal's arguments travel to the user interface (written only):
//
//   {"name": "field", "kind": "text", "value": "denominator"}
//
// "kind" is the word of the argument's kind ("int", "points", "participant", "text", "keyword",
// "parameter", "code", "path", or "list<" and the element's word and ">"), and "value" is
// written by that kind: an integer, a points object, a participant object, a string, or an
// array of these.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/convert.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::arguments {

/// A participant as a refusal names it; the pairing number and the name are left out when the
/// argument has none.
struct ParticipantArgumentDto {
    std::uint64_t id = 0;
    std::optional<std::uint32_t> tpn;
    std::optional<std::string> name;

    bool operator==(const ParticipantArgumentDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ParticipantArgumentDto>("ParticipantArgumentDto",
                                                      record::required("id", &ParticipantArgumentDto::id),
                                                      record::optional("tpn", &ParticipantArgumentDto::tpn),
                                                      record::optional("name", &ParticipantArgumentDto::name));
    }
};

/// An argument's value, written bare: its form follows from the neighbouring "kind".
struct ArgumentValueDto {
    std::variant<std::int64_t, std::vector<ArgumentValueDto>, result::PointsDto, ParticipantArgumentDto, std::string> value;

    bool operator==(const ArgumentValueDto&) const = default;
    static record::Json write_json(const ArgumentValueDto& value);
};

struct ArgumentDto {
    std::string name;
    std::string kind;
    ArgumentValueDto value;

    bool operator==(const ArgumentDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ArgumentDto>("ArgumentDto", record::required("name", &ArgumentDto::name),
                                           record::required("kind", &ArgumentDto::kind),
                                           record::required("value", &ArgumentDto::value));
    }
};

}  // namespace quorvane_json::dto::arguments
