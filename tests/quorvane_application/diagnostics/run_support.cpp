/*
 * Builds the snapshots, runs and records that the diagnostics tests start from. six_players makes
 * a snapshot, which six_players_tournament imports and parts_of turns into the parts of a record.
 * Diagnostics come in two ways: run hands a snapshot straight to the scheduling engine, while
 * explained sends a tournament through the pairing service and makes the record too. Where no
 * diagnostics come back, both throw, so a test does not go on without them.
 */
#include "quorvane_application/diagnostics/run_support.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/diagnostics/fingerprint.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/rules/versions.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

namespace quorvane_application::testing_support {

namespace {

using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::encoding::canonical::CandidateDigest;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using quorvane_core::state::snapshot::Enrolment;
using quorvane_core::state::snapshot::Provenance;
using quorvane_core::state::snapshot::SnapshotBuilder;
using tournament::ChessColour;
using tournament::RoundRecord;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

}  // namespace

// Without a first round the next round to pair is 1, otherwise 2. A withdrawal takes effect from
// the round given: with 2, player 6 is missing from the second round, with 3 still in it.
tournament::Snapshot six_players(RoundOne round_one, std::optional<std::uint32_t> withdrawal_of_six,
                                 bool colour_drawn) {
    tournament::TournamentConfiguration configuration = with_rounds(5);
    const ParameterValue white = ParameterValue::choice("white");
    // The initial colour is white in both branches; only its origin differs. That is enough to
    // give the two configurations different fingerprints, which a test of the record relies on.
    if (colour_drawn) {
        configuration
            .record_random_event(
                tournament::Ruleset::schema(),
                {parameters::kInitialColour, ScopeKey::tournament(), white,
                 quorvane_core::rules::config::configuration::RandomMethod::make("test.fixed").value(), round(1)})
            .value();
    } else {
        configuration.insert(parameters::kInitialColour, ScopeKey::tournament(), white, ValueSource::ExternallySupplied)
            .value();
    }
    std::vector<Enrolment> enrolments;
    for (std::uint32_t id = 1; id <= 6; ++id) {
        std::optional<types::Round> withdrawal;
        // Only player 6 can withdraw; the others keep an empty withdrawal.
        if (id == 6 && withdrawal_of_six) withdrawal = round(*withdrawal_of_six);
        enrolments.push_back({player(id), types::Tpn::make(id).value(), round(1), withdrawal});
    }
    auto builder = SnapshotBuilder<ChessColour>::make(quorvane_core::domain::ids::TournamentId::make(7).value(),
                                                      quorvane_core::systems::swiss::fide_dutch::ruleset::kFideDutch,
                                                      quorvane_core::chess::snapshot::chess_layout())
                       .configuration(std::move(configuration))
                       .participants(std::move(enrolments));
    // The pairings are 1-4, 2-5 and 6-3. Game 2 is a draw in every variant, so OneAdjourned and
    // AllDrawn alter only games 1 and 3.
    if (round_one != RoundOne::NotPaired) {
        const ChessScoring scoring{points(1), points(1, 2), points(0), points(0)};
        const bool drawn = round_one == RoundOne::AllDrawn;
        auto first = round_one == RoundOne::OneAdjourned
                         ? board(1, 1, 4).adjourned().value()
                         : board(1, 1, 4).played(drawn ? PlayedResult::Draw : PlayedResult::WhiteWins, scoring).value();
        auto third = board(3, 6, 3).played(drawn ? PlayedResult::Draw : PlayedResult::BlackWins, scoring).value();
        // The builder is moved through the call and has to be assigned back, or build below would
        // work on a moved-from object.
        builder = std::move(builder).round(RoundRecord::make(round(1), Provenance::Generated)
                                               .encounter(std::move(first))
                                               .encounter(board(2, 2, 5).played(PlayedResult::Draw, scoring).value())
                                               .encounter(std::move(third)));
    }
    return std::move(builder).build().value();
}

// The default policy with only the trace level raised to Full.
tournament::DecisionPolicy traced_policy() {
    tournament::DecisionPolicy policy = tournament::default_decision_policy();
    policy.trace_level = quorvane_core::diagnostics::trace::level::TraceLevel::Full;
    return policy;
}

// Pairs the snapshot as it is, without the pairing service's handling of missing results. A limit
// caps the number of trace events kept; without one the trace is not cut.
quorvane_core::diagnostics::execution::ExecutionDiagnostics run(const tournament::Snapshot& snapshot,
                                                                const std::set<std::uint64_t>& absent,
                                                                const tournament::DecisionPolicy& policy,
                                                                std::optional<std::uint64_t> limit) {
    using namespace quorvane_core::procedures::scheduling;
    quorvane_core::systems::swiss::fide_dutch::round::pair_round::FideDutchSystem system{
        quorvane_core::systems::swiss::fide_dutch::selection::reference::select_reference, {}};
    for (std::uint64_t id : absent) system.absent.insert(player(id));
    // Has to agree with the engine build that parts_of writes and that the tests expect in a
    // record.
    const SchedulingEngine engine(quorvane_core::rules::versions::EngineBuildVersion::parse("0.1.0").value());
    auto scheduled =
        engine.schedule(system, ScheduleRequest<ChessColour>{limit, policy, snapshot, DiagnosticsRequest::WithTrace});
    if (!scheduled.ok()) throw std::runtime_error(std::string(scheduled.error().code()));
    if (!scheduled.value().diagnostics) throw std::runtime_error("the run kept no diagnostics");
    // Dereferencing is allowed only because the line above has ruled out an empty optional.
    return *std::move(scheduled).value().diagnostics;
}

tournament::Tournament six_players_tournament(RoundOne round_one, const tournament::DecisionPolicy& policy) {
    return must(tournament::Tournament::import(six_players(round_one), {}, policy));
}

Explanation explained(const tournament::Tournament& tournament, std::uint64_t at) {
    using services::pairing::PairingOptions;
    using services::pairing::PairingStatus;
    const PairingOptions options = PairingOptions::explaining();
    services::pairing::PairingResult result = must(services::pairing::generate_next_round(tournament, options));
    // Missing results are acknowledged with the value taken from the report itself, and the round
    // is generated once more. missing points into result, so the acknowledgement has to be read
    // before the assignment replaces result.
    if (const auto* missing = std::get_if<PairingStatus::ResultsMissing>(&result.status.value))
        result = must(services::pairing::generate_next_round(
            tournament, options.acknowledging_missing_results(missing->report.acknowledgement)));
    if (!result.diagnostics) throw std::runtime_error("the run kept no diagnostics");
    // When games were read as adjourned, the run paired a changed copy of the snapshot. The record
    // must then be given that reading, or its check against the tournament's own snapshot fails.
    auto made = result.missing_results
                    ? diagnostics::record::DiagnosticRecord::of_execution_with_reading(tournament, *result.diagnostics,
                                                                                       at, *result.missing_results)
                    : diagnostics::record::DiagnosticRecord::of_execution(tournament, *result.diagnostics, at);
    if (!made.ok()) throw std::runtime_error(made.error().message());
    // result is moved only now, since making the record still needed its diagnostics and its
    // reading.
    return {std::move(result), std::move(made).value()};
}

// The smallest consistent record: determined by the ruleset, hence no inputs, selections or
// reports, and no trace. Both digests are computed from the snapshot passed in, so a test that
// replaces the snapshot must renew them too.
diagnostics::record::RecordParts parts_of(const tournament::Snapshot& snapshot) {
    using diagnostics::data::Digest;
    // The values are matched to the fields by position, so their order has to follow the
    // declaration of RecordParts.
    return {
        std::nullopt,
        {"0.1.0", std::string(snapshot.ruleset().text()), "quorvane.tiebreak.canonical-sha256", 1},
        snapshot,
        {},
        {},
        {diagnostics::data::Status::RulesetDetermined, {}, {}},
        {},
        tournament::default_decision_policy(),
        0,
        Digest(quorvane_core::diagnostics::fingerprint::ConfigurationFingerprint::of(snapshot.configuration()).bytes()),
        Digest(CandidateDigest::of(snapshot).bytes())};
}

}  // namespace quorvane_application::testing_support
