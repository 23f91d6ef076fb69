/*
 * Builds the paths under which refusals are reported and holds the collector's operations that
 * need no template. Conversions append as they go, and the final step puts the refusals in order
 * and drops repeats.
 */
#include "quorvane_json/map/errors.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace quorvane_json::map {

std::string field(std::string_view record_path, std::string_view key) {
    if (record_path.empty()) return std::string(key);
    return fmt::format("{}.{}", record_path, key);
}

std::string item(std::string_view record_path, std::string_view key, std::size_t index) {
    // Element 3 of seats in the record at rounds[0] becomes rounds[0].seats[3]; with an empty
    // record path it is seats[3].
    return fmt::format("{}[{}]", field(record_path, key), index);
}

bool Errors::config(std::string path,
                    quorvane_core::Result<void, quorvane_core::rules::config::error::ConfigurationError> result) {
    if (result.ok()) return true;
    refuse(std::move(path), result.error());
    return false;
}

void Errors::with(std::vector<quorvane_core::arguments::Argument> arguments) {
    if (errors_.empty()) return;
    errors_.back() = std::move(errors_.back()).with_arguments(std::move(arguments));
}

CodecError Errors::sorted() && {
    // Sorting must come first, because unique removes only neighbours that are equal.
    std::sort(errors_.begin(), errors_.end());
    errors_.erase(std::unique(errors_.begin(), errors_.end()), errors_.end());
    return CodecError(std::move(errors_));
}

std::optional<quorvane_core::domain::points::Points> points_from_dto(const dto::result::PointsDto& points,
                                                                     std::string path, Errors& errors) {
    return errors.domain(std::move(path), quorvane_core::domain::points::Points::make(points.numerator, points.denominator));
}

}  // namespace quorvane_json::map
