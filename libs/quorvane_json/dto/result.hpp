#pragma once

// The records of a round's results: exact points, and (below) the outcome of a seat and the
// record of a participant without a game.

#include <cstdint>

#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::result {

/// Exact points as a fraction, held as written: the mapping into the engine's points reduces
/// them and refuses a zero denominator.
struct PointsDto {
    std::int64_t numerator = 0;
    std::uint64_t denominator = 0;

    bool operator==(const PointsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PointsDto>("PointsDto", record::required("numerator", &PointsDto::numerator),
                                         record::required("denominator", &PointsDto::denominator));
    }
};

}  // namespace quorvane_json::dto::result
