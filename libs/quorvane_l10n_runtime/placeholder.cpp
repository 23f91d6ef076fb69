/*
 * Checks a points value as it becomes an argument, and turns a caller's list of pairs into a map
 * that looks arguments up by name.
 */
#include "quorvane_l10n_runtime/placeholder.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::placeholder {

PlaceholderValue::PlaceholderValue(Points value) : kind_(value) {
    if (value.denominator == 0) throw quorvane_core::Defect("a points argument with the denominator 0");
}

Arguments by_name(ArgumentList list) {
    Arguments arguments;
    // The names are copied into strings the map owns, so the result does not depend on the text
    // behind the caller's views.
    for (auto& [name, value] : list) arguments.insert_or_assign(std::string(name), std::move(value));
    return arguments;
}

}  // namespace quorvane_l10n_runtime::placeholder
