#pragma once

// The main road of the service: the recorded facts of a tournament become the pairing of the
// next round under the FIDE Dutch System, proposed with the facts it was made from and recorded
// only while those facts still hold. Games of earlier rounds without a result are read as
// adjourned (C.04.2 Art. 3.1) only with the arbiter's acknowledgement; without it the reply
// reports them and what an acknowledgement must repeat.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/diagnostics/data.hpp"
#include "quorvane_application/errors.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/execution.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

namespace quorvane_application::services::pairing {

using diagnostics::data::Digest;
using errors::ApplicationError;
using missing_results::MissingResults;
using missing_results::MissingResultsAcknowledgement;
using missing_results::facts::MissingResultsFacts;
using quorvane_core::Result;
using quorvane_core::arguments::Argument;
using quorvane_core::diagnostics::execution::ExecutionDiagnostics;
using quorvane_core::diagnostics::trace::level::TraceLevel;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::procedures::policy::DecisionPolicy;
using quorvane_core::state::snapshot::Provenance;
using quorvane_core::systems::swiss::fide_dutch::round::boards::RoundPairing;
using quorvane_core::systems::swiss::fide_dutch::selection::BracketSelector;
using tournament::RoundRecord;
using tournament::Snapshot;
using tournament::Tournament;
using types::GameId;
using types::PlayerId;
using types::Points;
using types::Round;

/// The bracket selector of every round the service pairs or validates against.
extern const BracketSelector kBracketSelector;

/// The most trace events a pairing run keeps; later ones are counted as dropped.
inline constexpr std::uint64_t kTraceLimit = 100000;

/// The scheduling engine the service pairs with: build 0.1.0, no build label.
quorvane_core::procedures::scheduling::SchedulingEngine scheduling_engine();

/// How a round is generated.
struct PairingOptions {
    /// The arbiter's consent to pair although games of earlier rounds have no result.
    std::optional<MissingResultsAcknowledgement> acknowledgement;
    /// Collect the engine's execution diagnostics.
    bool diagnostics = false;
    /// Collect a decision trace at this level (diagnostics included).
    std::optional<TraceLevel> trace_level;

    /// The options with the acknowledgement set, replacing any.
    PairingOptions acknowledging_missing_results(MissingResultsAcknowledgement given) const&;

    /// The options of a run that is to be explained: diagnostics with a FULL trace, so that the
    /// trace records every decision whatever the tournament's decision policy asks for (its
    /// default keeps no trace); no acknowledgement.
    static PairingOptions explaining();

    bool operator==(const PairingOptions&) const = default;
};

/// The facts a proposal was made from; the proposal is accepted only while they hold.
struct Basis {
    /// The players announced absent from the round, ascending.
    std::vector<PlayerId> known_absences;
    /// The games of earlier rounds read as adjourned, in the order of `outstanding_games`.
    std::vector<GameId> read_as_adjourned;
    /// The digest of the tournament's own snapshot (never of an adjourned copy).
    Digest digest;
    bool operator==(const Basis&) const = default;
};

struct ProposedBoard {
    std::uint32_t board;
    PlayerId white;
    PlayerId black;
    bool operator==(const ProposedBoard&) const = default;
};

/// The pairing-allocated bye: its player and its points.
struct ProposedBye {
    PlayerId player;
    Points points;
    bool operator==(const ProposedBye&) const = default;
};

/// A generated round waiting for acceptance, a plain value outside the tournament.
struct ProposedRound {
    /// In board order.
    std::vector<ProposedBoard> boards;
    Basis basis;
    /// The pairing record the round will keep: empty unless games were read as adjourned.
    MissingResultsFacts facts;
    std::optional<ProposedBye> bye;
    Round round;

    /// The engine's boards in their order, its bye, its round, the basis, empty facts.
    static ProposedRound of(const RoundPairing& pairing, Basis basis);

    bool operator==(const ProposedRound&) const = default;
};

/// One problem the engine found with the facts given for pairing, with its code, message and
/// arguments unchanged.
class InputProblem {
public:
    InputProblem(std::string_view code, std::string message, std::vector<Argument> arguments)
        : code_(code), message_(std::move(message)), arguments_(std::move(arguments)) {}

    std::string_view code() const { return code_; }
    std::string message() const { return message_; }
    std::vector<Argument> arguments() const { return arguments_; }
    std::string display() const { return message_; }

    bool operator==(const InputProblem&) const = default;

private:
    std::string_view code_;
    std::string message_;
    std::vector<Argument> arguments_;
};

/// The outcome of a generation request.
struct PairingStatus {
    /// Paired; the result carries the proposal.
    struct Success {
        bool operator==(const Success&) const = default;
    };
    /// No pairing exists: the decision that found out and its rule ("C.04.3 Art. 1.9.3").
    struct NoFidePairing {
        std::string decision;
        std::string rule;
        bool operator==(const NoFidePairing&) const = default;
    };
    /// The configuration parameters that were needed and have no value, ascending, each once.
    struct ConfigurationIncomplete {
        std::vector<std::string> parameters;
        bool operator==(const ConfigurationIncomplete&) const = default;
    };
    /// The engine's problems with the facts, in its order.
    struct InvalidInput {
        std::vector<InputProblem> problems;
        bool operator==(const InvalidInput&) const = default;
    };
    /// Games of earlier rounds have no result and no acknowledgement was given.
    struct ResultsMissing {
        MissingResults report;
        bool operator==(const ResultsMissing&) const = default;
    };
    std::variant<Success, NoFidePairing, ConfigurationIncomplete, InvalidInput, ResultsMissing> value;

    /// "SUCCESS", "NO_FIDE_PAIRING", "CONFIGURATION_INCOMPLETE", "INVALID_INPUT", "RESULTS_MISSING".
    std::string_view keyword() const;

    bool operator==(const PairingStatus&) const = default;
};

/// How far the rules and the configuration determined the pairing.
struct Determinacy {
    struct RulesetDetermined {
        bool operator==(const RulesetDetermined&) const = default;
    };
    /// The parameters the decisions read, ascending.
    struct ConfigurationDetermined {
        std::vector<std::string> parameters;
        bool operator==(const ConfigurationDetermined&) const = default;
    };
    /// The parameters read, and the number of decisions settled by the canonical tie-break.
    struct Underdetermined {
        std::vector<std::string> parameters;
        std::uint64_t selections;
        bool operator==(const Underdetermined&) const = default;
    };
    std::variant<RulesetDetermined, ConfigurationDetermined, Underdetermined> value;

    static Determinacy of(const quorvane_core::diagnostics::determinacy::Determinacy& determinacy);
    /// "RULESET_DETERMINED", "CONFIGURATION_DETERMINED", "UNDERDETERMINED".
    std::string_view keyword() const;

    bool operator==(const Determinacy&) const = default;
};

/// The reply of a generation request.
struct PairingResult {
    /// Present only when diagnostics or a trace were asked for.
    std::optional<ExecutionDiagnostics> diagnostics;
    /// "0.1.0".
    std::string engine_build;
    std::optional<ProposedRound> proposal;
    /// The games read as adjourned under an acknowledgement.
    std::optional<MissingResultsFacts> missing_results;
    std::optional<Determinacy> determinacy;
    PairingStatus status;
    Round round;

    /// The proposal, the round waiting for acceptance.
    std::optional<ProposedRound> into_pairing() &&;

    bool operator==(const PairingResult&) const = default;
};

/// The pairing of the next round; the tournament is only read. Without games missing it is the
/// engine's pairing of the snapshot. With games missing and no acknowledgement, the engine's
/// answer on the adjourned reading is the reply only when it is CONFIGURATION_INCOMPLETE or
/// INVALID_INPUT; any other becomes RESULTS_MISSING (its scoring read first, its error returned).
/// With an acknowledgement, APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE unless it names the current
/// facts; then the adjourned reading is paired and the proposal carries its record.
Result<PairingResult, ApplicationError> generate_next_round(const Tournament& tournament,
                                                            const PairingOptions& options);

/// Nothing while the facts a round of number `round` was made from still hold, checked in this
/// order: the round is the next one, the snapshot's digest is the basis's, the known absences
/// of the round are the basis's, and, when the basis read games as adjourned, the games of
/// earlier rounds without a result are those (in the order of `outstanding_games`); otherwise
/// APP_STALE_PAIRING for the round.
Result<void, ApplicationError> check_basis(const Tournament& tournament, Round round, const Basis& basis);

/// Records the proposal as the next round, provenance GENERATED, only while its basis holds
/// (`check_basis`). Its games are new scheduled
/// encounters numbered on from the largest identifier; its participations the bye, the round's
/// announcements as they stand, the late entrants and the withdrawn. A refusal changes nothing.
Result<void, ApplicationError> accept_round(Tournament& tournament, const ProposedRound& proposal);

/// The one call of the scheduling engine: exactly one round of the snapshot under the FIDE Dutch
/// System with the basis's absent players left out, the policy (its trace level replaced by
/// the options'), a trace limit of 100000 events and the diagnostics asked for. The engine's
/// error is forwarded; APP_NOT_ONE_ROUND without exactly one round; APP_UNSUPPORTED_STATUS for
/// a relaxed status or compliance.
Result<PairingResult, ApplicationError> pair_snapshot(const Snapshot& snapshot, const Basis& basis,
                                                      const DecisionPolicy& policy, const PairingOptions& options);

/// `count` new game identifiers, consecutive from one more than the largest encounter identifier
/// of the snapshot (1 when it has none); the DOM_ error of an identifier past the largest.
Result<std::vector<GameId>, ApplicationError> new_games(const Snapshot& snapshot, std::size_t count);

/// The record of round `round` as every new round is made, generated or manual: the boards as
/// new scheduled encounters numbered on from the largest encounter identifier of the
/// tournament; then the participations: the bye when there is one, each announcement of the
/// round in player order, and "swiss.late_entry.missed_round_points" for each participant
/// entering after the round, 0 for each withdrawn by it. The DOM_ error of an encounter (an
/// identifier past the largest, one player on both seats) and the CFG_ or SWS_ error of the
/// missed-round points are returned.
Result<RoundRecord, ApplicationError> round_record(const Tournament& tournament, Round round, Provenance provenance,
                                                   std::span<const std::pair<PlayerId, PlayerId>> boards,
                                                   std::optional<ParticipationRecord> bye);

/// Appends the round record and commits it with its pairing record: the round's announcements
/// leave the tournament (the round records them now). APP_INCONSISTENT changes nothing.
Result<void, ApplicationError> record_round(Tournament& tournament, RoundRecord record, MissingResultsFacts facts);

}  // namespace quorvane_application::services::pairing
