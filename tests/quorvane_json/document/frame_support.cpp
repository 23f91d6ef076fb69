/*
 * Builds test documents from a tournament that the service's own setup made, and reads a text back
 * as far as its sections. base_document writes small_tournament at the current schema version and
 * then edits the JSON down to the version asked for, so the older shapes hold the same three
 * players. read_sections chains the versioned reader and the conversion to sections, and stops at
 * whichever fails first.
 */
#include "quorvane_json/document/frame_support.hpp"

#include <fmt/format.h>

namespace quorvane_json::testing_support {

using quorvane_application::tournament::Tournament;
using quorvane_application::tournament::TournamentSetup;
using quorvane_application::types::Player;
using quorvane_application::types::PlayerDetails;
using quorvane_application::types::Title;

Tournament small_tournament() {
    TournamentSetup setup;
    setup.info = quorvane_application::types::TournamentInfo{}.with_name("Spring Open");
    setup.number_of_rounds(5).initial_colour(quorvane_core::chess::colour::ChessColour::White);
    PlayerDetails holm = PlayerDetails{}.with_surname("Holm").with_given_name("Edda");
    holm.international_rating = 2100;
    holm.federation = "NOR";
    PlayerDetails berg = PlayerDetails{}.with_surname("Berg");
    PlayerDetails lund = PlayerDetails{}.with_surname("Lund").with_given_name("Ada").with_title(Title(Title::Value::GM));
    setup.players = {Player{holm, std::nullopt}, Player{berg, std::nullopt}, Player{lund, std::nullopt}};
    auto created = setup.create();
    if (!created.ok()) throw quorvane_core::Defect("the small tournament is made: " + created.error().message());
    return std::move(created).value();
}

record::Json base_document(std::uint32_t version) {
    // Made once and kept; each call edits its own copy, so a test may change what it gets without
    // touching the next test's document.
    static const record::Json current = record::to_json(
        document::tournament_to_dto(small_tournament(), {{0x10, 0x20}, "Desktop"}).value());
    record::Json document = current;
    document["schema_version"] = version;
    // Each key stands with the first version that has it: at version 4 `publication` stays and
    // `standings`, from 5, is erased.
    const std::pair<const char*, std::uint32_t> gated[] = {{"saved_by", 2},      {"tournament", 3},    {"publication", 4},
                                                           {"standings", 5},     {"starting_list", 8}, {"rating_report", 9},
                                                           {"registration", 10}, {"pairing_records", 11}};
    for (const auto& [key, from] : gated)
        if (version < from) document.erase(key);
    if (version < 7) {
        record::Json players = record::Json::array();
        for (const record::Json& player : document["players"]) {
            record::Json earlier = record::Json::object();
            earlier["id"] = player["id"];
            const std::string surname = player["surname"];
            const std::string given = player["given_name"];
            // Holm becomes "Holm, Edda"; Berg has no given name and stays "Berg", without a
            // trailing comma.
            earlier["name"] = given.empty() ? surname : fmt::format("{}, {}", surname, given);
            if (player.contains("international_rating")) earlier["rating"] = player["international_rating"];
            if (version >= 3)
                for (const char* key : {"title", "federation", "fide_id", "sex", "birth_date"})
                    if (player.contains(key)) earlier[key] = player[key];
            players.push_back(std::move(earlier));
        }
        document["players"] = std::move(players);
    }
    return document;
}

quorvane_core::Result<document::DocumentContent, error::CodecError> read_sections(std::string_view text) {
    // A failed read returns here with the reader's errors, so the sections are converted from a
    // record whose shape was accepted, and the two stages' errors do not mix in one list.
    const auto record = TRY(codec::read_versioned_document<dto::document::TournamentDocumentDto>(text, document::accepted_versions()));
    return document::content_from_dto(record);
}

}  // namespace quorvane_json::testing_support
