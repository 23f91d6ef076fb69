/*
 * Gives the words for the renumbering reasons, and passes a settings value on with its order
 * replaced or one more renumbering record added at the end.
 */
#include "quorvane_application/starting_list/settings.hpp"

#include <utility>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::starting_list::settings {

std::string_view word(RenumberingReason reason) {
    switch (reason) {
        case RenumberingReason::Correction: return "CORRECTION";
        case RenumberingReason::LateEntries: return "LATE_ENTRIES";
    }
    quorvane_core::unreachable("a renumbering reason outside its cases");
}

// Callable only on an rvalue: the object is changed in place and then moved out, so the caller
// must go on with the returned value.
StartingListSettings StartingListSettings::with_specification(OrderSpecification given) && {
    specification = std::move(given);
    return std::move(*this);
}

StartingListSettings StartingListSettings::with_renumbering(RenumberingRecord record) && {
    renumberings.push_back(std::move(record));
    return std::move(*this);
}

}  // namespace quorvane_application::starting_list::settings
