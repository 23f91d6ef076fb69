/*
 * Reads the source from either kind of default; `validate` dereferences the result only after
 * ruling out None.
 */
#include "quorvane_core/rules/config/schema.hpp"

namespace quorvane_core::rules::config::schema {

std::optional<ValueSource> DefaultValue::source() const {
    if (const auto* value = std::get_if<Value>(&case_)) return value->source;
    if (const auto* parameter = std::get_if<Parameter>(&case_)) return parameter->source;
    return std::nullopt;
}

}  // namespace quorvane_core::rules::config::schema
