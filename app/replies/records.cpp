/*
 * Turns the values behind the replies into JSON. Each put appends one complete value to the
 * caller's writer, so it can be called wherever a value is due, such as after w.key or inside an
 * array; error_record alone makes its own writer and returns the text. A record becomes an object
 * whose keys come in the order of the calls. The keys are literals, independent of the C++ field
 * names: renaming a field leaves the JSON as it was, and a new field stays out of it until a line
 * is added here. Where a value has several forms, a code key says which one was written.
 */
#include "app/replies/records.hpp"

#include <variant>

namespace quorvane_app::arguments::both_ways {
void put(wire::writer::JsonWriter& w, const OrderKeyView& key) {
    using wire::writer::member;
    w.begin_object();
    member(w, "key", key.key);
    // The value is whatever word() gives for the direction, so a change there changes the JSON.
    member(w, "direction", word(key.direction));
    w.end_object();
}
void put(wire::writer::JsonWriter& w, const MissingResultsAcknowledgementView& acknowledgement) {
    using wire::writer::member;
    w.begin_object();
    member(w, "round", acknowledgement.round);
    member(w, "games", acknowledgement.games);
    member(w, "snapshot", acknowledgement.snapshot);
    member(w, "knownAbsences", acknowledgement.known_absences);
    w.end_object();
}
}  // namespace quorvane_app::arguments::both_ways

namespace quorvane_app::bridge::error {
void put(wire::writer::JsonWriter& w, const ProblemView& problem) {
    using wire::writer::member;
    w.begin_object();
    member(w, "code", problem.code);
    member(w, "message", problem.message);
    // put_arguments writes the value only, so the key has to be written directly before it.
    w.key("arguments");
    wire::writer::put_arguments(w, problem.arguments);
    w.end_object();
}

// The same three keys as a problem, with path in front of them.
void put(wire::writer::JsonWriter& w, const NoticeView& notice) {
    using wire::writer::member;
    w.begin_object();
    member(w, "path", notice.path);
    member(w, "code", notice.code);
    member(w, "message", notice.message);
    w.key("arguments");
    wire::writer::put_arguments(w, notice.arguments);
    w.end_object();
}
}  // namespace quorvane_app::bridge::error

namespace quorvane_app::bridge::views {

using wire::writer::member;

// The short form of a player, with a single name; PlayerView has the surname, given name and full
// name apart, and the ratings.
void put(JsonWriter& w, const PlayerRefView& player) {
    w.begin_object();
    member(w, "id", player.id);
    member(w, "tpn", player.tpn);
    member(w, "name", player.name);
    w.end_object();
}

void put(JsonWriter& w, const OutcomeView& outcome) {
    w.begin_object();
    member(w, "points", outcome.points);
    member(w, "nominal", outcome.nominal);
    member(w, "realization", outcome.realization);
    w.end_object();
}

void put(JsonWriter& w, const TpnChangeView& change) {
    w.begin_object();
    member(w, "player", change.player);
    member(w, "before", change.before);
    member(w, "after", change.after);
    w.end_object();
}

// Both title and unrecognizedTitle are handed over on every call; no branch here picks one of
// them.
void put(JsonWriter& w, const PlayerDetailsView& details) {
    w.begin_object();
    member(w, "federation", details.federation);
    member(w, "title", details.title);
    member(w, "unrecognizedTitle", details.unrecognized_title);
    member(w, "fideId", details.fide_id);
    member(w, "sex", details.sex);
    member(w, "birthDate", details.birth_date);
    w.end_object();
}

void put(JsonWriter& w, const PlayerView& player) {
    w.begin_object();
    member(w, "id", player.id);
    member(w, "tpn", player.tpn);
    member(w, "surname", player.surname);
    member(w, "givenName", player.given_name);
    member(w, "fullName", player.full_name);
    member(w, "internationalRating", player.international_rating);
    member(w, "nationalRating", player.national_rating);
    member(w, "details", player.details);
    member(w, "entryRound", player.entry_round);
    member(w, "withdrawalRound", player.withdrawal_round);
    w.end_object();
}

// Nothing here tests for empty fields: each goes to member, which settles how it appears.
void put(JsonWriter& w, const TournamentInfoView& info) {
    w.begin_object();
    member(w, "name", info.name);
    member(w, "place", info.place);
    member(w, "federation", info.federation);
    member(w, "startDate", info.start_date);
    member(w, "endDate", info.end_date);
    member(w, "chiefArbiter", info.chief_arbiter);
    member(w, "deputyChiefArbiters", info.deputy_chief_arbiters);
    member(w, "timeControl", info.time_control);
    member(w, "nationalRatingFederation", info.national_rating_federation);
    w.end_object();
}

void put(JsonWriter& w, const AnnouncementView& announcement) {
    w.begin_object();
    member(w, "player", announcement.player);
    member(w, "round", announcement.round);
    member(w, "kind", announcement.kind);
    member(w, "points", announcement.points);
    w.end_object();
}

void put(JsonWriter& w, const RenumberingRecordView& renumbering) {
    w.begin_object();
    member(w, "afterRound", renumbering.after_round);
    member(w, "reason", renumbering.reason);
    member(w, "numbers", renumbering.numbers);
    w.end_object();
}

// The state of the document, documentPath and unsavedChanges, stands in the same object as the
// tournament's own data. Players, announcements and renumberings go out whole each time, so the
// text grows with them.
void put(JsonWriter& w, const TournamentView& view) {
    w.begin_object();
    member(w, "ruleset", view.ruleset);
    member(w, "numberOfRounds", view.number_of_rounds);
    member(w, "nextRound", view.next_round);
    member(w, "initialColour", view.initial_colour);
    member(w, "players", view.players);
    member(w, "info", view.info);
    member(w, "announcements", view.announcements);
    member(w, "documentPath", view.document_path);
    member(w, "unsavedChanges", view.unsaved_changes);
    member(w, "orderSpecification", view.order_specification);
    member(w, "numberedByOrder", view.numbered_by_order);
    member(w, "renumberings", view.renumberings);
    member(w, "serial", view.serial);
    w.end_object();
}

void put(JsonWriter& w, const EngineInfo& info) {
    w.begin_object();
    member(w, "kind", info.kind);
    member(w, "rulesets", info.rulesets);
    member(w, "titles", info.titles);
    member(w, "defaultOrder", info.default_order);
    w.end_object();
}

void put(JsonWriter& w, const BoardView& board) {
    w.begin_object();
    member(w, "number", board.number);
    member(w, "white", board.white);
    member(w, "black", board.black);
    w.end_object();
}

void put(JsonWriter& w, const ByeView& bye) {
    w.begin_object();
    member(w, "player", bye.player);
    member(w, "points", bye.points);
    w.end_object();
}

void put(JsonWriter& w, const NoFidePairingView& reason) {
    w.begin_object();
    member(w, "decision", reason.decision);
    member(w, "rule", reason.rule);
    w.end_object();
}

// affectsPairing is written as a value of its own, so a reader need not work it out from state.
void put(JsonWriter& w, const OutstandingGameView& game) {
    w.begin_object();
    member(w, "round", game.round);
    member(w, "game", game.game);
    member(w, "board", game.board);
    member(w, "white", game.white);
    member(w, "black", game.black);
    member(w, "state", game.state);
    member(w, "affectsPairing", game.affects_pairing);
    w.end_object();
}

// The form is a variant, and its two alternatives give objects with different keys. A reader looks
// at code first: READ_AS_ADJOURNED is followed by rule and pointsForEachPlayer, NOT_PERMITTED by
// ruleset and reason.
void put(JsonWriter& w, const MissingResultsTreatmentView& treatment) {
    w.begin_object();
    // get_if gives null for the other alternative instead of throwing, so the test and the access
    // are one step.
    if (const auto* read = std::get_if<MissingResultsTreatmentView::ReadAsAdjourned>(&treatment.form)) {
        member(w, "code", "READ_AS_ADJOURNED");
        member(w, "rule", read->rule);
        member(w, "pointsForEachPlayer", read->points_for_each_player);
    } else {
        // std::get throws when the variant holds something else. A third alternative would need
        // its own branch before this one; otherwise the exception would leave the object begun
        // above unfinished in the writer.
        const auto& refused = std::get<MissingResultsTreatmentView::NotPermitted>(treatment.form);
        member(w, "code", "NOT_PERMITTED");
        member(w, "ruleset", refused.ruleset);
        member(w, "reason", refused.reason);
    }
    w.end_object();
}

void put(JsonWriter& w, const MissingResultsView& missing) {
    w.begin_object();
    member(w, "round", missing.round);
    member(w, "games", missing.games);
    member(w, "treatment", missing.treatment);
    member(w, "earlierRounds", missing.earlier_rounds);
    member(w, "lastRound", missing.last_round);
    member(w, "acknowledgement", missing.acknowledgement);
    w.end_object();
}

// Unlike the treatment of missing results, this has one shape for every status: boards, bye,
// noFidePairing, missingParameters, problems and missingResults are all handed over without
// looking at status. A new status therefore needs no branch here, but a new part needs its own
// line.
void put(JsonWriter& w, const PairingView& pairing) {
    w.begin_object();
    member(w, "status", pairing.status);
    member(w, "round", pairing.round);
    member(w, "boards", pairing.boards);
    member(w, "bye", pairing.bye);
    member(w, "determinacy", pairing.determinacy);
    member(w, "noFidePairing", pairing.no_fide_pairing);
    member(w, "missingParameters", pairing.missing_parameters);
    member(w, "problems", pairing.problems);
    member(w, "missingResults", pairing.missing_results);
    member(w, "engineBuild", pairing.engine_build);
    w.end_object();
}

void put(JsonWriter& w, const RejectedCandidateView& rejected) {
    w.begin_object();
    member(w, "candidate", rejected.candidate);
    member(w, "criterion", rejected.criterion);
    w.end_object();
}

void put(JsonWriter& w, const CandidateDecisionView& decision) {
    w.begin_object();
    member(w, "decision", decision.decision);
    member(w, "selected", decision.selected);
    member(w, "rejected", decision.rejected);
    w.end_object();
}

// The list stays inside an object although it is the only key; writing it as a bare array would
// change the shape its readers get.
void put(JsonWriter& w, const ParticipantGroupView& group) {
    w.begin_object();
    member(w, "members", group.members);
    w.end_object();
}

void put(JsonWriter& w, const ExplanationView& explanation) {
    w.begin_object();
    member(w, "ruleset", explanation.ruleset);
    member(w, "determiningParameters", explanation.determining_parameters);
    member(w, "randomEvents", explanation.random_events);
    member(w, "groups", explanation.groups);
    member(w, "candidates", explanation.candidates);
    member(w, "normativelyUnique", explanation.normatively_unique);
    member(w, "implementationRuleUsed", explanation.implementation_rule_used);
    w.end_object();
}

// Each side has its own result key, so the two results need not mirror each other, and neither is
// derived from the other here.
void put(JsonWriter& w, const GameView& game) {
    w.begin_object();
    member(w, "id", game.id);
    member(w, "white", game.white);
    member(w, "black", game.black);
    member(w, "state", game.state);
    member(w, "whiteResult", game.white_result);
    member(w, "blackResult", game.black_result);
    w.end_object();
}

// There is no round key, unlike in AnnouncementView: in a round's history the round stands once,
// beside the participations.
void put(JsonWriter& w, const ParticipationView& participation) {
    w.begin_object();
    member(w, "player", participation.player);
    member(w, "kind", participation.kind);
    member(w, "points", participation.points);
    w.end_object();
}

void put(JsonWriter& w, const OverrideRecordView& record) {
    w.begin_object();
    member(w, "reasonCode", record.reason_code);
    member(w, "explanation", record.explanation);
    member(w, "rules", record.rules);
    w.end_object();
}

// Describes a single game. It is not the ReadAsAdjourned alternative of
// MissingResultsTreatmentView or of MissingResultsRecordView, which are forms of a variant and are
// written with a code.
void put(JsonWriter& w, const ReadAsAdjournedView& game) {
    w.begin_object();
    member(w, "round", game.round);
    member(w, "game", game.game);
    member(w, "state", game.state);
    member(w, "rule", game.rule);
    w.end_object();
}

// One of three forms, told apart by code. The first two carry nothing else, so the whole object is
// then {"code":"NONE"} or {"code":"NOT_RECORDED"}; they are kept as separate codes because a
// reader could not tell the cases apart otherwise.
void put(JsonWriter& w, const MissingResultsRecordView& record) {
    w.begin_object();
    if (std::holds_alternative<MissingResultsRecordView::None>(record.form)) {
        member(w, "code", "NONE");
    } else if (std::holds_alternative<MissingResultsRecordView::NotRecorded>(record.form)) {
        member(w, "code", "NOT_RECORDED");
    } else {
        // Only the third alternative can be left at this point. If the variant gained a fourth,
        // std::get would throw here until that form had its own branch.
        const auto& read = std::get<MissingResultsRecordView::ReadAsAdjourned>(record.form);
        // The same code as in MissingResultsTreatmentView but with other keys: games,
        // earlierRounds and lastRound here, rule and pointsForEachPlayer there. A reader has to
        // know which of the two objects it holds before it goes by the code.
        member(w, "code", "READ_AS_ADJOURNED");
        member(w, "games", read.games);
        member(w, "earlierRounds", read.earlier_rounds);
        member(w, "lastRound", read.last_round);
    }
    w.end_object();
}

void put(JsonWriter& w, const RoundHistoryView& history) {
    w.begin_object();
    member(w, "round", history.round);
    member(w, "provenance", history.provenance);
    member(w, "games", history.games);
    member(w, "participations", history.participations);
    member(w, "overrides", history.overrides);
    member(w, "missingResults", history.missing_results);
    w.end_object();
}

void put(JsonWriter& w, const LaterReadingView& reading) {
    w.begin_object();
    member(w, "round", reading.round);
    member(w, "games", reading.games);
    w.end_object();
}

// The values are written as the view holds them. Nothing here checks that withResult, adjourned
// and withoutResult agree with games, or that complete agrees with them, so that is up to the code
// that fills the view.
void put(JsonWriter& w, const RoundStatusView& status) {
    w.begin_object();
    member(w, "round", status.round);
    member(w, "games", status.games);
    member(w, "withResult", status.with_result);
    member(w, "adjourned", status.adjourned);
    member(w, "withoutResult", status.without_result);
    member(w, "complete", status.complete);
    member(w, "latest", status.latest);
    member(w, "readAsAdjournedIn", status.read_as_adjourned_in);
    w.end_object();
}

// verdict and isRecordable are written independently; the second is not worked out from the first
// here.
void put(JsonWriter& w, const ManualPairingReportView& report) {
    w.begin_object();
    member(w, "verdict", report.verdict);
    member(w, "isRecordable", report.is_recordable);
    member(w, "divergingRules", report.diverging_rules);
    w.end_object();
}

void put(JsonWriter& w, const StartingOrderView& order) {
    w.begin_object();
    member(w, "order", order.order);
    member(w, "changes", order.changes);
    w.end_object();
}

// completed is an ordinary key and does not choose the shape: tournament, path and notices are
// handed over whether it is true or false.
void put(JsonWriter& w, const DocumentOutcome& outcome) {
    w.begin_object();
    member(w, "tournament", outcome.tournament);
    member(w, "path", outcome.path);
    member(w, "completed", outcome.completed);
    member(w, "notices", outcome.notices);
    w.end_object();
}

void put(JsonWriter& w, const AddedFromFile& added) {
    w.begin_object();
    member(w, "tournament", added.tournament);
    member(w, "added", added.added);
    w.end_object();
}

void put(JsonWriter& w, const ReportFileOutcome& outcome) {
    w.begin_object();
    member(w, "completed", outcome.completed);
    member(w, "path", outcome.path);
    member(w, "document", outcome.document);
    w.end_object();
}

// As with DocumentOutcome, name, size and file are handed over whatever completed says.
void put(JsonWriter& w, const ParticipantsFileChoice& choice) {
    w.begin_object();
    member(w, "completed", choice.completed);
    member(w, "name", choice.name);
    member(w, "size", choice.size);
    member(w, "file", choice.file);
    w.end_object();
}

// Has size and file as ParticipantsFileChoice does, but neither completed nor name.
void put(JsonWriter& w, const ParticipantsFileKept& kept) {
    w.begin_object();
    member(w, "size", kept.size);
    member(w, "file", kept.file);
    w.end_object();
}

void put(JsonWriter& w, const PageFileOutcome& outcome) {
    w.begin_object();
    member(w, "path", outcome.path);
    member(w, "completed", outcome.completed);
    w.end_object();
}

void put(JsonWriter& w, const InterfaceSettings& settings) {
    w.begin_object();
    member(w, "language", settings.language);
    w.end_object();
}

// The text goes out as one JSON string, not as a nested value: if it is itself JSON, the reader
// gets a string and has to parse it a second time.
void put(JsonWriter& w, const JsonText& text) { w.string(text.text); }

// Writes null rather than nothing at all, so a key or an array place waiting for a value still
// gets one. The parameter has no name because only its type matters, to select this overload.
void put(JsonWriter& w, const Nothing&) { w.null(); }

}  // namespace quorvane_app::bridge::views

namespace quorvane_app::replies::records {

// Builds the complete text of an error in a writer of its own. The order of steps matters: each
// key directly before its value, and the outer object closed before the text is taken.
std::string error_record(const bridge::error::BridgeError& error) {
    using wire::writer::member;
    wire::writer::JsonWriter w;
    w.begin_object();
    member(w, "code", error.code());
    member(w, "message", error.message());
    w.key("violations");
    // The array is opened and closed outside the loop, so an error without violations still has
    // the key, with [] as its value.
    w.begin_array();
    // The qualified name is used because this function stands outside bridge::error, where the
    // overloads for problems and notices are.
    for (const auto& violation : error.violations()) bridge::error::put(w, violation);
    w.end_array();
    w.key("arguments");
    wire::writer::put_arguments(w, error.arguments());
    w.end_object();
    // take() is called on the writer as an rvalue, so this has to be the last use of w.
    return std::move(w).take();
}

}  // namespace quorvane_app::replies::records
