/*
 * Appends events until the optional limit is reached, then only counts the rest.
 */
#include "quorvane_core/diagnostics/trace/sink.hpp"

namespace quorvane_core::diagnostics::trace::sink {

void InMemoryTrace::record(TraceEvent event) {
    if (limit_ && events_.size() >= *limit_) {
        std::uint64_t more = 0;
        if (!__builtin_add_overflow(dropped_, 1, &more)) dropped_ = more;
        return;
    }
    events_.push_back(std::move(event));
}

Trace InMemoryTrace::finish() && {
    std::optional<Truncation> truncation;
    // Reads the size before the next line moves the events out; afterwards it would no longer be
    // the kept count.
    if (dropped_ != 0) truncation = Truncation{events_.size(), dropped_};
    return Trace{std::move(events_), level_, truncation};
}

}  // namespace quorvane_core::diagnostics::trace::sink
