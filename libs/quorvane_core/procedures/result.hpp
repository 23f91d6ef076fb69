#pragma once

// The result of pairing one round, as the tournament service reads it to propose, explain or
// validate a round: the pairing when there is one, the status, the aggregate determinacy and
// the fixed stamp of ruleset, tie-break policy and engine build.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/input_error.hpp"
#include "quorvane_core/procedures/missing.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/rules/versions.hpp"

namespace quorvane_core::procedures::result {

using decision::DecisionId;
using decision::RuleReference;
using diagnostics::determinacy::Determinacy;
using diagnostics::tiebreak_policy::TiebreakPolicy;
using domain::round::RoundNumber;
using input_error::InputError;
using missing::MissingSet;
using rules::versions::EngineBuildVersion;
using procedures::relaxation::RelaxationRefusal;
using procedures::relaxation::RoundRelaxation;

/// The one ruleset the engine pairs under.
inline constexpr std::string_view kFideDutchRuleset = "fide:dutch:2026-02-01";

class PairingStatus {
public:
    /// Paired keeping every absolute criterion.
    struct Success {
        bool operator==(const Success&) const = default;
    };
    /// Paired with the departures the relaxation profile permitted.
    struct Relaxed {
        RoundRelaxation relaxation;
        bool operator==(const Relaxed&) const = default;
    };
    /// No pairing exists under the rules: the decision that found out and the rule it cites.
    struct NoFidePairing {
        DecisionId decision;
        RuleReference rule;
        bool operator==(const NoFidePairing&) const = default;
    };
    /// The round needs configuration values that are not set.
    struct ConfigurationIncomplete {
        MissingSet missing;
        bool operator==(const ConfigurationIncomplete&) const = default;
    };
    /// The snapshot cannot be paired as it is; never an empty list.
    struct InvalidInput {
        std::vector<InputError> problems;
        bool operator==(const InvalidInput&) const = default;
    };
    using Case = std::variant<Success, Relaxed, NoFidePairing, ConfigurationIncomplete, InvalidInput>;

    template <class C>
        requires std::constructible_from<Case, C>
    PairingStatus(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    const Case& which() const { return case_; }
    bool operator==(const PairingStatus&) const = default;

private:
    Case case_;
};

enum class Compliance : std::uint8_t { Strict, Relaxed };

/// One paired round, over the pairing type P of the round pairing system.
template <class P>
struct PairingResult {
    /// Present with Success and Relaxed only.
    std::optional<P> pairing;
    /// Present with NoFidePairing when the policy permits relaxation.
    std::optional<RelaxationRefusal> relaxation_refusal;
    /// The aggregate of all decisions; absent with InvalidInput.
    std::optional<Determinacy> determinacy;
    PairingStatus status;
    /// Always "fide:dutch:2026-02-01".
    std::string_view ruleset;
    TiebreakPolicy tiebreak_policy;
    EngineBuildVersion engine_build;
    /// Absent only when the ruleset did not match or the round number could not be formed.
    std::optional<RoundNumber> round;
    /// Strict with Success, Relaxed with Relaxed, absent otherwise.
    std::optional<Compliance> compliance;

    bool operator==(const PairingResult&) const = default;
};

}  // namespace quorvane_core::procedures::result
