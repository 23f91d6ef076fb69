/*
 * Carries the round commands from the page to the application's services and turns the answers
 * into views. Each command first takes the open tournament from the session, then converts its
 * arguments, calls a service and builds a view from the answer. Two pairs of calls are linked
 * through the session: generate_next_round leaves a proposal that accept_round takes out, and
 * validate_manual_pairing leaves a pairing with its report that record_manual_pairing takes out.
 * The helpers at the top only read their input, apart from store_result, which applies a result to
 * the tournament.
 */
#include "app/bridge/rounds.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "app/bridge/convert.hpp"
#include "app/bridge/players.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/diagnostics/clock.hpp"
#include "quorvane_application/diagnostics/record.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/queries/auditability.hpp"
#include "quorvane_application/queries/result_facts.hpp"
#include "quorvane_application/services/manual.hpp"
#include "quorvane_application/services/pairing.hpp"

namespace quorvane_app::bridge::rounds {

namespace {

namespace app = quorvane_application;
using app::services::pairing::PairingOptions;
using app::services::pairing::PairingResult;
using app::services::pairing::PairingStatus;
using app::tournament::Tournament;
using convert::player_ref;
using players::view_after;

// Serves pairing_view when the service stops on games without a result. The acknowledgement
// travels with the list of games because generate_next_round accepts one: the first call answers
// with this report, and a second call that carries the acknowledgement can go on to pair.
views::MissingResultsView missing_results_view(const Tournament& tournament,
                                               const app::missing_results::MissingResults& report) {
    views::MissingResultsView view;
    view.round = report.acknowledgement.round().value();
    for (const auto& game : report.games) {
        // The entries are aggregates filled by position, so their order must follow the view's
        // fields. The adjourned flag becomes a word here: true gives ADJOURNED and false gives
        // NO_RESULT_YET.
        view.games.push_back({game.round.value(), game.game.value(), game.board,
                              player_ref(tournament, game.white.value()), player_ref(tournament, game.black.value()),
                              game.adjourned ? "ADJOURNED" : "NO_RESULT_YET", game.affects_pairing});
    }
    view.treatment.form =
        views::MissingResultsTreatmentView::ReadAsAdjourned{report.treatment.rule, report.treatment.points.display()};
    for (const auto round : report.earlier_rounds) view.earlier_rounds.push_back(round.value());
    view.last_round = report.last_round;
    view.acknowledgement = convert::acknowledgement_view(report.acknowledgement);
    return view;
}

// Flattens a result whose content depends on its status into one view. The status keyword and the
// round are always filled; the other parts are filled only where the result has them, so the page
// must read the status before it relies on boards, problems or missing results.
views::PairingView pairing_view(const Tournament& tournament, const PairingResult& result) {
    views::PairingView view;
    view.status = std::string(result.status.keyword());
    view.round = result.round.value();
    // Without a proposal the boards stay empty and the bye stays unset. A proposal may also come
    // without a bye, which is why that is tested separately.
    if (result.proposal) {
        view.boards.reserve(result.proposal->boards.size());
        for (const auto& board : result.proposal->boards) {
            view.boards.push_back({board.board, player_ref(tournament, board.white.value()),
                                   player_ref(tournament, board.black.value())});
        }
        if (const auto& bye = result.proposal->bye) {
            view.bye = views::ByeView{player_ref(tournament, bye->player.value()), bye->points.display()};
        }
    }
    if (result.determinacy) view.determinacy = std::string(result.determinacy->keyword());
    // Copies the details that belong to one status alternative. An alternative with no branch here
    // adds nothing, and the page then has the keyword alone, so a new status that carries data
    // needs its own branch.
    std::visit(
        [&](const auto& status) {
            using S = std::decay_t<decltype(status)>;
            // The lambda receives a const reference, and decay_t strips that so the comparison
            // with the plain type can succeed. The tests must be if constexpr: the alternatives
            // have different members, and an ordinary if would have to compile status.decision for
            // all of them.
            if constexpr (std::is_same_v<S, PairingStatus::NoFidePairing>) {
                view.no_fide_pairing = views::NoFidePairingView{status.decision, status.rule};
            } else if constexpr (std::is_same_v<S, PairingStatus::ConfigurationIncomplete>) {
                view.missing_parameters = status.parameters;
            } else if constexpr (std::is_same_v<S, PairingStatus::InvalidInput>) {
                for (const auto& problem : status.problems) {
                    view.problems.push_back(error::ProblemView::of(problem, &tournament));
                }
            } else if constexpr (std::is_same_v<S, PairingStatus::ResultsMissing>) {
                view.missing_results = missing_results_view(tournament, status.report);
            }
        },
        result.status.value);
    view.engine_build = result.engine_build;
    return view;
}

// Copies the facts that explain_round draws from the diagnostic record. The order of groups,
// candidates and rejections is kept as the facts give it.
views::ExplanationView explanation_view(const app::queries::auditability::Auditability& facts) {
    views::ExplanationView view;
    view.ruleset = facts.ruleset;
    view.determining_parameters = facts.determining_parameters;
    view.random_events = facts.randomly_determined;
    for (const auto& group : facts.score_groups) view.groups.push_back({group.members});
    for (const auto& decision : facts.candidates) {
        // Starts with an empty list of rejections, which the loop below fills before the whole
        // decision is moved into the view.
        views::CandidateDecisionView candidate{decision.decision, decision.selected, {}};
        for (const auto& rejected : decision.rejected) {
            // A rejection of the round as a whole names no candidate; the page reads it as 0.
            candidate.rejected.push_back({rejected.candidate.value_or(0), rejected.criterion});
        }
        view.candidates.push_back(std::move(candidate));
    }
    view.normatively_unique = facts.normatively_unique;
    view.implementation_rule_used = facts.implementation_rule_used;
    return view;
}

// The white and black results are set for a completed game only; in the other two states they keep
// their default, so the state word tells the page whether to read them.
views::GameView game_view(const Tournament& tournament, const app::tournament::Game& game) {
    views::GameView view;
    view.id = game.game.value();
    view.white = player_ref(tournament, game.white.value());
    view.black = player_ref(tournament, game.black.value());
    using State = app::tournament::GameState;
    if (std::holds_alternative<State::NoResultYet>(game.state.value)) {
        view.state = "scheduled";
    } else if (std::holds_alternative<State::Adjourned>(game.state.value)) {
        view.state = "adjourned";
    } else {
        // This branch takes whatever is left after the two tests above. std::get throws when the
        // variant holds something else, so a further game state needs its own branch before this
        // one.
        const auto& completed = std::get<State::Completed>(game.state.value);
        view.state = "completed";
        view.white_result = convert::outcome_view(completed.white);
        view.black_result = convert::outcome_view(completed.black);
    }
    return view;
}

std::string provenance_word(quorvane_core::state::snapshot::Provenance provenance) {
    using quorvane_core::state::snapshot::Provenance;
    // There is no default label, so a compiler that warns about switches can point out an
    // enumerator added later. Control gets past the switch only for a value outside the three.
    switch (provenance) {
        case Provenance::Generated: return "generated";
        case Provenance::Manual: return "manual";
        case Provenance::ManualOverride: return "manualOverride";
    }
    quorvane_core::unreachable("a provenance");
}

// Keeps two cases apart that would both show an empty list: a round for which nothing was recorded
// about missing results, and a round recorded as having had none read as adjourned.
views::MissingResultsRecordView record_view(const app::missing_results::MissingResultsRecord& record) {
    using Record = app::missing_results::MissingResultsRecord;
    views::MissingResultsRecordView view;
    if (std::holds_alternative<Record::NotRecorded>(record.value)) {
        view.form = views::MissingResultsRecordView::NotRecorded{};
    } else if (std::holds_alternative<Record::NothingReadAsAdjourned>(record.value)) {
        view.form = views::MissingResultsRecordView::None{};
    } else {
        // Reached only when neither marker alternative is held, so the variant must hold the facts
        // here; std::get would throw otherwise.
        const auto& facts = std::get<app::missing_results::MissingResultsFacts>(record.value);
        views::MissingResultsRecordView::ReadAsAdjourned read;
        for (const auto& game : facts.read_as_adjourned()) {
            read.games.push_back({game.round.value(), game.game.value(),
                                  std::string(app::missing_results::facts::word(game.state)), game.rule});
        }
        for (const auto round : facts.earlier_rounds()) read.earlier_rounds.push_back(round.value());
        read.last_round = facts.last_round();
        // The form is set last because the local value is moved into it; anything added to `read`
        // after this line would be lost.
        view.form = std::move(read);
    }
    return view;
}

using ResultOperation = Result<void, app::errors::ApplicationError> (*)(
    Tournament&, app::types::GameId, const app::commands::results::GameResult&);

// The shared body of record_result and correct_result, which hand over commands of the same
// signature. The game and the result are converted before the command runs, so an argument that
// cannot be converted leaves the tournament and the unsaved flag as they were.
Result<TournamentView, BridgeError> store_result(Session& session, const arguments::rounds::GameResultInput& input,
                                                 ResultOperation operation) {
    Tournament* tournament = TRY(session.open_tournament());
    const app::types::GameId game = TRY(convert::game_of(input.game));
    const auto result = TRY(convert::game_result(input.result));
    // The command fails with an ApplicationError while this function returns a BridgeError, hence
    // BRIDGE_TRY; plain TRY serves the calls that already fail with a BridgeError.
    BRIDGE_TRY(operation(*tournament, game, result));
    // Sets the flag directly because Session::changed would also drop the generated round and the
    // manual pairing. record_manual_pairing counts on the pairing still being there and checks its
    // basis again.
    session.unsaved = true;
    return view_after(session);
}

}  // namespace

// Pairs on a const tournament, so nothing is played or stored in it here; the proposal goes into
// the session and enters the tournament only through accept_round.
Result<views::PairingView, BridgeError> generate_next_round(
    Session& session, const std::optional<arguments::both_ways::MissingResultsAcknowledgementView>& acknowledgement) {
    const Tournament* tournament = TRY(session.open_tournament());
    PairingOptions options;
    if (acknowledgement) {
        // The method returns the options to use and the result must be assigned back.
        // explain_round calls it on a const object, so it does not change the options in place.
        options = options.acknowledging_missing_results(
            TRY(convert::missing_results_acknowledgement_of(*acknowledgement)));
    }
    PairingResult result = BRIDGE_TRY(app::services::pairing::generate_next_round(*tournament, options));
    // The view has to be built first, because the next line gives up the result to into_pairing.
    views::PairingView view = pairing_view(*tournament, result);
    session.generated_round = std::move(result).into_pairing();
    return view;
}

Result<TournamentView, BridgeError> accept_round(Session& session) {
    Tournament* tournament = TRY(session.open_tournament());
    // Moving out of an optional leaves it engaged with a moved-from value; std::exchange also
    // writes nullopt, so a second accept finds nothing and fails instead of using an emptied
    // round.
    std::optional<app::services::pairing::ProposedRound> waiting = std::exchange(session.generated_round, std::nullopt);
    if (!waiting) return quorvane_core::fail(error::no_pairing());
    BRIDGE_TRY(app::services::pairing::accept_round(*tournament, *waiting));
    // Also drops a waiting manual pairing, which was validated before this round was part of the
    // tournament.
    session.changed();
    return view_after(session);
}

// Runs the pairing once, and a second time when the first run stops on missing results, using the
// acknowledgement from that first report. Neither run touches session.generated_round, so a round
// that waits for acceptance survives an explanation.
Result<views::ExplanationView, BridgeError> explain_round(Session& session) {
    namespace record = app::diagnostics::record;
    const Tournament* tournament = TRY(session.open_tournament());
    const PairingOptions options = PairingOptions::explaining();
    PairingResult result = BRIDGE_TRY(app::services::pairing::generate_next_round(*tournament, options));
    // The second run gets its own variable because `missing` points into `result`. Whether it is
    // filled also decides below which kind of record is made.
    std::optional<PairingResult> acknowledged;
    if (const auto* missing = std::get_if<PairingStatus::ResultsMissing>(&result.status.value)) {
        acknowledged = BRIDGE_TRY(app::services::pairing::generate_next_round(
            *tournament, options.acknowledging_missing_results(missing->report.acknowledgement)));
        // Both optionals are dereferenced when the record is made, and dereferencing an empty one
        // is undefined, so both are tested here. The run without missing results needs its
        // diagnostics only.
        if (!acknowledged->diagnostics || !acknowledged->missing_results) {
            return quorvane_core::fail(error::no_explanation());
        }
    } else if (!result.diagnostics) {
        return quorvane_core::fail(error::no_explanation());
    }
    const std::uint64_t now = app::diagnostics::clock::SystemClock().now();
    // When a second run took place, the record must be built from its diagnostics together with
    // its reading of the missing results; the first run stopped before pairing and serves only
    // when there was no second.
    auto made = acknowledged ? record::DiagnosticRecord::of_execution_with_reading(
                                   *tournament, *acknowledged->diagnostics, now, *acknowledged->missing_results)
                             : record::DiagnosticRecord::of_execution(*tournament, *result.diagnostics, now);
    // A record that cannot be made is reported with the message of its own error, unlike the two
    // returns above, where the run gave no diagnostics to work from.
    if (!made.ok()) {
        return quorvane_core::fail(BridgeError::session_with("BRIDGE_NO_EXPLANATION", made.error().message()));
    }
    return explanation_view(app::queries::auditability::Auditability::of(made.value()));
}

Result<std::vector<views::GameView>, BridgeError> games(Session& session, std::uint32_t round) {
    const Tournament* tournament = TRY(session.open_tournament());
    // Converted before the lookup, so a number that is no valid round gives an error and not an
    // empty list.
    const app::types::Round number = TRY(convert::round_of(round));
    std::vector<views::GameView> views;
    for (const auto& game : tournament->games(number)) views.push_back(game_view(*tournament, game));
    return views;
}

// Differs from correct_result only in the command it passes, so conversion, unsaved flag and
// returned view stay the same for both.
Result<TournamentView, BridgeError> record_result(Session& session, const arguments::rounds::GameResultInput& input) {
    return store_result(session, input, &app::commands::results::record_result);
}

Result<TournamentView, BridgeError> correct_result(Session& session, const arguments::rounds::GameResultInput& input) {
    return store_result(session, input, &app::commands::results::correct_result);
}

// The session is written only at the very end. A failed conversion or a refusal by the service
// therefore leaves an earlier validated pairing and its report waiting as before.
Result<views::ManualPairingReportView, BridgeError> validate_manual_pairing(
    Session& session, const arguments::rounds::ManualPairingInput& input) {
    const Tournament* tournament = TRY(session.open_tournament());
    // The round is the last member of the aggregate; boards, bye and acknowledgement start empty
    // and are added below as far as the input has them.
    app::services::manual::ManualPairing pairing{{}, std::nullopt, std::nullopt, TRY(convert::round_of(input.round))};
    for (const auto& board : input.boards) {
        const app::types::PlayerId white = TRY(convert::player_of(board.white));
        const app::types::PlayerId black = TRY(convert::player_of(board.black));
        pairing.board(white, black);
    }
    if (input.bye) pairing.bye = TRY(convert::player_of(*input.bye));
    if (input.acknowledging_missing_results) {
        pairing = pairing.acknowledging_missing_results(
            TRY(convert::missing_results_acknowledgement_of(*input.acknowledging_missing_results)));
    }
    app::services::manual::ManualPairingReport report =
        BRIDGE_TRY(app::services::manual::validate_pairing(*tournament, pairing));
    views::ManualPairingReportView view{std::string(report.keyword()), report.recordable(), {}};
    // `departing` points into the report, so the rules must be copied into the view before the
    // report is moved into the session.
    if (const auto* departing =
            std::get_if<app::services::manual::ManualPairingReport::ValidButNotFideDutch>(&report.value)) {
        view.diverging_rules = departing->diverging_rules;
    }
    // Pairing and report are stored together, since record_manual_pairing refuses to go on when
    // either is absent and treats the report as the verdict on this very pairing.
    session.manual_pairing = std::move(pairing);
    session.manual_report = std::move(report);
    return view;
}

// Takes the pairing out, renews its verdict where needed, then records it. After any failure past
// the first exchange the pairing must be validated again before another attempt.
Result<TournamentView, BridgeError> record_manual_pairing(Session& session,
                                                          const std::optional<arguments::rounds::OverrideInput>& given) {
    Tournament* tournament = TRY(session.open_tournament());
    std::optional<app::services::manual::ManualPairing> pairing = std::exchange(session.manual_pairing, std::nullopt);
    if (!pairing) return quorvane_core::fail(error::no_manual_pairing());
    std::optional<app::services::manual::ManualPairingReport> report =
        std::exchange(session.manual_report, std::nullopt);
    if (!report) return quorvane_core::fail(error::no_manual_pairing());
    // Recording or correcting a result keeps the pairing waiting; its verdict is then that of
    // facts that no longer hold, so it is judged again on the facts of now.
    if (report->judged && !app::services::pairing::check_basis(*tournament, pairing->round, report->judged->basis).ok()) {
        // For example, a pairing is validated, a result of an earlier round is then corrected, and
        // the basis no longer matches: the new report replaces the old one and is what gets
        // recorded. A report without `judged` has no basis to compare and is used as it is.
        report = BRIDGE_TRY(app::services::manual::validate_pairing(*tournament, *pairing));
    }
    // Stays empty when the page gives no override. It is passed on without a check here, so
    // accepting or refusing it is left to the service.
    std::optional<app::services::manual::Override> override_given;
    if (given) override_given = app::services::manual::Override{given->reason_code, given->explanation};
    BRIDGE_TRY(app::services::manual::record_manual_round(*tournament, *pairing, *report, override_given));
    session.changed();
    return view_after(session);
}

// Joins two sources: the round's facts give players, results and participations, while the
// tournament's games give the game numbers that the facts' boards are shown with.
Result<views::RoundHistoryView, BridgeError> round_history(Session& session, std::uint32_t round) {
    const Tournament* tournament = TRY(session.open_tournament());
    const app::types::Round number = TRY(convert::round_of(round));
    const std::optional<app::queries::result_facts::RoundFacts> facts =
        app::queries::result_facts::round_facts(*tournament, number);
    if (!facts) return quorvane_core::fail(error::round_not_paired());
    const std::vector<app::tournament::Game> games = tournament->games(number);

    views::RoundHistoryView view;
    view.round = round;
    view.provenance = provenance_word(facts->provenance);
    // Board and game are matched by position, which relies on both lists having the same order.
    // The loop ends with the shorter list, so neither index runs past its end: 5 boards and 4
    // games give 4 rows.
    for (std::size_t i = 0; i < facts->boards.size() && i < games.size(); ++i) {
        const auto& board = facts->boards[i];
        views::GameView game;
        game.id = games[i].game.value();
        game.white = player_ref(*tournament, board.white.value());
        game.black = player_ref(*tournament, board.black.value());
        if (board.result) {
            game.state = "completed";
            game.white_result = convert::outcome_view(board.result->white);
            game.black_result = convert::outcome_view(board.result->black);
        } else {
            game.state = "scheduled";
        }
        view.games.push_back(std::move(game));
    }
    for (const auto& participation : facts->participations) {
        view.participations.push_back({player_ref(*tournament, participation.player.value()),
                                       convert::participation_kind_code(participation.kind),
                                       participation.points.display()});
    }
    // Overrides are not part of the round's facts and are asked of the manual service separately;
    // a round without one leaves the list empty.
    for (const auto& record : app::services::manual::overrides(*tournament, number)) {
        view.overrides.push_back({record.reason_code, record.explanation, record.rules});
    }
    view.missing_results = record_view(facts->missing_results);
    return view;
}

Result<std::vector<views::RoundStatusView>, BridgeError> round_statuses(Session& session) {
    const Tournament* tournament = TRY(session.open_tournament());
    std::vector<views::RoundStatusView> views;
    for (const auto& status : app::missing_results::round_statuses(*tournament)) {
        views::RoundStatusView view;
        view.round = status.round.value();
        view.games = status.games;
        view.with_result = status.completed;
        view.adjourned = status.adjourned;
        view.without_result = status.scheduled;
        // Derived by comparing counts: 4 games with 4 completed is complete, 4 games with 3
        // completed and 1 adjourned is not. A round with no games counts as complete, since 0
        // equals 0.
        view.complete = status.completed == status.games;
        view.latest = status.latest;
        // Lists, for each reading, the round that made it and the games of this round it covers,
        // so a reader can see which rounds depended on games that had no result.
        for (const auto& reading : status.later_readings) {
            views::LaterReadingView later{reading.round.value(), {}};
            for (const auto game : reading.games) later.games.push_back(game.value());
            view.read_as_adjourned_in.push_back(std::move(later));
        }
        views.push_back(std::move(view));
    }
    return views;
}

}  // namespace quorvane_app::bridge::rounds
