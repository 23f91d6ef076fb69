#pragma once

// Where trace events go. One sink per run; it is the one object of the engine used through
// dynamic dispatch, so a run chooses its sink's kind. Emitters that would build a costly payload
// or context ask `accepts` first and build nothing when the kind is not kept, so a run without
// trace does no trace work beyond that question.

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_core/diagnostics/trace/event.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"

namespace quorvane_core::diagnostics::trace::sink {

using context::TraceContext;
using event::TraceEvent;
using level::PayloadKind;
using level::TraceLevel;
using payload::TracePayload;

class TraceSink {
public:
    virtual ~TraceSink() = default;

    virtual TraceLevel level() const = 0;
    /// Keeps or discards one event, without looking at its kind.
    virtual void record(TraceEvent event) = 0;
    /// Whether an event of the kind would be kept: the sink's level is at least the kind's.
    virtual bool accepts(PayloadKind kind) const { return level::keeps(level(), kind); }
    /// Records the event made of the two parts when its kind is accepted; drops both otherwise.
    virtual void emit(TraceContext context, TracePayload payload) {
        if (accepts(payload.kind())) record(TraceEvent{std::move(context), std::move(payload)});
    }

protected:
    TraceSink() = default;
    TraceSink(const TraceSink&) = default;
    TraceSink& operator=(const TraceSink&) = default;
};

/// A sink that keeps nothing.
class NoTrace final : public TraceSink {
public:
    TraceLevel level() const override { return TraceLevel::Off; }
    void record(TraceEvent) override {}
    bool accepts(PayloadKind) const override { return false; }
    void emit(TraceContext, TracePayload) override {}
};

/// What a limited trace could not keep.
struct Truncation {
    std::uint64_t kept;
    std::uint64_t dropped;
    bool operator==(const Truncation&) const = default;
};

/// The finished trace of a run.
struct Trace {
    std::vector<TraceEvent> events;
    TraceLevel level;
    /// Absent when no event was dropped.
    std::optional<Truncation> truncation;
    bool operator==(const Trace&) const = default;
};

/// Keeps events in memory, up to an optional limit. Events are only appended; once the limit is
/// reached every further event only counts as dropped (saturating). An event refused by level
/// is not counted: only the limit counts.
class InMemoryTrace final : public TraceSink {
public:
    InMemoryTrace(std::optional<std::uint64_t> limit, TraceLevel level) : limit_(limit), level_(level) {}

    TraceLevel level() const override { return level_; }
    void record(TraceEvent event) override;

    const std::vector<TraceEvent>& events() const { return events_; }
    std::uint64_t dropped() const { return dropped_; }
    const std::optional<std::uint64_t>& limit() const { return limit_; }

    /// The kept events and level, with the truncation marker when any event was dropped.
    Trace finish() &&;

private:
    std::optional<std::uint64_t> limit_;
    std::vector<TraceEvent> events_;
    std::uint64_t dropped_ = 0;
    TraceLevel level_;
};

}  // namespace quorvane_core::diagnostics::trace::sink
