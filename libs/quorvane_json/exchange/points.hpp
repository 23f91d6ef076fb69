#pragma once

// Exact points as the exchange records write them.

#include "quorvane_core/domain/points.hpp"
#include "quorvane_json/dto/result.hpp"

namespace quorvane_json::exchange {

/// The numerator and denominator of the points, which are kept in lowest terms.
inline quorvane_json::dto::result::PointsDto points_dto(const quorvane_core::domain::points::Points& points) {
    return {points.numerator(), points.denominator()};
}

}  // namespace quorvane_json::exchange
