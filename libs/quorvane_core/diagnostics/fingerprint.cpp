#include "quorvane_core/diagnostics/fingerprint.hpp"

namespace quorvane_core::diagnostics::fingerprint {

// The order of these writes is part of the encoding: swapping two changes any digest taken over
// it.
void ValueEntry::encode(canonical::CanonicalWriter& writer) const {
    writer.str(parameter.text());
    at.encode(writer);
    value.value.encode(writer);
    writer.str(rules::config::parameter::name(value.source));
}

}  // namespace quorvane_core::diagnostics::fingerprint
