#pragma once

// One trace event: where in the round it belongs and what happened.

#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"

namespace quorvane_core::diagnostics::trace::event {

using context::TraceContext;
using payload::TracePayload;

struct TraceEvent {
    TraceContext context;
    TracePayload payload;
    bool operator==(const TraceEvent&) const = default;
};

}  // namespace quorvane_core::diagnostics::trace::event
