#pragma once

// Fakes for driving the decision framework without a pairing system: a small schema over a fake
// state, candidates with a canonical encoding and a summary, procedures that read given
// parameters and give a given result, and a sink that records what it is handed.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/schema.hpp"

namespace quorvane_core::testing {

using diagnostics::trace::level::PayloadKind;
using diagnostics::trace::level::TraceLevel;
using domain::ids::ParticipantId;
using rules::config::parameter::ParameterId;

/// The state the fake procedures decide on.
struct FakeState {};

using FakeSchema = rules::config::schema::ConfigurationSchema<FakeState>;
using FakeAccess = rules::config::access::ConfigurationAccess<FakeState>;

// The fake schema's parameters.
inline constexpr ParameterId kInitialColour{"swiss.initial_colour"};   // choice, not exempt, no default
inline constexpr ParameterId kRounds{"swiss.number_of_rounds"};        // integer, exempt, no default
inline constexpr ParameterId kWinPoints{"scoring.points.win"};         // points, exempt, default 1
inline constexpr ParameterId kFlag{"test.flag"};                       // boolean, not exempt, no default
inline constexpr ParameterId kCount{"test.count"};                     // integer, not exempt, no default
inline constexpr ParameterId kPoints{"test.points"};                   // points, not exempt, no default
inline constexpr ParameterId kMode{"test.mode"};                       // choice, not exempt, no default
inline constexpr ParameterId kUndefined{"test.absent"};                // not in the schema; sorts first

const FakeSchema& fake_schema();
/// A configuration holding "test.mode" = "fast" (tournament defined) and nothing else.
const rules::config::configuration::TournamentConfiguration& configured_mode();
const rules::config::configuration::TournamentConfiguration& empty_configuration();

ParticipantId pid(std::uint64_t id);

/// A pair's colours: the candidate type of the fakes.
struct Pair {
    std::uint64_t white;
    std::uint64_t black;

    void encode(encoding::canonical::CanonicalWriter& writer) const;
    diagnostics::ambiguity::Summary summarize() const;
    bool operator==(const Pair&) const = default;
};

struct ColourTag {
    static constexpr procedures::decision::DecisionId kDecision = quorvane_core::procedures::decision::kColourAllocation;
};
struct ByeTag {
    static constexpr procedures::decision::DecisionId kDecision = quorvane_core::procedures::decision::kPabAssignment;
};

/// Reads the given parameters at the tournament key, then gives the given result. Counts its
/// runs, so a test can tell that a stopped record did not run it.
template <class Tag>
struct FakeProcedure {
    using Candidate = Pair;
    static constexpr procedures::decision::DecisionId kDecision = Tag::kDecision;

    std::vector<ParameterId> reads;
    procedures::procedure::ProcedureResult<Pair> result;
    int* runs = nullptr;

    procedures::procedure::ProcedureResult<Pair> run(const FakeState&, const FakeAccess& access) const {
        if (runs != nullptr) ++*runs;
        for (ParameterId parameter : reads) {
            auto read = access.get_at(parameter, rules::config::parameter::ScopeKey::tournament());
            if (!read.ok()) return procedures::procedure::ProcedureResult<Pair>::configuration_failed(read.error());
        }
        return result;
    }
};

using ColourProcedure = FakeProcedure<ColourTag>;
using ByeProcedure = FakeProcedure<ByeTag>;

/// A relaxation-permission-like procedure: it brings its profile as a determining input.
struct PermissionProcedure {
    using Candidate = Pair;
    static constexpr procedures::decision::DecisionId kDecision = quorvane_core::procedures::decision::kRoundRelaxation;
    procedures::relaxation_profile::RelaxationProfile profile;
    procedures::procedure::ProcedureResult<Pair> run(const FakeState&, const FakeAccess&) const {
        return procedures::procedure::ProcedureResult<Pair>::candidates({{1, 2}});
    }
    std::vector<procedures::relaxation_profile::RelaxationProfile> determining_profiles() const { return {profile}; }
};

/// Records every event it is handed through `emit` that its level accepts, and counts the calls.
class RecordingSink final : public diagnostics::trace::sink::TraceSink {
public:
    explicit RecordingSink(TraceLevel level) : level_(level) {}
    TraceLevel level() const override { return level_; }
    void record(diagnostics::trace::event::TraceEvent event) override { events.push_back(std::move(event)); }
    void emit(diagnostics::trace::context::TraceContext context,
              diagnostics::trace::payload::TracePayload payload) override {
        ++emitted;
        TraceSink::emit(std::move(context), std::move(payload));
    }
    /// The kinds of the recorded events, in order.
    std::vector<PayloadKind> kinds() const;

    std::vector<diagnostics::trace::event::TraceEvent> events;
    int emitted = 0;

private:
    TraceLevel level_;
};

/// The canonical policy, with the given missing-parameters setting and no relaxation.
procedures::policy::DecisionPolicy fake_policy(procedures::policy::MissingParametersPolicy missing =
                                                   procedures::policy::MissingParametersPolicy::Reject,
                                               TraceLevel level = TraceLevel::Full);

}  // namespace quorvane_core::testing
