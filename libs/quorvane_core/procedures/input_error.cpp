/*
 * Builds input errors either from two ruleset names that differ or from the parts of a domain
 * error.
 */
#include "quorvane_core/procedures/input_error.hpp"

#include <fmt/format.h>

namespace quorvane_core::procedures::input_error {

InputError InputError::ruleset_mismatch(std::string_view expected, std::string_view found) {
    // The error stores its code as a view, not a copy; a literal lives long enough for that.
    return InputError("SCH_RULESET_MISMATCH",
                      fmt::format("the snapshot names ruleset {}, the strategy pairs under {}", found, expected),
                      {Argument::text("expected", expected), Argument::text("found", found)});
}

InputError InputError::from(const domain::error::DomainError& error) {
    return InputError(error.code(), error.message(), error.arguments());
}

}  // namespace quorvane_core::procedures::input_error
