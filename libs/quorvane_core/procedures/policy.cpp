/*
 * Maps each missing-parameters policy to its fixed keyword; the switch has no default, and a value
 * outside the enumerators ends in unreachable.
 */
#include "quorvane_core/procedures/policy.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::procedures::policy {

std::string_view keyword(MissingParametersPolicy policy) {
    switch (policy) {
        case MissingParametersPolicy::Reject: return "REJECT";
        case MissingParametersPolicy::ImplementationSelect: return "IMPLEMENTATION_SELECT";
    }
    unreachable("a case of the switch on policy");
}

}  // namespace quorvane_core::procedures::policy
