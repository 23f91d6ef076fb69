// Generating, explaining and accepting rounds, results, manual pairings and the history of
// rounds, as scripted command sequences through `dispatch_command`.

#include <regex>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/desk/desk_support.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::desk_testing::rounds_steps {
namespace {

const std::string kNoTournament = code("BRIDGE_NO_TOURNAMENT");
// Also the means of proving that a round is gone: `accept_round` gives this code after a round was
// accepted, dropped by a change or refused as stale.
const std::string kNoPairing = code("BRIDGE_NO_PAIRING");
const std::string kZero = code("APP_ZERO_NUMBER");
// A snapshot of the accepted length, 64 characters, that belongs to no real state. One character
// fewer or more is refused as invalid, while this one gets through to the later checks and ends as
// stale.
const std::string kDigits(64, 'a');

/// A tournament of `players` players rated from 2000 down, numbered by rating.
void field(Desk& desk, int players, std::uint32_t rounds = 5) {
    desk.ok("create_tournament", new_tournament(rounds));
    // With five players the ratings are 2000, 1990, 1980, 1970 and 1960. They fall in the order of
    // entry, so the id, which starts at 1, equals the starting number after the numbering below,
    // and tests can use the same number for both.
    for (int i = 0; i < players; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2000 - 10 * i));
    // Done before any round exists, since a renumbering after an accepted round needs an
    // acknowledged reason.
    desk.ok("number_players", R"({"request":{}})");
}

// Builds the bare acknowledgement object; callers wrap it in `acknowledgingMissingResults`.
// `games` and `absences` are inserted as raw JSON and must bring their own brackets, whereas
// `snapshot` is plain text that gets its quotes here.
std::string acknowledgement(std::uint32_t round, std::string_view games, std::string_view snapshot,
                            std::string_view absences = "[]") {
    // Doubled braces are how fmt writes a literal brace. Round 2 with games `[1]` gives
    // `{"round":2,"games":[1],"snapshot":"...","knownAbsences":[]}`.
    return fmt::format(R"({{"round":{},"games":{},"snapshot":"{}","knownAbsences":{}}})", round, games, snapshot,
                       absences);
}

// Boards are pairs of player numbers, White first. `rest` is placed directly behind the closing
// bracket of the boards, so it must start with its own comma, as in `,"bye":0`. No boards at all
// give an empty list, which is still valid JSON.
std::string manual(std::uint32_t round, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& boards,
                   std::string_view rest = "") {
    std::string list;
    for (const auto& [white, black] : boards) {
        // The comma depends on `list` being empty before this append: `{{1,2},{3,0}}` becomes
        // `{"white":1,"black":2},{"white":3,"black":0}`, with none in front of the first board.
        list += fmt::format(R"({}{{"white":{},"black":{}}})", list.empty() ? "" : ",", white, black);
    }
    return fmt::format(R"({{"pairing":{{"round":{},"boards":[{}]{}}}}})", round, list, rest);
}

TEST(DeskRounds, CheckTheOpenTournamentFirst) {
    Desk desk;
    // Most of these requests would be refused for another reason too, such as round 0, game 0 or
    // no round waiting. Getting the same code from all of them shows that the open tournament is
    // looked at before the arguments and before anything that waits.
    run(desk, {
                  {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})",
                                                      acknowledgement(0, "[0]", "x")),
                   false, {kNoTournament}},
                  {"accept_round", "{}", false, {kNoTournament}},
                  {"explain_round", "{}", false, {kNoTournament}},
                  {"games", R"({"round":0})", false, {kNoTournament}},
                  {"record_result", result(0, "draw"), false, {kNoTournament}},
                  {"validate_manual_pairing", manual(0, {}), false, {kNoTournament}},
                  {"record_manual_pairing", "{}", false, {kNoTournament}},
                  {"round_history", R"({"round":0})", false, {kNoTournament}},
                  {"round_statuses", "{}", false, {kNoTournament}},
              });
}

TEST(DeskRounds, GenerateReplacesAndAcceptTakesTheWaitingRound) {
    Desk desk;
    // An odd number, so the first pairing has a bye: it goes to player 5, the lowest rated. Adding
    // a sixth player later must make the bye disappear from the new pairing.
    field(desk, 5);
    // A generated round is not part of the tournament until it is accepted, and accepting takes it
    // away, so a second `accept_round` fails. Once round 1 is accepted, round 2 exists but has no
    // games and answers with an empty list, while round 0 is an error. Six players give three
    // games; the first pairs 1 with 4, the heads of the halves 1 to 3 and 4 to 6.
    run(desk,
        {
            {"accept_round", "{}", false, {kNoPairing, R"("message":"No generated round waits to be accepted.")"}},
            {"generate_next_round", "{}", true,
             {R"({"status":"SUCCESS","round":1,"boards":[{"number":1,"white":{"id":1,"tpn":1,"name":"P0, A"})",
              R"("bye":{"player":{"id":5,"tpn":5,"name":"P4, A"},"points":"1"})",
              R"("noFidePairing":null,"missingParameters":[],"problems":[],"missingResults":null,"engineBuild":"0.1.0"})"}},
            // Generating alone leaves the document as it was; storing an order keeps the round.
            {"tournament", "{}", true, {R"("unsavedChanges":true)"}},
            {"generate_next_round", "{}", true, {R"("status":"SUCCESS")"}},
            // A change drops the waiting round.
            {"add_player", new_player("P5", 1500), true},
            {"accept_round", "{}", false, {kNoPairing}},
            {"generate_next_round", "{}", true, {R"("round":1)"}, {R"("bye":{)"}},
            {"accept_round", "{}", true, {R"("nextRound":2)"}},
            {"accept_round", "{}", false, {kNoPairing}},
            {"games", R"({"round":0})", false, {kZero, keyword("what", "round")}},
            {"games", R"({"round":2})", true, {"[]"}},
            {"games", R"({"round":1})", true,
             {R"([{"id":1,"white":{"id":1,"tpn":1,"name":"P0, A"},"black":{"id":4,"tpn":4,"name":"P3, A"},"state":"scheduled","whiteResult":null,"blackResult":null})"}},
            {"round_statuses", "{}", true,
             {R"([{"round":1,"games":3,"withResult":0,"adjourned":0,"withoutResult":3,"complete":false,"latest":true,"readAsAdjournedIn":[]}])"}},
        },
        "generate and accept");
}

TEST(DeskRounds, AStaleRoundIsGoneAfterItsRefusal) {
    Desk desk;
    field(desk, 4);
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", R"({"round":1})"));
    // Both games need a result, otherwise the next `generate_next_round` reports missing results
    // and leaves no round that could become stale.
    desk.ok("record_result", result(games[0], "whiteWins"));
    desk.ok("record_result", result(games[1], "whiteWins"));
    // Correcting a result keeps the waiting round; the service then finds it stale.
    desk.ok("generate_next_round");
    // Unlike adding a player, a correction does not drop the waiting round at once. The first
    // `accept_round` notices that it no longer fits the results and discards it while refusing, so
    // the second one finds nothing waiting. The two different codes tell these situations apart.
    run(desk, {
                  {"correct_result", result(games[1], "draw"), true, {R"("unsavedChanges":true)"}},
                  {"accept_round", "{}", false, {code("APP_STALE_PAIRING")}},
                  {"accept_round", "{}", false, {kNoPairing}},
              });
}

TEST(DeskRounds, ResultsAreRecordedCorrectedAndShownPerSide) {
    Desk desk;
    field(desk, 4);
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", R"({"round":1})"));
    // Kept as text because it is inserted into hand-written JSON below; the `result` helper takes
    // the number itself.
    const std::string first = std::to_string(games[0]);
    // An adjournment is not a final result: after it `record_result` still accepts a win, while
    // after the win it refuses a draw and leaves the change to `correct_result`. The games list
    // shows the adjournment but the round history keeps the game as scheduled. Points are reduced,
    // so 2/4 comes back as `1/2`. A forfeit win for Black yields 0 for White and 1 for Black. An
    // unplayed game with points counts as a result, which makes the round complete with 2 of 2.
    run(desk,
        {
            // The game before its result; the points of an unplayed game White's first.
            {"record_result", R"({"input":{"game":0,"result":{"kind":"unplayed","white":{"points":{"numerator":1,"denominator":0},"nominal":"win"},"black":{"points":{"numerator":1,"denominator":0},"nominal":"win"}}}})",
             false, {kZero, keyword("what", "game")}},
            {"record_result", fmt::format(R"({{"input":{{"game":{},"result":{{"kind":"unplayed","white":{{"points":{{"numerator":1,"denominator":0}},"nominal":"win"}},"black":{{"points":{{"numerator":-1,"denominator":0}},"nominal":"loss"}}}}}}}})", first),
             false, {code("DOM_POINTS_ZERO_DENOMINATOR")}},
            {"record_result", result(99, "draw"), false, {code("APP_UNKNOWN_GAME")}},
            {"correct_result", result(games[0], "draw"), false, {code("APP_NO_RESULT_TO_CORRECT")}},
            {"record_result", result(games[0], "adjourned"), true},
            {"games", R"({"round":1})", true, {R"("state":"adjourned")"}},
            {"round_history", R"({"round":1})", true, {R"("state":"scheduled")"}, {R"("adjourned")"}},
            {"record_result", result(games[0], "whiteWins"), true},
            {"record_result", result(games[0], "draw"), false, {code("APP_RESULT_ALREADY_RECORDED")}},
            {"correct_result", fmt::format(R"({{"input":{{"game":{},"result":{{"kind":"forfeitWin","colour":"black"}}}}}})", first),
             true},
            {"games", R"({"round":1})", true,
             {R"("state":"completed","whiteResult":{"points":"0","nominal":"loss","realization":"forfeitLoss"},"blackResult":{"points":"1","nominal":"win","realization":"forfeitWin"}})"}},
            {"record_result", fmt::format(R"({{"input":{{"game":{},"result":{{"kind":"unplayed","white":{{"points":{{"numerator":2,"denominator":4}},"nominal":"draw"}},"black":{{"points":{{"numerator":0,"denominator":1}},"nominal":"loss"}}}}}}}})", games[1]),
             true},
            {"round_history", R"({"round":1})", true,
             {R"("whiteResult":{"points":"1/2","nominal":"draw","realization":"unplayed"})", R"("provenance":"generated")",
              R"("participations":[],"overrides":[],"missingResults":{"code":"NONE"})"}},
            {"round_statuses", "{}", true, {R"("withResult":2,"adjourned":0,"withoutResult":0,"complete":true)"}},
            {"round_history", R"({"round":0})", false, {kZero}},
            {"round_history", R"({"round":2})", false,
             {code("BRIDGE_ROUND_NOT_PAIRED"), R"("arguments":[])"}},
        },
        "results");
}

TEST(DeskRounds, MissingResultsAreReportedAcknowledgedAndExplained) {
    Desk desk;
    field(desk, 4);
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", R"({"round":1})"));
    // The second game stays without a result on purpose; it is the one the acknowledgements below
    // have to name.
    desk.ok("record_result", result(games[0], "draw"));

    // Absent results are not a failure of the command: it succeeds, but with the status
    // `RESULTS_MISSING` and no boards. No round waits afterwards, as the first step of the script
    // checks.
    const std::string reported = desk.ok("generate_next_round");
    EXPECT_NE(reported.find(R"("status":"RESULTS_MISSING","round":2,"boards":[],"bye":null,"determinacy":null,"noFidePairing":null)"),
              std::string::npos)
        << reported;
    EXPECT_NE(reported.find(R"("treatment":{"code":"READ_AS_ADJOURNED")"), std::string::npos) << reported;
    const Parsed parsed(reported);
    // Taken over as the JSON text received, so that the script can send back exactly what the
    // report offered.
    const std::string given = at(at(parsed.root(), "missingResults"), "acknowledgement").json_text();
    const std::string snapshot(at(at(at(parsed.root(), "missingResults"), "acknowledgement"), "snapshot").text());
    std::string upper = snapshot;
    // `std::toupper` has undefined behaviour for negative values other than EOF, and a plain
    // `char` may be signed, hence the conversion to `unsigned char` first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // The refusals correct one fault at a time and so show the order: the length of the snapshot
    // (63 and 65 characters), a zero game, a zero player among the known absences, a zero round,
    // and last whether the snapshot fits the present state. Both successful acknowledgements name
    // `games[1]`, the second replacing the round generated by the first. Once round 2 is accepted,
    // its history and the status of round 1 both record that this game was read as adjourned.
    run(desk,
        {
            {"accept_round", "{}", false, {kNoPairing}},
            // The acknowledgement's own checks, in their order.
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(2, "[0]", kDigits.substr(1), "[0]")),
             false, {code("BRIDGE_INVALID_ACKNOWLEDGEMENT"), R"("arguments":[])"}},
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(2, "[0]", kDigits + "a", "[0]")),
             false, {code("BRIDGE_INVALID_ACKNOWLEDGEMENT")}},
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(0, "[0]", kDigits, "[0]")),
             false, {kZero, keyword("what", "game")}},
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(0, "[1]", kDigits, "[0]")),
             false, {kZero, keyword("what", "player")}},
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(0, "[1]", kDigits)),
             false, {kZero, keyword("what", "round")}},
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(2, "[1]", kDigits)),
             false, {code("APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE")}},
            // Explaining acknowledges by itself and leaves no round waiting.
            {"explain_round", "{}", true, {R"({"ruleset":"fide:dutch:2026-02-01","determiningParameters":[)"}},
            {"accept_round", "{}", false, {kNoPairing}},
            // The acknowledgement sent back unchanged, in upper case too, pairs the round.
            {"generate_next_round",
             fmt::format(R"({{"acknowledgingMissingResults":{}}})", acknowledgement(2, fmt::format("[{}]", games[1]), upper)),
             true, {R"("status":"SUCCESS","round":2)"}},
            {"generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", given), true,
             {R"("status":"SUCCESS","round":2)"}},
            {"accept_round", "{}", true, {R"("nextRound":3)"}},
            {"round_history", R"({"round":2})", true,
             {fmt::format(R"("missingResults":{{"code":"READ_AS_ADJOURNED","games":[{{"round":1,"game":{},"state":"NO_RESULT_YET")", games[1])}},
            {"round_statuses", "{}", true, {fmt::format(R"("readAsAdjournedIn":[{{"round":2,"games":[{}]}}])", games[1])}},
        },
        "missing results");
}

// A saved record of the games read as adjourned that names a game twice does not open: every
// occurrence after the first is a problem at its own place, also when the first named the game
// with a wrong round and the later one with its own.
TEST(DeskRounds, ADocumentWhosePairingRecordNamesAGameTwiceDoesNotOpen) {
    Desk desk;
    // Three rounds are enough: round 1 is completed, round 2 is left with one open game, and round
    // 3 is the pairing whose stored record is edited.
    field(desk, 4, 3);
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto first = games_of(desk.ok("games", R"({"round":1})"));
    for (const auto game : first) desk.ok("record_result", result(game, "draw"));
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto second = games_of(desk.ok("games", R"({"round":2})"));
    // `second[1]` remains without a result, so pairing round 3 has to read it as adjourned and the
    // saved document gets an entry to alter.
    desk.ok("record_result", result(second[0], "draw"));
    // Round 3 paired with the second game of round 2 read as adjourned.
    const Parsed reported(desk.ok("generate_next_round"));
    // The acknowledgement is taken from the report itself, because it must carry the snapshot that
    // belongs to the present results.
    const std::string given = at(at(reported.root(), "missingResults"), "acknowledgement").json_text();
    desk.ok("generate_next_round", fmt::format(R"({{"acknowledgingMissingResults":{}}})", given));
    desk.ok("accept_round");

    files::testing::ScratchDirectory scratch;
    const std::string dialog = R"({"dialog":{"filter":"Files","fileStem":"Club"}})";
    // The answer has to be in place before the command runs, since the command asks the dialog for
    // its path. The same holds for opening below.
    desk.app.dialogs().answer(scratch / "club.brenmoor");
    desk.ok("save_document", dialog);
    const std::string saved = files::testing::file_bytes(scratch / "club.brenmoor");
    // Matches the stored list with its single game, up to the closing bracket, together with the
    // empty `earlier_rounds` behind it, so that one replacement rewrites both. The space patterns
    // allow for line breaks in the file. As fmt reads this text first, `\{{` reaches the regex as
    // `\{`.
    const std::string stored =
        fmt::format(R"("read_as_adjourned": \[\s*\{{\s*"round": 2,\s*"game": {},[^\]]*\],\s*"earlier_rounds": \[\])",
                    second[1]);
    // `std::regex_replace` returns the text unchanged when nothing matches. Without this check a
    // change in the stored layout would surface later as a document that unexpectedly opens.
    ASSERT_TRUE(std::regex_search(saved, std::regex(stored))) << saved;
    // Writes the text to a second file and opens that, so `club.brenmoor` stays as it was saved.
    // It uses `call` because a refusal is an expected outcome here.
    const auto open = [&](const std::string& text) {
        files::testing::put_file(scratch / "changed.brenmoor", text);
        desk.app.dialogs().answer(scratch / "changed.brenmoor");
        return desk.call("open_document", dialog);
    };
    // The counter-check for the cases below: the same text without edits opens, so their refusals
    // come from the altered record.
    ASSERT_TRUE(open(saved).ok) << "the document as saved opens";

    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> games;  // in stored order, each round and game
        std::vector<std::size_t> refused;                              // the places with a problem
    };
    // `second[1]` was played in round 2 and `first[0]` in round 1. In the first case entry 0 has
    // the wrong round and entry 1 repeats the game, so both are refused even though entry 1 names
    // the right round. In the second case entry 0 is correct, and entry 1, repeated and with the
    // wrong round, is reported once.
    const Case cases[] = {
        {"WrongRoundThenItsOwn", {{1, second[1]}, {2, second[1]}}, {0, 1}},
        {"ItsOwnRoundThenAWrongOne", {{1, first[0]}, {2, first[0]}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string games;
        for (const auto& [round, game] : c.games)
            games += fmt::format(R"({}{{"round":{},"game":{},"state":"NO_RESULT_YET","rule":""}})",
                                 games.empty() ? "" : ",", round, game);
        // Starts from the saved text for each case, so the cases do not build on each other. In a
        // replacement text `$` would have a special meaning; the text built here contains none.
        const auto answer = open(std::regex_replace(
            saved, std::regex(stored), fmt::format(R"("read_as_adjourned": [{}], "earlier_rounds": [1])", games)));
        // A fatal check, because the lines below read the violations of a refusal and would make
        // no sense for a document that opened.
        ASSERT_FALSE(answer.ok);
        const Parsed refusal(answer.json);
        std::vector<std::string> places;
        for (const auto& violation : at(refusal.root(), "violations").elements()) {
            const std::string message(at(violation, "message").text());
            // The message begins with the place, followed by a colon and a space; what comes after
            // is cut off so that the wording of the explanation may change. If no such separator
            // is found, `find` gives `npos` and the whole message is kept.
            places.push_back(std::string(at(violation, "code").text()) + " " + message.substr(0, message.find(": ")));
        }
        std::vector<std::string> expected;
        // The record index counts from 0, so `pairing_records[2]` is the one of round 3. For the
        // places `{0, 1}` two entries are expected, ending in `[0]` and `[1]`.
        for (std::size_t place : c.refused)
            expected.push_back(
                fmt::format("APP_DOCUMENT_PAIRING_RECORD pairing_records[2].read_as_adjourned[{}]", place));
        // Comparing whole lists also catches additional problems and a different order, not just
        // an absent one.
        EXPECT_EQ(places, expected) << answer.json;
    }
}

TEST(DeskRounds, ExplainsTheNextRoundWithoutChangingTheSession) {
    Desk desk;
    field(desk, 6);
    // Puts a round in waiting before the explanation is asked for. The `accept_round` at the end
    // succeeds only if explaining has left that round in place.
    desk.ok("generate_next_round");
    const std::string explained = desk.ok("explain_round");
    const Parsed parsed(explained);
    EXPECT_EQ(at(parsed.root(), "ruleset").text(), "fide:dutch:2026-02-01");
    EXPECT_FALSE(at(parsed.root(), "groups").elements().empty()) << explained;
    EXPECT_FALSE(at(parsed.root(), "candidates").elements().empty()) << explained;
    // The waiting round is still there.
    desk.ok("accept_round");
}

TEST(DeskManualPairing, IsValidatedKeptAndTakenOutBeforeRecording) {
    Desk desk;
    field(desk, 6);
    const auto engine = boards_of(desk.ok("generate_next_round"));
    // Six players make three boards. The check must stop the test on failure, because board 0 is
    // accessed right after it.
    ASSERT_EQ(engine.size(), 3U);
    auto swapped = engine;
    // Exchanges the colours on board 1 and keeps the opponents. The pairing stays playable but is
    // no longer the engine's, which is the case that needs an override.
    std::swap(swapped[0].first, swapped[0].second);
    // A validated pairing waits for one attempt: a refusal to record it uses it up, so even a
    // correct override afterwards finds nothing. The invalid example has player 1 on two boards
    // and leaves out player 6. Near the end the engine's pairing is validated first and the
    // swapped one second; the `manualOverride` in the history proves that the second was recorded.
    // Recording also removes the generated round, as the failing `accept_round` shows.
    run(desk,
        {
            {"record_manual_pairing", "{}", false,
             {code("BRIDGE_NO_MANUAL_PAIRING"), R"("message":"No validated manual pairing waits to be recorded.")"}},
            {"validate_manual_pairing", manual(0, {}), false, {kZero, keyword("what", "round")}},
            {"validate_manual_pairing", manual(1, {{1, 2}, {3, 0}}), false, {kZero, keyword("what", "player")}},
            {"validate_manual_pairing", manual(1, {{1, 2}}, R"(,"bye":0)"), false, {kZero}},
            {"validate_manual_pairing", manual(2, engine), false, {code("APP_ROUND_NOT_PAIRED")}},
            // An invalid pairing waits too, and is refused when recorded, then gone.
            {"validate_manual_pairing", manual(1, {{1, 2}, {1, 3}, {4, 5}}), true,
             {R"({"verdict":"INVALID","isRecordable":false,"divergingRules":[]})"}},
            {"record_manual_pairing", "{}", false, {code("APP_INVALID_MANUAL_PAIRING")}},
            {"record_manual_pairing", "{}", false, {code("BRIDGE_NO_MANUAL_PAIRING")}},
            // A departing pairing needs an override, and validating again after a refusal.
            {"validate_manual_pairing", manual(1, swapped), true,
             {R"({"verdict":"VALID_BUT_NOT_FIDE_DUTCH","isRecordable":true,"divergingRules":["C.04.3 Art. )"}},
            {"record_manual_pairing", "{}", false, {code("APP_OVERRIDE_REQUIRED")}},
            {"record_manual_pairing", R"({"overrideInput":{"reasonCode":"ARBITER","explanation":"Board 1 by hand"}})",
             false, {code("BRIDGE_NO_MANUAL_PAIRING")}},
            // A second validation replaces the first.
            {"validate_manual_pairing", manual(1, engine), true, {R"("verdict":"FIDE_DUTCH_PAIRING")"}},
            {"validate_manual_pairing", manual(1, swapped), true, {R"("verdict":"VALID_BUT_NOT_FIDE_DUTCH")"}},
            // The generated round still waits until the manual round is recorded.
            {"record_manual_pairing", R"({"overrideInput":{"reasonCode":"ARBITER","explanation":"Board 1 by hand"}})",
             true, {R"("nextRound":2)"}},
            {"accept_round", "{}", false, {kNoPairing}},
            {"round_history", R"({"round":1})", true,
             {R"("provenance":"manualOverride")",
              R"("overrides":[{"reasonCode":"ARBITER","explanation":"Board 1 by hand","rules":["C.04.3 Art. )"}},
        },
        "manual");
}

TEST(DeskManualPairing, IsJudgedAgainWhenAResultChangedSinceItsValidation) {
    Desk desk;
    field(desk, 4);
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", R"({"round":1})"));
    desk.ok("record_result", result(games[0], "whiteWins"));
    desk.ok("record_result", result(games[1], "whiteWins"));
    const auto engine = boards_of(desk.ok("generate_next_round"));
    const std::string judged = desk.ok("validate_manual_pairing", manual(2, engine));
    // The verdict for a departing pairing, `VALID_BUT_NOT_FIDE_DUTCH`, does not contain this text,
    // so the search cannot mistake one for the other.
    ASSERT_NE(judged.find("FIDE_DUTCH_PAIRING"), std::string::npos) << judged;

    // The correction makes the waiting pairing another one than the engine's: it is not
    // recorded as the engine's pairing.
    const std::string before = desk.ok("tournament");
    desk.ok("correct_result", result(games[0], "blackWins"));
    // Generating again replaces the waiting engine round but leaves the validated manual pairing
    // waiting, which the recording attempt below depends on.
    const auto now = boards_of(desk.ok("generate_next_round"));
    // The premise of the test: if the engine still paired the same boards after the correction,
    // the old verdict would hold and no override would be asked for.
    ASSERT_NE(now, engine) << "the correction must change the engine's pairing";
    run(desk, {
                  {"record_manual_pairing", "{}", false, {code("APP_OVERRIDE_REQUIRED")}},
              });

    // Judged the engine's on the first facts, then a correction: judged again at recording, it
    // is recorded under its new verdict with an override.
    desk.ok("correct_result", result(games[0], "whiteWins"));
    // The refusal above used up the manual pairing, so it is validated anew. This has to happen
    // after the result is set back to the White win, because only on those facts is it the
    // engine's pairing.
    ASSERT_NE(desk.ok("validate_manual_pairing", manual(2, engine)).find("FIDE_DUTCH_PAIRING"), std::string::npos);
    desk.ok("correct_result", result(games[0], "blackWins"));
    // The explanation is accepted and the round stored as `manualOverride`, although the last
    // validation found the engine's own pairing: the verdict at the time of recording decides.
    run(desk, {
                  {"record_manual_pairing", R"({"overrideInput":{"reasonCode":"ARBITER","explanation":"kept"}})",
                   true, {R"("nextRound":3)"}},
                  {"round_history", R"({"round":2})", true, {R"("provenance":"manualOverride")"}},
              });
    EXPECT_NE(before, desk.ok("tournament"));
}

TEST(DeskManualPairing, AJudgementStandsWhenTheFactsAreBackToThoseItWasMadeOn) {
    Desk desk;
    field(desk, 4);
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", R"({"round":1})"));
    desk.ok("record_result", result(games[0], "whiteWins"));
    desk.ok("record_result", result(games[1], "whiteWins"));
    const auto engine = boards_of(desk.ok("generate_next_round"));
    // The verdict formed here rests on two White wins. It is checked again at recording, so it is
    // the results at that moment that count and not whether corrections took place in between.
    desk.ok("validate_manual_pairing", manual(2, engine));
    // Corrected back and forth: the facts are new, the verdict the same.
    desk.ok("correct_result", result(games[0], "draw"));
    desk.ok("correct_result", result(games[0], "whiteWins"));
    // Recording succeeds without an override, in contrast to the test before. The closing quote in
    // the expected `"manual"` matters, since it keeps `manualOverride` from matching.
    run(desk, {
                  {"record_manual_pairing", "{}", true, {R"("nextRound":3)"}},
                  {"round_history", R"({"round":2})", true, {R"("provenance":"manual")"}},
              });
}

}  // namespace
}  // namespace quorvane_app::desk_testing::rounds_steps
