/*
 * Turns facts a test states by hand into a tournament, and takes the tournament through the export
 * and back. `from_facts` builds a snapshot and imports it, `exported` maps the tournament to
 * records, `written` renders those records as text, and `read_text` goes the other way, from text
 * to a tournament. A failure on the way out throws a `Defect`, since the test's own data is then
 * wrong, while `read_text` returns nothing, so that a test can assert on it. The remaining
 * functions pick records out of an exported file or condense them for comparison.
 */
#include "quorvane_trf/map/export_support.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_trf::testing_support {

using quorvane_core::Defect;

// The explicit denominator picks the two-argument overload; without it the function would call
// itself.
quorvane_core::domain::points::Points points(std::int64_t whole) { return points(whole, 1); }

quorvane_core::domain::ids::ParticipantId participant(std::uint64_t id) {
    return quorvane_core::domain::ids::ParticipantId::make(id).value();
}

quorvane_core::domain::ids::PairingNumber pairing_number(std::uint32_t number) {
    return quorvane_core::domain::ids::PairingNumber::make(number).value();
}

quorvane_core::domain::round::RoundNumber round_number(std::uint32_t round) {
    return quorvane_core::domain::round::RoundNumber::make(round).value();
}

std::vector<Enrolment> enrolled(std::uint32_t count) {
    std::vector<Enrolment> enrolments;
    // Identifiers start at 1, so participant n sits at index n - 1, which tests use to change one
    // enrolment afterwards. The last field, the withdrawal round, is left unset, and a count of 0
    // gives an empty list.
    for (std::uint32_t id = 1; id <= count; ++id)
        enrolments.push_back({participant(id), pairing_number(id), round_number(1), std::nullopt});
    return enrolments;
}

quorvane_core::chess::result::ChessPairing game(std::uint64_t id, std::uint64_t white, std::uint64_t black) {
    return {quorvane_core::domain::ids::EncounterId::make(id).value(), participant(white), participant(black)};
}

quorvane_core::rules::config::configuration::TournamentConfiguration configured(
    std::vector<std::pair<quorvane_core::rules::config::parameter::ParameterId,
                          quorvane_core::rules::config::parameter::ParameterValue>> values) {
    using quorvane_core::rules::config::parameter::ScopeKey;
    using quorvane_core::rules::config::parameter::ValueSource;
    quorvane_core::rules::config::configuration::TournamentConfiguration configuration;
    // Every value gets the source `TournamentDefined`. A parameter that needs another source, such
    // as the initial colour, has to be inserted by the test itself.
    for (auto& [parameter, value] : values)
        configuration.insert(parameter, ScopeKey::tournament(), value, ValueSource::TournamentDefined).value();
    return configuration;
}

Tournament from_facts(std::vector<Enrolment> enrolments, std::vector<RoundRecord> rounds,
                      quorvane_core::rules::config::configuration::TournamentConfiguration configuration,
                      const std::vector<std::pair<quorvane_core::domain::ids::ParticipantId, PlayerDetails>>& details) {
    auto builder = quorvane_core::state::snapshot::SnapshotBuilder<quorvane_core::chess::colour::ChessColour>::make(
                       quorvane_core::domain::ids::TournamentId::make(1).value(),
                       quorvane_application::tournament::Ruleset::of("fide:dutch:2026-02-01").value().id(),
                       quorvane_core::chess::snapshot::chess_layout())
                       .configuration(std::move(configuration))
                       .participants(std::move(enrolments));
    // `round` is called on an rvalue builder, so the result has to be assigned back before the
    // next record is added.
    for (RoundRecord& round : rounds) builder = std::move(builder).round(std::move(round));
    auto snapshot = std::move(builder).build();
    if (!snapshot.ok()) throw Defect("the test's facts are inconsistent: " + snapshot.error().display());
    // `details` may leave participants out; those are exported with an empty name.
    auto made = Tournament::import(snapshot.value(), details,
                                   quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) throw Defect("the test's tournament was refused: " + made.error().message());
    return std::move(made).value();
}

map::exporting::TrfExport exported(const Tournament& tournament) {
    auto made = map::exporting::export_tournament(tournament);
    if (!made.ok()) throw Defect("the test's tournament was not exported: " + made.error().message());
    return std::move(made).value();
}

std::string written(const Tournament& tournament) {
    // Only the file is used here and the export's notices are dropped, so a test that checks
    // notices calls `exported` itself.
    auto text = write::write(exported(tournament).file);
    if (!text.ok()) throw Defect("the test's export was not written: " + text.error().message());
    return std::move(text).value();
}

std::optional<Tournament> read_text(std::string_view text) {
    auto parsed = parse::parse(text);
    // A text that does not parse and one that does not import give the same empty result, so the
    // caller cannot tell which step refused it.
    if (!parsed.ok()) return std::nullopt;
    auto made = map::import_tournament(parsed.value(), map::ImportContext::for_ruleset(1),
                                       quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) return std::nullopt;
    return std::move(made).value().tournament;
}

// The reference points into `file`, so it must not outlive it; a temporary file serves only within
// the same full expression. The first record with the rank is returned, and a missing one throws
// instead of giving null.
const record::PlayerRecord& player(const record::TrfFile& file, std::uint32_t rank) {
    for (const record::Record& any : file.records)
        if (const auto* player = std::get_if<record::PlayerRecord>(&any); player && player->starting_rank == rank)
            return *player;
    throw Defect(fmt::format("the file has no player {}", rank));
}

std::string blocks(const record::PlayerRecord& player) {
    std::string text;
    for (const record::RoundBlock& block : player.rounds) {
        if (!text.empty()) text += "|";
        // A block without a colour shows "-", as byes do.
        const char colour = !block.colour ? '-' : *block.colour == quorvane_core::chess::colour::ChessColour::White ? 'w' : 'b';
        // A missing opponent becomes 0, so a pairing-allocated bye reads "0000 - U". A game
        // without a result ends in a blank result character, as in "0005 w  ", and that trailing
        // blank counts in comparisons.
        text += fmt::format("{:04} {} {}", block.opponent.value_or(0), colour, record::character(block.result));
    }
    return text;
}

std::vector<record::ByeRecord> byes(const record::TrfFile& file) {
    std::vector<record::ByeRecord> list;
    // The records are copied, so the list stays valid after a temporary file is gone.
    for (const record::Record& any : file.records)
        if (const auto* bye = std::get_if<record::ByeRecord>(&any)) list.push_back(*bye);
    return list;
}

}  // namespace quorvane_trf::testing_support
