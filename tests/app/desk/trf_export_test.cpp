// Tournaments exported as TRF files through the commands as the page sends them, and the files
// imported again: the byes and absences of the coming rounds in the columns of their 240 records,
// with the next round paired from the file without the players they name, absences with their
// points and late entrants in every round before their entry; and the late entries, withdrawals
// and absences worth points the file cannot state, told in the export's notices.

#include <map>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/desk/desk_support.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::desk_testing::trf_export_steps {
namespace {

using files::testing::file_bytes;
using files::testing::ScratchDirectory;
using wire::value::Json;

constexpr std::string_view kTrfDialog = R"({"dialog":{"filter":"TRF files","fileStem":"club"}})";

/// A desk with a tournament of `players` players rated from 2400 down, numbered in that order,
/// whose TRF files lie in a scratch directory.
struct ExportDesk {
    explicit ExportDesk(int players, std::uint32_t rounds = 5, std::string_view configuration = "{}") {
        desk.ok("create_tournament", new_tournament(rounds, configuration));
        for (int i = 0; i < players; ++i) desk.ok("add_player", new_player(fmt::format("P{:02}", i + 1), 2400 - 10 * i));
    }

    /// Pairs, accepts and plays the next round, White winning every game.
    void play(std::uint32_t round) {
        desk.ok("generate_next_round");
        desk.ok("accept_round");
        for (std::uint64_t game : games_of(desk.ok("games", fmt::format(R"({{"round":{}}})", round))))
            desk.ok("record_result", result(game, "whiteWins"));
    }

    /// The reply of the export and the text of the file it wrote.
    std::pair<std::string, std::string> exported() {
        desk.app.dialogs().answer(scratch / "club.trf");
        std::string reply = desk.ok("export_trf", std::string(kTrfDialog));
        return {std::move(reply), file_bytes(scratch / "club.trf")};
    }

    /// The reply of importing the file the export wrote.
    std::string imported() {
        desk.app.dialogs().answer(scratch / "club.trf");
        return desk.ok("import_trf", std::string(kTrfDialog));
    }

    ScratchDirectory scratch;
    Desk desk;
};

/// The lines of the file that begin with the identifier, without their line ends.
std::vector<std::string> records_of(std::string_view text, std::string_view identifier) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with(identifier)) lines.emplace_back(line);
    }
    return lines;
}

/// The starting ranks of the players a pairing reply seats or gives the bye.
std::set<std::uint64_t> seated(std::string_view pairing) {
    const Parsed reply(pairing);
    std::set<std::uint64_t> ranks;
    for (const Json& board : at(reply.root(), "boards").elements())
        ranks.insert({number(at(at(board, "white"), "tpn")), number(at(at(board, "black"), "tpn"))});
    if (const auto bye = reply.root().find("bye"); bye && !bye->is_null())
        ranks.insert(number(at(at(*bye, "player"), "tpn")));
    return ranks;
}

// The players not playing the next round are written in 240 records, the round in columns 7 to
// 9 and each starting rank right-aligned in four columns of its own, as other programs write and
// read them; the file imported again pairs that round without them.
TEST(DeskExportTrf, ByeRecordsKeepToTheirColumnsAndTheFileReadBackPairsWithoutThem) {
    struct Change {
        const char* command;
        const char* arguments;
    };
    const struct {
        const char* what;
        std::vector<Change> changes;
        std::vector<std::string> records;
        std::set<std::uint64_t> away;  // in round 2
    } cases[] = {
        {"a half bye and an absence",
         {{"request_bye", R"({"request":{"player":3,"round":2,"value":"half"}})"},
          {"announce_absence", R"({"announcement":{"player":10,"round":2}})"}},
         {"240 H   2    3", "240 Z   2   10"},
         {3, 10}},
        {"two absences in one record and a bye two rounds ahead",
         {{"announce_absence", R"({"announcement":{"player":10,"round":2}})"},
          {"announce_absence", R"({"announcement":{"player":1,"round":2}})"},
          {"request_bye", R"({"request":{"player":12,"round":3,"value":"full"}})"}},
         {"240 Z   2    1   10", "240 F   3   12"},
         {1, 10}},
        {"a withdrawal", {{"withdraw_player", R"({"player":5})"}}, {"240 Z   2    5"}, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportDesk trf(12);
        trf.play(1);
        for (const Change& change : c.changes) trf.desk.ok(change.command, change.arguments);
        const std::string text = trf.exported().second;
        EXPECT_EQ(records_of(text, "240"), c.records);

        trf.imported();
        std::set<std::uint64_t> expected;
        for (std::uint64_t rank = 1; rank <= 12; ++rank)
            if (!c.away.contains(rank)) expected.insert(rank);
        EXPECT_EQ(seated(trf.desk.ok("generate_next_round")), expected);
    }
}

// A file holds a round block for every player from round 1 and no record of the round a player
// entered or withdrew in: the export says so of each, naming the player and the round, and the
// file read back indeed holds neither.
TEST(DeskExportTrf, LateEntriesAndWithdrawalsAreToldInANotice) {
    const struct {
        const char* what;
        std::uint32_t rounds_before;  // played before the change
        std::string command;
        std::string arguments;
        std::string code;
        std::uint64_t player;
        std::uint32_t round;
        std::string message;
        std::size_t argument_count;
    } cases[] = {
        {"a withdrawal after round 1", 1, "withdraw_player", R"({"player":3})", "TRF_WITHDRAWAL_NOT_EXPORTED", 3, 2,
         "player 3: the withdrawal from round 2 on is not written: TRF-2026 has no record for it, and a program "
         "reading the file takes the player as playing on",
         2},
        // The entrant's rounds before the entry are recorded: its blocks show them without a game.
        {"a late entry in round 3", 2, "add_late_entry", R"({"entry":{"player":{"surname":"Late"},"round":3}})",
         "TRF_LATE_ENTRY_NOT_EXPORTED", 8, 3,
         "player 8: the entry in round 3 is not written: TRF-2026 has no record for it; the file shows the player "
         "without a game in rounds 1 to 2, and a program reading the file takes the player as entered in round 1 "
         "and not playing in those rounds",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportDesk trf(7);
        EXPECT_EQ(at(Parsed(trf.exported().first).root(), "notices").elements().size(), 0U);
        for (std::uint32_t round = 1; round <= c.rounds_before; ++round) trf.play(round);
        trf.desk.ok(c.command, c.arguments);
        trf.play(c.rounds_before + 1);

        const Parsed reply(trf.exported().first);
        const std::vector<Json> notices = at(reply.root(), "notices").elements();
        ASSERT_EQ(notices.size(), 1U) << reply.root().json_text();
        EXPECT_EQ(at(notices[0], "code").text(), c.code);
        EXPECT_EQ(at(notices[0], "message").text(), c.message);
        const std::vector<Json> arguments = at(notices[0], "arguments").elements();
        ASSERT_EQ(arguments.size(), c.argument_count);
        EXPECT_EQ(at(arguments[0], "name").text(), "player");
        EXPECT_EQ(number(at(at(arguments[0], "value"), "id")), c.player);
        EXPECT_EQ(at(arguments[1], "name").text(), "round");
        EXPECT_EQ(number(at(arguments[1], "value")), c.round);

        const Parsed read_back(trf.imported());
        const Json player = at(at(read_back.root(), "tournament"), "players").elements().at(c.player - 1);
        EXPECT_EQ(number(at(player, "entryRound")), 1U);
        EXPECT_TRUE(at(player, "withdrawalRound").is_null());
    }
}

// The coming rounds read back from the file: with absences worth 1/2, an absence announced for
// round 4 comes back worth 1/2 (as the half-point bye the file writes it as), and a late entrant
// for round 6 after three rounds is paired neither in round 4 nor in round 5; the notices say
// what the file keeps of each.
TEST(DeskExportTrf, AnAbsenceKeepsItsPointsAndALateEntrantWaitsForItsRound) {
    ExportDesk trf(8, 7, R"({"absencePoints":{"numerator":1,"denominator":2}})");
    for (std::uint32_t round = 1; round <= 3; ++round) trf.play(round);
    trf.desk.ok("announce_absence", R"({"announcement":{"player":2,"round":4}})");
    trf.desk.ok("add_late_entry", R"({"entry":{"player":{"surname":"Late"},"round":6}})");
    const auto [reply, text] = trf.exported();
    EXPECT_EQ(records_of(text, "240"), (std::vector<std::string>{"240 H   4    2", "240 Z   4    9", "240 Z   5    9"}));
    const Parsed exported(reply);
    const std::vector<Json> notices = at(exported.root(), "notices").elements();
    ASSERT_EQ(notices.size(), 3U);
    EXPECT_EQ(at(notices[0], "code").text(), "TRF_ABSENCE_POINTS_NOT_EXPORTED");
    EXPECT_EQ(at(notices[0], "message").text(),
              "player 2: the absence from round 4 worth 1/2 is written as the bye H of the same points, since "
              "TRF-2026 has no absence worth points, and a program reading the file takes it as a requested bye");
    EXPECT_EQ(at(notices[1], "code").text(), "TRF_LATE_ENTRY_NOT_EXPORTED");
    EXPECT_EQ(at(notices[1], "message").text(),
              "player 9: the entry in round 6 is not written: TRF-2026 has no record for it; the file shows the "
              "player without a game in rounds 1 to 5, and a program reading the file takes the player as entered "
              "in round 1 and not playing in those rounds");
    EXPECT_EQ(at(notices[2], "code").text(), "TRF_SCORING_SETTING_NOT_EXPORTED");

    const Parsed read_back(trf.imported());
    std::vector<std::string> announced;
    for (const Json& announcement : at(at(read_back.root(), "tournament"), "announcements").elements())
        announced.push_back(fmt::format("{} {} {} {}", number(at(at(announcement, "player"), "tpn")),
                                        number(at(announcement, "round")), at(announcement, "kind").text(),
                                        at(announcement, "points").text()));
    EXPECT_EQ(announced, (std::vector<std::string>{"2 4 requestedBye 1/2", "9 4 absence 0", "9 5 absence 0"}));
    std::set<std::uint64_t> everyone;
    for (std::uint64_t rank = 1; rank <= 9; ++rank) everyone.insert(rank);
    std::set<std::uint64_t> round_4 = everyone;
    round_4.erase(2);
    round_4.erase(9);
    EXPECT_EQ(seated(trf.desk.ok("generate_next_round")), round_4);
    trf.desk.ok("accept_round");
    for (std::uint64_t game : games_of(trf.desk.ok("games", R"({"round":4})")))
        trf.desk.ok("record_result", result(game, "whiteWins"));
    std::set<std::uint64_t> round_5 = everyone;
    round_5.erase(9);
    EXPECT_EQ(seated(trf.desk.ok("generate_next_round")), round_5);
    trf.desk.ok("accept_round");
    for (std::uint64_t game : games_of(trf.desk.ok("games", R"({"round":5})")))
        trf.desk.ok("record_result", result(game, "whiteWins"));
    // Round 6, the entry round, pairs the entrant.
    EXPECT_EQ(seated(trf.desk.ok("generate_next_round")), everyone);
}

/// The score of each participant in the standings after the round, in half points.
std::map<std::uint64_t, std::int64_t> halves_after(Desk& desk, std::uint32_t round) {
    // The reply is the standings document as a JSON string.
    const Parsed document(desk.ok("standings", fmt::format(R"({{"round":{}}})", round)));
    const Parsed reply(document.root().text());
    std::map<std::uint64_t, std::int64_t> halves;
    for (const Json& row : at(reply.root(), "rows").elements()) {
        const Json& score = at(row, "score");
        const auto numerator = static_cast<std::int64_t>(number(at(score, "numerator")));
        const auto denominator = static_cast<std::int64_t>(number(at(score, "denominator")));
        EXPECT_EQ(2 * numerator % denominator, 0) << "not a number of half points";
        halves[number(at(row, "participant"))] = 2 * numerator / denominator;
    }
    return halves;
}

// An absence announced for the next round scores the same whether the round is played in the
// tournament or in the file it exported, read back: the absent player gets the absence's points
// (with absences worth 1/2, 1 after round 1 gives 3/2 after round 2), as the requested bye of the
// same points the file writes where a bye is worth as much, as an absence where Z is; and, where a
// round a late entrant misses is worth as much as an absence, as the absence Z worth the letter A
// of record 162.
TEST(DeskExportTrf, AnAbsenceForTheNextRoundScoresTheSameFromTheFile) {
    const struct {
        const char* configuration;
        std::int64_t halves;
        std::string record;
        std::string kind;  // read back
    } cases[] = {
        {R"({"absencePoints":{"numerator":0,"denominator":1}})", 0, "240 Z   2    1", "absence"},
        {R"({"absencePoints":{"numerator":1,"denominator":2}})", 1, "240 H   2    1", "requestedBye"},
        {R"({"absencePoints":{"numerator":1,"denominator":1}})", 2, "240 F   2    1", "requestedBye"},
        {R"({"absencePoints":{"numerator":1,"denominator":2},"lateEntryMissedRoundPoints":{"numerator":1,"denominator":2}})",
         1, "240 Z   2    1", "absence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        ExportDesk trf(8, 5, c.configuration);
        trf.play(1);
        const std::int64_t before = halves_after(trf.desk, 1).at(1);
        trf.desk.ok("announce_absence", R"({"announcement":{"player":1,"round":2}})");
        EXPECT_EQ(records_of(trf.exported().second, "240"), std::vector<std::string>{c.record});
        trf.play(2);
        const std::map<std::uint64_t, std::int64_t> played = halves_after(trf.desk, 2);
        EXPECT_EQ(played.at(1), before + c.halves);

        const Parsed read_back(trf.imported());
        const std::vector<Json> announced = at(at(read_back.root(), "tournament"), "announcements").elements();
        ASSERT_EQ(announced.size(), 1U);
        EXPECT_EQ(at(announced[0], "kind").text(), c.kind);
        trf.play(2);
        EXPECT_EQ(halves_after(trf.desk, 2), played);
    }
}

// A round the arbiter paired by an override of the FIDE Dutch pairing is written as it was played,
// and the notice names the round and the override, which no record of the file states.
TEST(DeskExportTrf, ARoundPairedByTheArbitersOverrideIsToldInANotice) {
    ExportDesk trf(6);
    auto boards = boards_of(trf.desk.ok("generate_next_round"));
    ASSERT_FALSE(boards.empty());
    std::swap(boards[0].first, boards[0].second);
    std::string list;
    for (const auto& [white, black] : boards)
        list += fmt::format(R"({}{{"white":{},"black":{}}})", list.empty() ? "" : ",", white, black);
    const std::string judged = trf.desk.ok("validate_manual_pairing", fmt::format(R"({{"pairing":{{"round":1,"boards":[{}]}}}})", list));
    ASSERT_NE(judged.find("VALID_BUT_NOT_FIDE_DUTCH"), std::string::npos) << judged;
    trf.desk.ok("record_manual_pairing", R"({"overrideInput":{"reasonCode":"ARBITER_DECISION","explanation":"Board 1 by hand"}})");
    for (std::uint64_t game : games_of(trf.desk.ok("games", R"({"round":1})")))
        trf.desk.ok("record_result", result(game, "whiteWins"));
    const Parsed reply(trf.exported().first);
    const std::vector<Json> notices = at(reply.root(), "notices").elements();
    ASSERT_EQ(notices.size(), 1U) << reply.root().json_text();
    EXPECT_EQ(at(notices[0], "code").text(), "TRF_OVERRIDE_NOT_EXPORTED");
    EXPECT_EQ(at(notices[0], "message").text(),
              "round 1: the arbiter's override paired it otherwise than the FIDE Dutch pairing (reason "
              "ARBITER_DECISION); TRF-2026 has no record for an override, so a pairings checker that reads this file "
              "re-pairs it and may report it as different");
    EXPECT_EQ(at(notices[0], "arguments").json_text(),
              R"([{"name":"round","kind":"int","value":1},{"name":"reason","kind":"text","value":"ARBITER_DECISION"}])");
}

// The federation of national ratings is written in record 172 also before any player has a
// national rating, and the file read back names it.
TEST(DeskExportTrf, TheFederationOfNationalRatingsIsWrittenWithoutRatings) {
    ExportDesk trf(2);
    trf.desk.ok("set_tournament_info", R"({"info":{"name":"Desk Open","nationalRatingFederation":"GER"}})");
    const auto [reply, text] = trf.exported();
    EXPECT_EQ(records_of(text, "172"), std::vector<std::string>{"172 GER OTHER"});
    EXPECT_TRUE(at(Parsed(reply).root(), "notices").elements().empty()) << reply;
    const Parsed read_back(trf.imported());
    EXPECT_EQ(at(at(at(read_back.root(), "tournament"), "info"), "nationalRatingFederation").text(), "GER");
    EXPECT_TRUE(at(read_back.root(), "notices").elements().empty()) << read_back.root().json_text();
}

}  // namespace
}  // namespace quorvane_app::desk_testing::trf_export_steps
