#pragma once

// A refusal's arguments converted into the records the user interface reads (dto/arguments.hpp).
// The records are written through the codec: indented inside documents and exchange texts
// (`codec::write_document`), on one line in replies (`codec::write_compact`), or kept as a JSON
// value (`record::to_json`; converted to an `nlohmann::json`, whose objects sort their keys).

#include <span>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_json/dto/arguments.hpp"

namespace quorvane_json::arguments {

/// The value's record: integers and points copied; a participant's identifier, and its pairing
/// number and name when it has them; text, keyword, parameter, code and path values as their
/// text (a keyword as the chosen word only); a list item by item.
dto::arguments::ArgumentValueDto argument_value_dto(const quorvane_core::arguments::ArgumentValue& value);

/// The name, the word of the value's kind, and the value's record.
dto::arguments::ArgumentDto argument_dto(const quorvane_core::arguments::Argument& argument);

/// One record per argument, in the same order.
std::vector<dto::arguments::ArgumentDto> argument_dtos(std::span<const quorvane_core::arguments::Argument> arguments);

}  // namespace quorvane_json::arguments
