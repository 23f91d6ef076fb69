#include "quorvane_l10n_runtime/placeholder.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::placeholder {

PlaceholderValue::PlaceholderValue(Points value) : kind_(value) {
    if (value.denominator == 0) throw quorvane_core::Defect("a points argument with the denominator 0");
}

}  // namespace quorvane_l10n_runtime::placeholder
