#include "quorvane_core/procedures/policy.hpp"

namespace quorvane_core::procedures::policy {

std::string_view keyword(MissingParametersPolicy policy) {
    switch (policy) {
        case MissingParametersPolicy::Reject: return "REJECT";
        case MissingParametersPolicy::ImplementationSelect: return "IMPLEMENTATION_SELECT";
    }
    return "REJECT";
}

}  // namespace quorvane_core::procedures::policy
