#pragma once

// The configuration values a decision needed and did not find: each a parameter with the scope
// key at which its read found no value.

#include <compare>
#include <set>
#include <string>

#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::procedures::missing {

using rules::config::parameter::ParameterId;
using rules::config::parameter::ScopeKey;

struct MissingValue {
    ParameterId parameter;
    ScopeKey at;

    // By the identifier's text (a shorter prefix first), then by the scope key.
    auto operator<=>(const MissingValue&) const = default;
    bool operator==(const MissingValue&) const = default;
};

using MissingSet = std::set<MissingValue>;

}  // namespace quorvane_core::procedures::missing
