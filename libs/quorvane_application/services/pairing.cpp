/*
 * Turns the recorded state of a tournament into a proposed next round, and later turns an accepted
 * proposal into a recorded one. Generation gathers the facts once, runs the engine through
 * pair_snapshot, and returns a plain value that carries those facts as its basis. Acceptance
 * recomputes the facts from the tournament as it then stands, builds the round record and commits
 * it. Between the two calls the tournament holds nothing about the proposal, so the basis is the
 * only link between them. Errors leave through TRY before the first change to the tournament.
 */
#include "quorvane_application/services/pairing.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/rules/versions.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"

namespace quorvane_application::services::pairing {

namespace {

using missing_results::OutstandingGame;
using quorvane_core::fail;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::procedures::scheduling::DiagnosticsRequest;
using quorvane_core::procedures::scheduling::ScheduleRequest;
using quorvane_core::procedures::scheduling::SchedulingEngine;
using quorvane_core::systems::swiss::fide_dutch::round::pair_round::FideDutchSystem;
namespace engine_result = quorvane_core::procedures::result;

/// The build of the scheduling engine the service pairs with.
constexpr std::string_view kEngineBuild = "0.1.0";

// Keeps the order of the games given. check_basis compares such lists element by element, so
// sorting or reordering here would make an unchanged basis look stale.
std::vector<GameId> identifiers(const std::vector<OutstandingGame>& games) {
    std::vector<GameId> list;
    list.reserve(games.size());
    for (const OutstandingGame& game : games) list.push_back(game.game);
    return list;
}

/// The parameters' identifiers as text, ascending, each once.
template <class Range>
std::vector<std::string> parameter_texts(const Range& parameters) {
    // The set both sorts and removes duplicates: parameters read as b, a, b come out as a, b.
    std::set<std::string> texts;
    for (const auto& parameter : parameters) texts.emplace(parameter.text());
    return {texts.begin(), texts.end()};
}

// Translates the engine's status into the service's own. A relaxed status has no counterpart here
// and becomes an error, so a PairingStatus never stands for a relaxed round. ResultsMissing is not
// produced here either; generate_next_round adds it.
Result<PairingStatus, ApplicationError> status_of(const engine_result::PairingStatus& status) {
    using Status = engine_result::PairingStatus;
    return std::visit(
        [](const auto& given) -> Result<PairingStatus, ApplicationError> {
            using Case = std::decay_t<decltype(given)>;
            if constexpr (std::is_same_v<Case, Status::Success>) {
                return PairingStatus{PairingStatus::Success{}};
            } else if constexpr (std::is_same_v<Case, Status::Relaxed>) {
                return fail(ApplicationError::unsupported_status("status", "RELAXED"));
            } else if constexpr (std::is_same_v<Case, Status::NoFidePairing>) {
                return PairingStatus{PairingStatus::NoFidePairing{std::string(given.decision.text()), given.rule.display()}};
            } else if constexpr (std::is_same_v<Case, Status::ConfigurationIncomplete>) {
                // Only the parameter of each missing entry is kept; parameter_texts then puts them
                // in order and drops repeats, as when two entries name the same parameter.
                std::vector<quorvane_core::rules::config::parameter::ParameterId> parameters;
                for (const auto& missing : given.missing) parameters.push_back(missing.parameter);
                return PairingStatus{PairingStatus::ConfigurationIncomplete{parameter_texts(parameters)}};
            } else {
                // Stops compilation if the engine's status gains another alternative, which would
                // otherwise be handled as invalid input.
                static_assert(std::is_same_v<Case, Status::InvalidInput>);
                std::vector<InputProblem> problems;
                for (const auto& problem : given.problems)
                    problems.emplace_back(problem.code(), problem.message(), problem.arguments());
                return PairingStatus{PairingStatus::InvalidInput{std::move(problems)}};
            }
        },
        status.which());
}

}  // namespace

/// Every bracket's candidate is chosen by the engine's own selection: the accelerated search by
/// weighted matchings, confirmed by the judge of the rule-order walk (C.04.3 criteria C1 to C21),
/// which chooses itself wherever the search does not apply.
const BracketSelector kBracketSelector = quorvane_core::systems::swiss::fide_dutch::round::pair_round::default_selector;

// The parsed value is taken without a check for failure, so kEngineBuild must remain text that the
// version parser accepts.
SchedulingEngine scheduling_engine() {
    return SchedulingEngine(quorvane_core::rules::versions::EngineBuildVersion::parse(kEngineBuild).value());
}

// Works on a copy, so the options it is called on keep their own acknowledgement and can be used
// again.
PairingOptions PairingOptions::acknowledging_missing_results(MissingResultsAcknowledgement given) const& {
    PairingOptions options = *this;
    options.acknowledgement = std::move(given);
    return options;
}

// The values are positional, in the order of the fields: no acknowledgement, diagnostics on, full
// trace. Reordering the fields of PairingOptions means changing this line too.
PairingOptions PairingOptions::explaining() { return PairingOptions{std::nullopt, true, TraceLevel::Full}; }

// The facts start empty because the engine's pairing does not tell how the snapshot was read;
// generate_next_round fills them in when games were read as adjourned.
ProposedRound ProposedRound::of(const RoundPairing& pairing, Basis basis) {
    ProposedRound proposal{{}, std::move(basis), MissingResultsFacts(), std::nullopt, pairing.round};
    proposal.boards.reserve(pairing.boards.size());
    for (const auto& board : pairing.boards) proposal.boards.push_back({board.board, board.white, board.black});
    if (pairing.bye) proposal.bye = ProposedBye{pairing.bye->participant, pairing.bye->points};
    return proposal;
}

std::string_view PairingStatus::keyword() const {
    // Indexed by the position of the variant's alternative, so the texts must stay in the order in
    // which the alternatives are declared: ResultsMissing is index 4 and takes the fifth text.
    static constexpr std::string_view kKeywords[] = {"SUCCESS", "NO_FIDE_PAIRING", "CONFIGURATION_INCOMPLETE",
                                                     "INVALID_INPUT", "RESULTS_MISSING"};
    return kKeywords[value.index()];
}

Determinacy Determinacy::of(const quorvane_core::diagnostics::determinacy::Determinacy& determinacy) {
    using Kind = quorvane_core::diagnostics::determinacy::Kind;
    // Built once before the visit and moved into whichever alternative carries parameters; a
    // ruleset-determined pairing drops the list.
    std::vector<std::string> parameters = parameter_texts(determinacy.inputs().parameters());
    return std::visit(
        [&](const auto& kind) -> Determinacy {
            using Case = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Case, Kind::RulesetDetermined>) return {RulesetDetermined{}};
            else if constexpr (std::is_same_v<Case, Kind::ConfigurationDetermined>)
                return {ConfigurationDetermined{std::move(parameters)}};
            else return {Underdetermined{std::move(parameters), determinacy.selections().size()}};
        },
        determinacy.which().which());
}

std::string_view Determinacy::keyword() const {
    // The order must match the alternatives of the variant, as in PairingStatus::keyword.
    static constexpr std::string_view kKeywords[] = {"RULESET_DETERMINED", "CONFIGURATION_DETERMINED",
                                                     "UNDERDETERMINED"};
    return kKeywords[value.index()];
}

std::optional<ProposedRound> PairingResult::into_pairing() && { return std::move(proposal); }

Result<PairingResult, ApplicationError> pair_snapshot(const Snapshot& snapshot, const Basis& basis,
                                                      const DecisionPolicy& policy, const PairingOptions& options) {
    FideDutchSystem system{kBracketSelector, {basis.known_absences.begin(), basis.known_absences.end()}};
    // The caller's policy is const and belongs to the tournament, so the trace level is replaced
    // in a copy that lasts for this run only.
    DecisionPolicy applied = policy;
    if (options.trace_level) applied.trace_level = *options.trace_level;
    // A trace level wins over the diagnostics flag: with diagnostics false and a level set, the
    // run is still made with a trace.
    DiagnosticsRequest mode = options.trace_level  ? DiagnosticsRequest::WithTrace
                              : options.diagnostics ? DiagnosticsRequest::WithoutTrace
                                                    : DiagnosticsRequest::None;
    const SchedulingEngine engine = scheduling_engine();
    auto scheduled = TRY(engine.schedule(system, ScheduleRequest<ChessColour>{kTraceLimit, applied, snapshot, mode}));
    // Must come before front(), which has no meaning on an empty list.
    if (scheduled.rounds.size() != 1) return fail(ApplicationError::not_one_round());
    auto& paired = scheduled.rounds.front();

    // Status and compliance are tested separately, so a round reported as a success but with
    // relaxed compliance is refused as well.
    PairingStatus status = TRY(status_of(paired.status));
    if (paired.compliance == engine_result::Compliance::Relaxed)
        return fail(ApplicationError::unsupported_status("compliance", "RELAXED"));
    std::optional<ProposedRound> proposal;
    if (paired.pairing) proposal = ProposedRound::of(*paired.pairing, basis);
    std::optional<Determinacy> determinacy;
    if (paired.determinacy) determinacy = Determinacy::of(*paired.determinacy);
    // The second empty value is missing_results, which this function cannot know and
    // generate_next_round sets afterwards. When the engine names no round, the number is derived
    // from the snapshot.
    return PairingResult{std::move(scheduled.diagnostics),
                         engine.build().display(),
                         std::move(proposal),
                         std::nullopt,
                         std::move(determinacy),
                         std::move(status),
                         paired.round ? *paired.round : tournament::next_round(snapshot)};
}

Result<PairingResult, ApplicationError> generate_next_round(const Tournament& tournament,
                                                            const PairingOptions& options) {
    const Round round = tournament.next_round();
    // Taken from the tournament's own snapshot even when an adjourned copy is paired below,
    // because check_basis digests the tournament's snapshot; a digest of the copy would not be
    // comparable with it.
    const Digest digest = missing_results::digest_of(tournament.snapshot());
    std::vector<PlayerId> absent = commands::attendance::known_absences(tournament, round);
    std::vector<OutstandingGame> outstanding = missing_results::outstanding_games(tournament, round);

    if (!options.acknowledgement) {
        if (outstanding.empty())
            return pair_snapshot(tournament.snapshot(), Basis{absent, {}, digest}, tournament.decision_policy(),
                                 options);
        // A trial on the adjourned reading: its configuration and input problems are the reply,
        // anything else becomes the report of the missing results.
        Snapshot adjourned = TRY(missing_results::read_as_adjourned(tournament));
        // Run with default options, so a trial returned as the reply has no diagnostics even if
        // the caller asked for them. The basis names no adjourned games because a proposal from
        // this run is never handed on.
        PairingResult trial = TRY(pair_snapshot(adjourned, Basis{absent, {}, digest}, tournament.decision_policy(),
                                                PairingOptions{}));
        if (std::holds_alternative<PairingStatus::ConfigurationIncomplete>(trial.status.value) ||
            std::holds_alternative<PairingStatus::InvalidInput>(trial.status.value))
            return trial;
        // C.04.2 Art. 3.1: an adjourned game counts as a draw for pairing purposes.
        Points draw = TRY(tournament.scoring()).draw;
        MissingResultsFacts facts = missing_results::facts_of(tournament, outstanding, round);
        // The acknowledgement offered in the report is built from the round, games, digest and
        // absences just read, so the caller can send it back unchanged while those facts stand.
        MissingResults report{
            outstanding, facts.earlier_rounds(),
            MissingResultsAcknowledgement::from_parts(round, identifiers(outstanding), digest, absent),
            missing_results::Treatment{std::string(missing_results::facts::kReadAsAdjournedRule), draw},
            facts.last_round()};
        // Only the engine build survives from the trial. Its proposal is left out, so a pairing
        // made without consent cannot reach accept_round.
        return PairingResult{std::nullopt, std::move(trial.engine_build), std::nullopt, std::nullopt, std::nullopt,
                             PairingStatus{PairingStatus::ResultsMissing{std::move(report)}}, round};
    }

    // A given acknowledgement is checked even when no game is outstanding, and a refusal ends the
    // call before the engine runs.
    TRY(missing_results::check_acknowledgement(tournament, *options.acknowledgement, round, outstanding));
    if (outstanding.empty())
        return pair_snapshot(tournament.snapshot(), Basis{absent, {}, digest}, tournament.decision_policy(), options);
    MissingResultsFacts facts = missing_results::facts_of(tournament, outstanding, round);
    Snapshot adjourned = TRY(missing_results::read_as_adjourned(tournament));
    // The adjourned games enter the basis here, which is what makes check_basis compare them again
    // on acceptance.
    PairingResult paired = TRY(pair_snapshot(adjourned, Basis{absent, identifiers(outstanding), digest},
                                             tournament.decision_policy(), options));
    // Copied into the proposal first and moved into the result second; the reverse order would
    // give the proposal a moved-from value. accept_round later passes the proposal's copy to
    // record_round.
    if (paired.proposal) paired.proposal->facts = facts;
    paired.missing_results = std::move(facts);
    return paired;
}

// The lists must match in order as well as content: games 7, 9 against 9, 7 count as changed. An
// empty list of adjourned games is not compared at all. The conditions short-circuit, so the later
// facts are not computed once one has failed.
Result<void, ApplicationError> check_basis(const Tournament& tournament, Round round, const Basis& basis) {
    // The facts are computed from the tournament as it is now, in the order they are compared.
    bool current = round == tournament.next_round() && basis.digest == missing_results::digest_of(tournament.snapshot()) &&
                   basis.known_absences == commands::attendance::known_absences(tournament, round) &&
                   (basis.read_as_adjourned.empty() ||
                    basis.read_as_adjourned == identifiers(missing_results::outstanding_games(tournament, round)));
    if (!current) return fail(errors::StalePairing{round});
    return {};
}

// The basis is checked before anything is built, and the tournament is not changed until
// record_round, so an error on the way leaves it as it was.
Result<void, ApplicationError> accept_round(Tournament& tournament, const ProposedRound& proposal) {
    const Round round = proposal.round;
    TRY(check_basis(tournament, round, proposal.basis));

    std::vector<std::pair<PlayerId, PlayerId>> boards;
    boards.reserve(proposal.boards.size());
    // The board number is not carried over. Position alone counts from here on, since round_record
    // gives the first pair the lowest new game identifier.
    for (const ProposedBoard& board : proposal.boards) boards.emplace_back(board.white, board.black);
    std::optional<ParticipationRecord> bye;
    if (proposal.bye)
        bye = ParticipationRecord{proposal.bye->player, ParticipationKind::pairing_allocated_bye(), proposal.bye->points};
    RoundRecord record = TRY(round_record(tournament, round, Provenance::Generated, boards, std::move(bye)));
    return record_round(tournament, std::move(record), proposal.facts);
}

Result<std::vector<GameId>, ApplicationError> new_games(const Snapshot& snapshot, std::size_t count) {
    // The identifiers continue after the largest one recorded; a round keeps its encounters
    // sorted by identifier, so each round's largest is its last.
    std::uint64_t largest = 0;
    // The maximum is taken over all rounds rather than from the last one, and rounds without
    // encounters, such as one with byes only, are skipped because they have no last element.
    for (const RoundRecord& recorded : snapshot.rounds())
        if (!recorded.encounters().empty()) largest = std::max(largest, recorded.encounters().back().id().value());
    std::vector<GameId> games;
    games.reserve(count);
    // With 12 as the largest, a count of 3 gives 13, 14 and 15. With the largest one below the
    // limit, a count of 2 makes one identifier and then fails on 0, and the whole list is
    // discarded. A count of 0 gives an empty list without error.
    for (std::size_t index = 0; index < count; ++index) {
        // Past the largest identifier the next one wraps to 0, which is no identifier.
        std::uint64_t next = largest == std::numeric_limits<std::uint64_t>::max() ? 0 : ++largest;
        games.push_back(TRY(GameId::make(next)));
    }
    return games;
}

Result<RoundRecord, ApplicationError> round_record(const Tournament& tournament, Round round, Provenance provenance,
                                                   std::span<const std::pair<PlayerId, PlayerId>> boards,
                                                   std::optional<ParticipationRecord> bye) {
    // Numbered in one call so that there is one identifier per board, in the order of the boards;
    // the loop below relies on equal lengths. The identifiers are not reserved in the tournament,
    // so they are new only until another round is recorded.
    const std::vector<GameId> games = TRY(new_games(tournament.snapshot(), boards.size()));
    RoundRecord record = RoundRecord::make(round, provenance);
    for (std::size_t index = 0; index < boards.size(); ++index) {
        quorvane_core::chess::result::ChessPairing pairing{games[index], boards[index].first, boards[index].second};
        record = std::move(record).encounter(TRY(pairing.scheduled()));
    }
    if (bye) record = std::move(record).participation(std::move(*bye));
    // Copied into the record here because record_round removes the announcements from the
    // tournament; the record must therefore be made before that call.
    for (const auto& announcement : commands::attendance::announcements(tournament, round))
        record = std::move(record).participation(announcement.record);
    // Read before it is known whether anyone enters late, so an error in this parameter refuses
    // the round even when no participant needs it.
    Points missed = TRY(tournament.points_parameter(
        quorvane_core::systems::swiss::common::parameters::kLateEntryMissedRoundPoints));
    // For round 3, an entry round of 4 gives not yet entered, while an entry round of 3 adds
    // nothing. A withdrawal round of 3 or less gives withdrawn, one of 4 adds nothing. Entry is
    // tested first, so each enrolment adds at most one participation here.
    for (const tournament::Enrolment& enrolment : tournament.snapshot().enrolments()) {
        if (round < enrolment.entry_round)
            record = std::move(record).participation(
                ParticipationRecord{enrolment.participant, ParticipationKind::not_yet_entered(), missed});
        else if (enrolment.withdrawal_round && *enrolment.withdrawal_round <= round)
            record = std::move(record).participation(
                ParticipationRecord{enrolment.participant, ParticipationKind::withdrawn(), Points::zero()});
    }
    return record;
}

Result<void, ApplicationError> record_round(Tournament& tournament, RoundRecord record, MissingResultsFacts facts) {
    // Read before the record is moved into the draft, because the announcements and the pairing
    // record still need the number afterwards.
    const Round round = record.round();
    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    draft.rounds.push_back(std::move(record));
    // The draft is built in full before commit is called, so a failed build returns with the
    // snapshot, the announcements and the pairing records untouched. The two calls after it must
    // stay behind it for the same reason.
    tournament.commit(TRY(std::move(draft).build()));
    tournament.remove_announcements_in(round);
    tournament.set_pairing_record(round, std::move(facts));
    return {};
}

}  // namespace quorvane_application::services::pairing
