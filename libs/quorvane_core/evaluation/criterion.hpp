#pragma once

#include "quorvane_core/base/static_text.hpp"

namespace quorvane_core::evaluation::criterion {

/// The identifier of a quality criterion ("c5" ... "c21" for the Dutch system). Criteria are
/// program data, so the identifier refers to static text and copies freely; identifiers compare
/// as their texts, byte for byte.
class CriterionId : public StaticText<CriterionId> {
public:
    using StaticText::StaticText;
};

}  // namespace quorvane_core::evaluation::criterion
