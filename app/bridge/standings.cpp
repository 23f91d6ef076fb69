/*
 * Answers requests for the standings and changes the tie-break settings of the session's open
 * tournament. Texts and plain numbers from the caller become typed values first; the application
 * layer then computes, draws or stores. A changing operation fetches the tournament, applies the
 * change, calls session.changed() and answers with view_after, while a refused step returns its
 * error early, so a refusal does not reach session.changed(). When several inputs are bad, the
 * order of the checks decides which error the caller sees, so reordering them changes behaviour.
 */
#include "app/bridge/standings.hpp"

#include "app/bridge/convert.hpp"
#include "app/bridge/players.hpp"
#include "app/wire/writer.hpp"
#include "quorvane_application/random/source.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_json/exchange/standings.hpp"

namespace quorvane_app::bridge::standings {

namespace {

namespace app = quorvane_application;
using app::standings::settings::RemainingTies;
using app::tournament::Tournament;
using players::view_after;

// Writes the texts into a request document and lets the exchange reader judge it, so no descriptor
// rule is repeated here. The result carries the sequence and its source: set_sequence stores both,
// correct_sequence takes the sequence alone.
Result<app::standings::settings::SequenceInForce, BridgeError> read_sequence(const std::vector<std::string>& sequence) {
    return BRIDGE_TRY(quorvane_json::exchange::standings::sequence_from_json(sequence_document(sequence)));
}

// The match is exact, case included: "SHARED" gives Shared, while "shared" or an empty text is
// refused.
Result<RemainingTies, BridgeError> rule_of(const std::string& rule) {
    if (rule == "DRAWING_OF_LOTS") return RemainingTies::DrawingOfLots;
    if (rule == "SHARED") return RemainingTies::Shared;
    return quorvane_core::fail(error::failure("the rule for remaining ties is DRAWING_OF_LOTS or SHARED"));
}

}  // namespace

// No texts give {"schema_version":1,"sequence":[]}, which is still a whole document; the texts A
// and B give "sequence":["A","B"].
std::string sequence_document(const std::vector<std::string>& sequence) {
    std::string document = R"({"schema_version":1,"sequence":[)";
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // The comma goes before each text but the first, since JSON allows none after the last.
        if (i > 0) document += ',';
        // The quotes around a text come from json_string, so none are added here.
        document += wire::writer::json_string(sequence[i]);
    }
    document += "]}";
    return document;
}

// A pure read: session.changed() is not called, so asking for the settings does not mark the
// session as changed.
Result<JsonText, BridgeError> rank_order(Session& session) {
    const Tournament* tournament = TRY(session.open_tournament());
    return JsonText{BRIDGE_TRY(quorvane_json::exchange::standings::standings_settings_to_json(
        tournament->standings_settings()))};
}

Result<JsonText, BridgeError> standings(Session& session, std::uint32_t round) {
    const Tournament* tournament = TRY(session.open_tournament());
    // Checked after the tournament, so round 0 with no tournament open is answered with the error
    // for the missing tournament.
    const app::types::Round number = TRY(convert::round_of(round));
    const auto computed = BRIDGE_TRY(app::standings::ranking::standings(*tournament, number));
    return JsonText{BRIDGE_TRY(quorvane_json::exchange::standings::standings_to_json(computed))};
}

Result<TournamentView, BridgeError> set_sequence(Session& session, const std::vector<std::string>& sequence) {
    auto read = TRY(read_sequence(sequence));
    Tournament* tournament = TRY(session.open_tournament());
    // Moving read.sequence leaves read.source intact, as they are separate members, so the order
    // in which the arguments are evaluated does not matter.
    BRIDGE_TRY(tournament->set_tie_break_sequence(std::move(read.sequence), read.source));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> clear_sequence(Session& session) {
    Tournament* tournament = TRY(session.open_tournament());
    BRIDGE_TRY(tournament->clear_tie_break_sequence());
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> set_remaining_ties(Session& session, const std::string& rule) {
    const RemainingTies given = TRY(rule_of(rule));
    Tournament* tournament = TRY(session.open_tournament());
    BRIDGE_TRY(tournament->set_remaining_ties(given));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> set_unrated_rating(Session& session, std::optional<std::uint32_t> rating) {
    Tournament* tournament = TRY(session.open_tournament());
    // This setter hands back nothing to check, so session.changed() follows even when the same
    // rating is given again.
    tournament->set_unrated_rating(rating);
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> correct_sequence(Session& session,
                                                     const std::optional<std::vector<std::string>>& sequence,
                                                     const std::string& rule) {
    std::optional<app::standings::descriptor::TieBreakSequence> read;
    // No sequence leaves `read` empty, which differs from a list of no texts: that one still goes
    // through the reader.
    if (sequence) read = TRY(read_sequence(*sequence)).sequence;
    const RemainingTies given = TRY(rule_of(rule));
    Tournament* tournament = TRY(session.open_tournament());
    // Sequence and rule go over in one call after both were read, so a misspelt rule cannot leave
    // a new sequence behind.
    BRIDGE_TRY(tournament->correct_tie_breaks(std::move(read), given));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> draw_lots(Session& session, std::uint32_t round,
                                              const std::vector<std::uint64_t>& group) {
    const auto players = TRY(convert::players_of(group));
    Tournament* tournament = TRY(session.open_tournament());
    const app::types::Round number = TRY(convert::round_of(round));
    // The source of chance is made for this one call and handed to the ranking code;
    // record_drawing_of_lots needs none, because there the caller supplies the order.
    app::random::source::SystemRandom source;
    BRIDGE_TRY(app::standings::ranking::draw_lots(*tournament, number, players, source));
    session.changed();
    return view_after(session);
}

Result<TournamentView, BridgeError> record_drawing_of_lots(Session& session, std::uint32_t round,
                                                           const std::vector<std::uint64_t>& order) {
    auto players = TRY(convert::players_of(order));
    Tournament* tournament = TRY(session.open_tournament());
    const app::types::Round number = TRY(convert::round_of(round));
    BRIDGE_TRY(app::standings::ranking::record_drawing_of_lots(*tournament, number, std::move(players)));
    session.changed();
    return view_after(session);
}

}  // namespace quorvane_app::bridge::standings
