/*
 * Supplies the shared data and fakes with which tests drive the decision framework. The schema and
 * the two configurations are built on first use and then handed out by const reference, so all
 * callers share one unchanging instance of each. Other functions make small values on demand:
 * participant ids, policies, and the encoding and summary of a candidate pair. Fixed inputs are
 * unwrapped on the spot, so a bad one fails where it is built.
 */
#include "quorvane_core/procedures/decision_support.hpp"

namespace quorvane_core::testing {

namespace {

using rules::config::configuration::TournamentConfiguration;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::Scope;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;
using rules::config::parameter::ValueType;
using rules::config::schema::Applicability;
using rules::config::schema::DefaultValue;
using Definition = rules::config::schema::ParameterDefinition<FakeState>;

// Fills in what the fake parameters have in common: tournament scope, two permitted sources and a
// condition that holds in any state. What varies is the type, the exemption and the default, which
// is absent unless given.
Definition definition(ParameterId id, ValueType type, bool exempt, DefaultValue fallback = DefaultValue::none()) {
    return Definition{id,
                      "a parameter of the fakes",
                      std::move(type),
                      Scope::Tournament,
                      {ValueSource::TournamentDefined, ValueSource::OrganizerDefined},
                      std::move(fallback),
                      Applicability<FakeState>::always(),
                      exempt};
}

}  // namespace

const FakeSchema& fake_schema() {
    // Win points is the one parameter with a default, the integer 1. Reading any of the others
    // without a configured value therefore finds nothing to fall back on.
    static const FakeSchema schema =
        FakeSchema::make({
                             definition(kInitialColour, ValueType::choice_of({"white", "black"}), false),
                             definition(kRounds, ValueType::integer(1, 99), true),
                             definition(kWinPoints, ValueType::points(), true,
                                        DefaultValue::value(ParameterValue::points(domain::points::Points::integer(1)),
                                                            ValueSource::ImplementationDefault)),
                             definition(kFlag, ValueType::boolean(), false),
                             definition(kCount, ValueType::integer(0, 10), false),
                             definition(kPoints, ValueType::points(), false),
                             definition(kMode, ValueType::choice_of({"fast", "slow"}), false),
                         })
            .value();
    return schema;
}

const TournamentConfiguration& configured_mode() {
    // The lambda is called at once: it fills a local configuration that can still be changed, and
    // the result then becomes const.
    static const TournamentConfiguration configuration = [] {
        TournamentConfiguration c;
        c.insert(kMode, ScopeKey::tournament(), ParameterValue::choice("fast"), ValueSource::TournamentDefined).value();
        return c;
    }();
    return configuration;
}

const TournamentConfiguration& empty_configuration() {
    static const TournamentConfiguration configuration;
    return configuration;
}

// The id must be one that make accepts, since the result is unwrapped without a check.
ParticipantId pid(std::uint64_t id) { return ParticipantId::make(id).value(); }

void Pair::encode(encoding::canonical::CanonicalWriter& writer) const {
    // The tag is written like a text, so the encoding takes 8 + 9 + 8 + 8 = 33 bytes. White comes
    // before black, which keeps {1, 2} and {2, 1} apart.
    writer.tag("test.pair").u64(white).u64(black);
}

diagnostics::ambiguity::Summary Pair::summarize() const { return diagnostics::ambiguity::colour_pair(pid(white), pid(black)); }

std::vector<PayloadKind> RecordingSink::kinds() const {
    std::vector<PayloadKind> kinds;
    for (const auto& event : events) kinds.push_back(event.payload.kind());
    return kinds;
}

procedures::policy::DecisionPolicy fake_policy(procedures::policy::MissingParametersPolicy missing, TraceLevel level) {
    // The values follow the order of the policy's members; the empty first one stands for no
    // relaxation.
    return {std::nullopt, diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1(), missing, level};
}

}  // namespace quorvane_core::testing
