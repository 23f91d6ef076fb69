// Saving and opening a tournament through its document: the written text, the round trip of
// tournaments played through the service, the documents of every schema version, the reopening's
// problems as field errors (never attempted after a field error), and a save never writing an
// empty optional text.

#include "quorvane_json/document.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "next_round/field.hpp"
#include "quorvane_json/document/document_support.hpp"
#include "quorvane_json/document/frame_support.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_document_test {

using namespace quorvane_json;
using quorvane_application::document::DeviceIdentity;
using quorvane_application::tournament::Tournament;
using record::Json;
using testing_support::base_document;
using testing_support::rows_of;
using testing_support::small_tournament;
using Rows = std::vector<testing_support::ErrorRow>;

const DeviceIdentity kDevice{{0xde, 0xad}, "Desktop"};

Tournament opened(std::string_view text) {
    auto read = document::tournament_from_json_with_notices(text);
    if (!read.ok()) throw quorvane_core::Defect("the document opens: " + read.error().display());
    return std::move(read).value().tournament;
}

/// The tournament as a save by the device leaves it: the device is the one that saved it last.
Tournament saved_by_device(Tournament tournament) {
    tournament.set_saved_by(kDevice);
    return tournament;
}

std::string fixture(std::uint32_t version);

Rows refusals(std::string_view text) {
    auto read = document::tournament_from_json_with_notices(text);
    if (read.ok()) return {};
    return rows_of(read.error().errors());
}

std::string fixture(std::uint32_t version) {
    const std::filesystem::path folder =
        std::filesystem::path(QUORVANE_PARTICIPANTS_FIXTURES).parent_path() / "documents";
    std::ifstream in(folder / fmt::format("schema-{:02}.brenmoor", version), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DocumentFile, WrittenWithAllSixteenKeysAndOpenedAsSaved) {
    const Tournament tournament = small_tournament();
    const std::string text = document::tournament_to_json(tournament, kDevice).value();
    EXPECT_EQ(text.back(), '}');
    std::vector<std::string> keys;
    const Json parsed = Json::parse(text);
    for (const auto& [key, value] : parsed.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"schema_version", "identity", "saved_by", "content_fingerprint", "decision_policy",
                                              "tournament", "players", "announcements", "overrides", "publication", "standings",
                                              "starting_list", "rating_report", "registration", "pairing_records", "snapshot"}));
    EXPECT_NE(text.find("\n  \"announcements\": [],"), std::string::npos);
    EXPECT_NE(text.find("\n  \"pairing_records\": [],"), std::string::npos);

    const auto read = document::tournament_from_json_with_notices(text);
    ASSERT_TRUE(read.ok()) << read.error().display();
    EXPECT_TRUE(read.value().notices.empty());
    EXPECT_EQ(read.value().tournament, saved_by_device(tournament));
    EXPECT_EQ(document::tournament_to_json(read.value().tournament, kDevice).value(), text);
}

TEST(DocumentFile, NoEmptyOptionalTextIsWritten) {
    Tournament tournament = small_tournament();
    auto info = tournament.info();
    info.name = "";
    info.place = "";
    info.federation = "";
    info.start_date = "";
    info.end_date = "";
    info.chief_arbiter = "";
    info.time_control = "";
    info.national_rating_federation = "";
    info.deputy_chief_arbiters = {"", ""};
    tournament.set_info(info);
    for (const auto& [player, details] : std::map(tournament.player_details())) {
        auto changed = details;
        changed.title_text = "";
        changed.federation = "";
        changed.fide_id = "";
        changed.sex = "";
        changed.birth_date = "";
        tournament.put_details(player, changed);
    }
    const std::string text = document::tournament_to_json(tournament, kDevice).value();
    // The one empty text written is a given name, which is a name and no optional text.
    std::size_t empties = 0;
    for (std::size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 1)) ++empties;
    EXPECT_EQ(empties, 1u);
    EXPECT_NE(text.find("\"given_name\": \"\""), std::string::npos);
    const Tournament reopened = opened(text);
    EXPECT_EQ(reopened.info(), quorvane_application::types::TournamentInfo{});
    for (const auto& [player, details] : reopened.player_details()) {
        EXPECT_FALSE(details.federation || details.fide_id || details.sex || details.birth_date || details.title_text);
        EXPECT_EQ(details.surname, tournament.player_details().at(player).surname);
    }
    EXPECT_EQ(document::tournament_to_json(reopened, kDevice).value(), text);
}

TEST(DocumentFile, ReopeningProblemsComeBackAsFieldErrors) {
    // A content that does not match its fingerprint.
    Json changed = base_document(11);
    changed["players"][0]["surname"] = "Holmen";
    const Rows mismatch = refusals(changed.dump(2));
    ASSERT_EQ(mismatch.size(), 1u);
    EXPECT_EQ(std::get<0>(mismatch[0]), "content_fingerprint");
    EXPECT_EQ(std::get<1>(mismatch[0]), "APP_DOCUMENT_FINGERPRINT_MISMATCH");

    // A field error: the reopening, and so the fingerprint, is never looked at.
    changed["identity"] = "0123";
    EXPECT_EQ(refusals(changed.dump(2)),
              (Rows{{"identity", "JSN_INVALID_VALUE", "an identity is 32 lowercase hexadecimal digits"}}));

    // A full bye saved with a draw's points, an override of a round paired by the engine with no
    // rules, two pairing records of one round: each the reopening's own problem.
    Json problems = base_document(11);
    problems["announcements"] = Json::array({{{"kind", "REQUESTED_BYE"}, {"round", 2}, {"player", 1}, {"value", "FULL"},
                                              {"points", {{"numerator", 1}, {"denominator", 2}}}}});
    std::vector<std::string> codes;
    for (const auto& row : refusals(problems.dump(2))) codes.push_back(std::get<1>(row));
    EXPECT_EQ(codes, (std::vector<std::string>{"APP_DOCUMENT_POINTS"}));

    // A win the engine could not add up over the rounds: refused at the rebuild, so no tournament
    // is opened that would stop rounds later.
    Json scoring = Json::parse(fixture(11));
    Json& values = scoring["snapshot"]["configuration"]["values"];
    values.insert(values.begin(), Json{{"parameter", "scoring.points.win"},
                                       {"at", {{"kind", "TOURNAMENT"}}},
                                       {"value", {{"kind", "POINTS"},
                                                  {"value", {{"numerator", std::int64_t{1} << 62}, {"denominator", 1}}}}},
                                       {"source", "TOURNAMENT_DEFINED"}});
    const Rows beyond = refusals(scoring.dump(2));
    ASSERT_EQ(beyond.size(), 1u);
    EXPECT_EQ(std::get<0>(beyond[0]), "snapshot");
    EXPECT_EQ(std::get<1>(beyond[0]), "APP_SCORING_OUT_OF_RANGE");
    // A draw worth as much as the win, which the standings could never rank: refused the same way.
    values.front()["value"]["value"]["numerator"] = 1;
    values.insert(values.begin(),
                  Json{{"parameter", "scoring.points.draw"},
                       {"at", {{"kind", "TOURNAMENT"}}},
                       {"value", {{"kind", "POINTS"}, {"value", {{"numerator", 1}, {"denominator", 1}}}}},
                       {"source", "TOURNAMENT_DEFINED"}});
    const Rows unordered = refusals(scoring.dump(2));
    ASSERT_EQ(unordered.size(), 1u);
    EXPECT_EQ(std::get<0>(unordered[0]), "snapshot");
    EXPECT_EQ(std::get<1>(unordered[0]), "APP_SCORING_NOT_ORDERED");

    // Read from the fixture of schema version 11, whose round 1 the engine paired.
    Json eleventh = Json::parse(fixture(11));
    eleventh["overrides"] = Json::array({{{"round", 1}, {"reason_code", ""}, {"explanation", ""}, {"rules", Json::array()}}});
    eleventh["pairing_records"].push_back(eleventh["pairing_records"][0]);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& row : refusals(eleventh.dump(2))) found.emplace_back(std::get<0>(row), std::get<1>(row));
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"overrides[0].round", "APP_DOCUMENT_OVERRIDE_ROUND"},
                                                                       {"overrides[0].rules", "APP_DOCUMENT_OVERRIDE_RULES"},
                                                                       {"pairing_records[1].round", "APP_DOCUMENT_PAIRING_RECORD"}}));

    // A renumbering after a round not paired that leaves numbers other than those in force: both
    // are named.
    Json renumbered = Json::parse(fixture(11));
    renumbered["starting_list"]["renumberings"] = Json::array(
        {{{"after_round", 2},
          {"reason", "LATE_ENTRIES"},
          {"numbers", Json::array({{{"player", 1}, {"before", 1}, {"after", 2}}, {{"player", 2}, {"before", 2}, {"after", 1}}})}}});
    EXPECT_EQ(refusals(renumbered.dump(2)),
              (Rows{{"starting_list.renumberings", "APP_DOCUMENT_RENUMBERING",
                     "the recorded changes of the TPNs do not follow one another to the numbers in force"},
                    {"starting_list.renumberings[0].after_round", "APP_DOCUMENT_RENUMBERING",
                     "a change of the TPNs is recorded after a round not paired, or out of the order of the rounds"}}));
}

TEST(DocumentFile, EverySchemaVersionOpens) {
    for (std::uint32_t version = 1; version <= 11; ++version) {
        SCOPED_TRACE(fmt::format("schema version {}", version));
        const std::string text = fixture(version);
        ASSERT_FALSE(text.empty());
        auto read = document::tournament_from_json_with_notices(text);
        ASSERT_TRUE(read.ok()) << read.error().display();
        const Tournament& tournament = read.value().tournament;
        EXPECT_EQ(tournament.snapshot().rounds().size(), 1u);
        EXPECT_EQ(tournament.player_details().size(), 4u);

        std::vector<std::string> notices;
        for (const auto& notice : read.value().notices) notices.push_back(fmt::format("{} {}", notice.path(), notice.code()));
        if (version <= 2) {
            EXPECT_EQ(notices, (std::vector<std::string>{"players[2].name APP_NAME_SPLIT_WITHOUT_COMMA"}));
        } else if (version <= 6) {
            EXPECT_EQ(notices, (std::vector<std::string>{"players[1].title APP_TITLE_NOT_RECOGNIZED"}));
        } else {
            EXPECT_TRUE(notices.empty());
        }

        // Saved again, it is a document of schema version 11 of the same tournament.
        const std::string saved = document::tournament_to_json(tournament, kDevice).value();
        EXPECT_EQ(opened(saved), saved_by_device(tournament));
    }
    const Tournament earliest = opened(fixture(1));
    EXPECT_EQ(earliest.player_details().at(quorvane_application::types::PlayerId::make(3).value()).surname, "Lund");
    EXPECT_EQ(earliest.saved_by(), (DeviceIdentity{{}, ""}));

    // The former code of the fifth version is saved in its canonical text.
    const std::string fifth = document::tournament_to_json(opened(fixture(5)), kDevice).value();
    EXPECT_NE(fifth.find("\"TPN/R\""), std::string::npos);
    EXPECT_EQ(fifth.find("OTHER_TPN_DESC"), std::string::npos);
}

struct Simulated {
    const char* name;
    bench::simulator::TournamentSpec spec;
};

TEST(DocumentFile, SimulatedTournamentsOpenAsSavedRoundByRound) {
    const Simulated cases[] = {
        {"Fifteen_7Rounds", {15, 7, 3301, bench::simulator::Scoring::Standard}},
        {"TwentyFour_9Rounds_310", {24, 9, 3302, bench::simulator::Scoring::ThreeOneZero}},
    };
    for (const Simulated& c : cases) {
        SCOPED_TRACE(c.name);
        bench::simulator::Tournament simulation(c.spec);
        for (std::uint32_t round = 1; round <= c.spec.rounds; ++round) {
            SCOPED_TRACE(fmt::format("round {}", round));
            const bench::simulator::RoundPlan plan = simulation.plan();
            const Tournament tournament = bench::next_round::service_tournament(simulation, plan);
            const std::string text = document::tournament_to_json(tournament, kDevice).value();
            const Tournament reopened = opened(text);
            EXPECT_EQ(reopened, saved_by_device(tournament));
            EXPECT_EQ(document::tournament_to_json(reopened, kDevice).value(), text);

            const auto paired = bench::next_round::pair_next_round(tournament);
            if (!paired.ok()) break;
            simulation.record(plan, bench::next_round::simulated_round(paired.value(), tournament)).value();
        }
    }
}

}  // namespace json_document_test
