#pragma once

// What the tests of the tournament document share: the field errors a conversion appended, as
// (path, code, message) rows that print readably.

#include <string>
#include <tuple>
#include <vector>

#include "quorvane_json/error.hpp"
#include "quorvane_json/map/errors.hpp"

namespace quorvane_json::testing_support {

using ErrorRow = std::tuple<std::string, std::string, std::string>;

inline std::vector<ErrorRow> rows_of(const std::vector<error::FieldError>& errors) {
    std::vector<ErrorRow> rows;
    for (const error::FieldError& error : errors) rows.emplace_back(error.path(), error.code(), error.message());
    return rows;
}

/// The errors appended to a collector, as the document reader reports them: sorted, each once.
inline std::vector<ErrorRow> rows_of(map::Errors errors) {
    if (errors.empty()) return {};
    return rows_of(std::move(errors).sorted().errors());
}

}  // namespace quorvane_json::testing_support
