/*
 * Writes an argument's value as the bare JSON of whichever alternative its variant holds, without
 * a tag.
 */
#include "quorvane_json/dto/arguments.hpp"

namespace quorvane_json::dto::arguments {

record::Json ArgumentValueDto::write_json(const ArgumentValueDto& value) {
    return std::visit([](const auto& form) { return record::to_json(form); }, value.value);
}

}  // namespace quorvane_json::dto::arguments
