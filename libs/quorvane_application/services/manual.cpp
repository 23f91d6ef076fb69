#include "quorvane_application/services/manual.hpp"

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/validation/level1.hpp"

namespace quorvane_application::services::manual {

namespace {

using missing_results::OutstandingGame;
using quorvane_core::fail;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::procedures::policy::DecisionPolicy;
using quorvane_core::procedures::scheduling::DiagnosticsRequest;
using quorvane_core::procedures::scheduling::ScheduleRequest;
using quorvane_core::state::snapshot::Provenance;
using quorvane_core::systems::swiss::fide_dutch::round::boards::RoundPairing;
using quorvane_core::systems::swiss::fide_dutch::round::pair_round::FideDutchSystem;
using tournament::ChessColour;
using tournament::Snapshot;
namespace level1 = quorvane_core::validation::level1;
namespace level3 = quorvane_core::systems::swiss::fide_dutch::validation::level3;

/// The next round, when the pairing is for it: APP_ROUND_ALREADY_PAIRED for an earlier round,
/// APP_ROUND_NOT_PAIRED for a later one, naming the round that has to be paired first.
Result<Round, ApplicationError> round_of(const Tournament& tournament, const ManualPairing& pairing) {
    const Round next = tournament.next_round();
    if (pairing.round < next) return fail(errors::RoundAlreadyPaired{pairing.round});
    if (next < pairing.round) return fail(errors::RoundNotPaired{next});
    return next;
}

/// The policy a manual pairing is judged under, whatever the tournament's own: a missing
/// configuration value stops the engine instead of being chosen, no relaxation, no trace, and
/// the canonical tie-break between candidates the rules leave open.
DecisionPolicy validation_policy() {
    using quorvane_core::diagnostics::tiebreak_policy::TiebreakPolicy;
    return DecisionPolicy{std::nullopt, TiebreakPolicy::canonical_sha256_v1(),
                          quorvane_core::procedures::policy::MissingParametersPolicy::Reject,
                          quorvane_core::diagnostics::trace::level::TraceLevel::Off};
}

/// The engine's own pairing of the snapshot's next round with the absent players left out: that
/// of the last round result, whatever its status; APP_NO_ENGINE_PAIRING when it has none.
Result<RoundPairing, ApplicationError> engine_pairing(const Snapshot& snapshot, const std::vector<PlayerId>& absent) {
    FideDutchSystem system{pairing::kBracketSelector, {absent.begin(), absent.end()}};
    const ScheduleRequest<ChessColour> request{pairing::kTraceLimit, validation_policy(), snapshot,
                                               DiagnosticsRequest::None};
    auto scheduled = TRY(pairing::scheduling_engine().schedule(system, request));
    if (scheduled.rounds.empty() || !scheduled.rounds.back().pairing)
        return fail(ApplicationError::no_engine_pairing());
    return std::move(*scheduled.rounds.back().pairing);
}

/// The bye of the pairing as the round will record it, with the points of "swiss.pab.points".
Result<std::optional<ParticipationRecord>, ApplicationError> bye_of(const Tournament& tournament,
                                                                    const ManualPairing& pairing) {
    if (!pairing.bye) return std::optional<ParticipationRecord>();
    return std::optional<ParticipationRecord>(
        ParticipationRecord{*pairing.bye, ParticipationKind::pairing_allocated_bye(), TRY(pab_points(tournament))});
}

/// The pairing as the engine's validation reads a proposed round: one encounter per board in
/// the order entered, numbered on from the largest game identifier, and the participations the
/// round would record before its late entries and withdrawals: the bye, then the round's
/// announcements. The seats are taken as given, so that level 1 can find a player on both.
Result<level1::ProposedRound<ChessColour>, ApplicationError> proposed_round(const Tournament& tournament,
                                                                            const ManualPairing& pairing) {
    const std::vector<GameId> games = TRY(pairing::new_games(tournament.snapshot(), pairing.boards.size()));
    level1::ProposedRound<ChessColour> proposed{{}, {}, pairing.round};
    proposed.encounters.reserve(pairing.boards.size());
    for (std::size_t index = 0; index < pairing.boards.size(); ++index) {
        const auto& [white, black] = pairing.boards[index];
        proposed.encounters.push_back({games[index], {{ChessColour::White, white}, {ChessColour::Black, black}}});
    }
    if (auto bye = TRY(bye_of(tournament, pairing))) proposed.participations.push_back(std::move(*bye));
    for (const auto& announcement : commands::attendance::announcements(tournament, pairing.round))
        proposed.participations.push_back(announcement.record);
    return proposed;
}

/// The engine's error of a validation that reached no verdict, with its own code.
ApplicationError judgement_failed(const level3::ValidationError& error) {
    return std::visit([](const auto& failure) { return ApplicationError(failure.error); }, error.which());
}

}  // namespace

ManualPairing& ManualPairing::board(PlayerId white, PlayerId black) {
    boards.emplace_back(white, black);
    return *this;
}

ManualPairing ManualPairing::acknowledging_missing_results(MissingResultsAcknowledgement given) const& {
    ManualPairing pairing = *this;
    pairing.acknowledgement = std::move(given);
    return pairing;
}

ManualPairingReport ManualPairingReport::of(const Level3Report& report) {
    return std::visit(
        [](const auto& verdict) -> ManualPairingReport {
            using Case = std::decay_t<decltype(verdict)>;
            if constexpr (std::is_same_v<Case, level3::Verdict::FideDutchPairing>)
                return {FideDutchPairing{}, std::nullopt};
            else if constexpr (std::is_same_v<Case, level3::Verdict::Diverges>)
                return {ValidButNotFideDutch{{verdict.divergence.rule().display()}}, std::nullopt};
            else return {Invalid{}, std::nullopt};
        },
        report.verdict.which());
}

std::string_view ManualPairingReport::keyword() const {
    static constexpr std::string_view kKeywords[] = {"FIDE_DUTCH_PAIRING", "VALID_BUT_NOT_FIDE_DUTCH", "INVALID"};
    return kKeywords[value.index()];
}

bool ManualPairingReport::recordable() const { return !std::holds_alternative<Invalid>(value); }

Result<ManualReading, ApplicationError> manual_reading(const Tournament& tournament, const ManualPairing& pairing) {
    const std::vector<OutstandingGame> outstanding = missing_results::outstanding_games(tournament, pairing.round);
    if (!pairing.acknowledgement) {
        if (outstanding.empty()) return ManualReading{};
        std::vector<GameId> games;
        for (const OutstandingGame& game : outstanding) games.push_back(game.game);
        return fail(errors::MissingResultsNotAcknowledged{pairing.round, std::move(games)});
    }
    TRY(missing_results::check_acknowledgement(tournament, *pairing.acknowledgement, pairing.round, outstanding));
    if (outstanding.empty()) return ManualReading{};
    ManualReading reading{{}, missing_results::facts_of(tournament, outstanding, pairing.round)};
    for (const OutstandingGame& game : outstanding) reading.read_as_adjourned.push_back(game.game);
    return reading;
}

Result<Points, ApplicationError> pab_points(const Tournament& tournament) {
    return tournament.points_parameter(quorvane_core::systems::swiss::common::parameters::kPabPoints);
}

Result<ManualPairingReport, ApplicationError> validate_pairing(const Tournament& tournament,
                                                               const ManualPairing& pairing) {
    const Round round = TRY(round_of(tournament, pairing));
    ManualReading reading = TRY(manual_reading(tournament, pairing));
    // The engine judges the adjourned reading when games were read as adjourned; the basis
    // keeps the digest of the tournament's own snapshot, which recording compares against.
    std::optional<Snapshot> adjourned;
    if (!reading.read_as_adjourned.empty()) adjourned = TRY(missing_results::read_as_adjourned(tournament));
    const Snapshot& judged_on = adjourned ? *adjourned : tournament.snapshot();
    std::vector<PlayerId> absent = commands::attendance::known_absences(tournament, round);

    const RoundPairing engine = TRY(engine_pairing(judged_on, absent));
    const level1::ProposedRound<ChessColour> proposed = TRY(proposed_round(tournament, pairing));
    auto judged = level3::check_level3(judged_on, proposed, engine);
    if (!judged.ok()) return fail(judgement_failed(judged.error()));

    ManualPairingReport report = ManualPairingReport::of(judged.value());
    report.judged = ManualPairingReport::Judged{
        pairing, Basis{std::move(absent), std::move(reading.read_as_adjourned),
                       missing_results::digest_of(tournament.snapshot())}};
    return report;
}

Result<void, ApplicationError> record_manual_round(Tournament& tournament, const ManualPairing& pairing,
                                                   const ManualPairingReport& report,
                                                   const std::optional<Override>& override_given) {
    const Round round = TRY(round_of(tournament, pairing));
    ManualReading reading = TRY(manual_reading(tournament, pairing));
    // A verdict stands only for the pairing it judged, on the facts it judged it on.
    if (!report.judged || report.judged->pairing != pairing) return fail(errors::StalePairing{round});
    TRY(pairing::check_basis(tournament, round, report.judged->basis));

    std::optional<OverrideRecord> kept;
    Provenance provenance = Provenance::Manual;
    if (std::holds_alternative<ManualPairingReport::Invalid>(report.value))
        return fail(errors::InvalidManualPairing{});
    if (const auto* diverging = std::get_if<ManualPairingReport::ValidButNotFideDutch>(&report.value)) {
        if (!override_given) return fail(errors::OverrideRequired{});
        provenance = Provenance::ManualOverride;
        kept = OverrideRecord{round, override_given->reason_code, override_given->explanation,
                              diverging->diverging_rules};
    } else if (override_given) {
        return fail(errors::NothingToOverride{});
    }

    std::optional<ParticipationRecord> bye = TRY(bye_of(tournament, pairing));
    auto record = TRY(pairing::round_record(tournament, round, provenance, pairing.boards, std::move(bye)));
    TRY(pairing::record_round(tournament, std::move(record), std::move(reading.facts)));
    if (kept) tournament.add_override(std::move(*kept));
    return {};
}

std::vector<OverrideRecord> overrides(const Tournament& tournament, Round round) {
    std::vector<OverrideRecord> of_round;
    for (const OverrideRecord& record : tournament.overrides())
        if (record.round == round) of_round.push_back(record);
    return of_round;
}

}  // namespace quorvane_application::services::manual
