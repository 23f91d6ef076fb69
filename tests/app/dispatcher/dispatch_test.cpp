/*
 * Checks the dispatcher from the outside: a command name and a body go in, and the JSON text of
 * the answer is compared whole. The path has three stages, and each can end the request: the name
 * is looked up, the arguments are read from the body, and the operation runs on the shared
 * session. The first two fail with a bare JSON string, the last with an error record. Most tests
 * go through Channel, whose call blocks until the answer is there; where an immediate answer
 * matters, the dispatcher is called directly and the Recorder read without waiting.
 */
#include "app/dispatcher/dispatcher.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/bridge/commands.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/replies/records.hpp"
#include "app/wire/writer.hpp"

namespace quorvane_app::dispatcher::dispatcher {
namespace {

using bridge::error::BridgeError;
using bridge::session::Session;
using bridge::shared_session::SharedSession;
using operations::Operations;
using quorvane_core::Result;
using request::Answer;
using request::Body;
using testing_support::Recorder;

/// A session, an application handle with scripted dialogs, and a dispatcher over them.
struct Channel {
    // Tests that need their own behaviour pass a changed set of operations, which is moved into
    // the dispatcher; the others run on the standard set.
    explicit Channel(Operations operations = Operations::standard())
        : app("/nonexistent/data"), dispatcher(shared, app, std::move(operations)) {}

    /// Dispatches and waits for the answer.
    Answer call(std::string_view name, Body body) { return testing_support::call(dispatcher, name, std::move(body)); }
    // The text is passed on as it stands, so tests can also send text that is not valid JSON and
    // look at the reading failure.
    Answer call(std::string_view name, std::string json) { return call(name, Body::json(std::move(json))); }

    // The order of these members matters. The dispatcher is built from the session and the handle,
    // so it comes last; it is then also destroyed first, while both still exist for its tasks.
    SharedSession shared;
    platform::app_handle::FixedAppHandle app;
    Dispatcher dispatcher;
};

// Builds the whole JSON value of a reading failure, quotes included. The key is the command's
// top-level argument, even when the fault lies deeper inside it. The text goes through
// json_string, so quotes within a complaint, as in string "2", come out escaped.
std::string failure_value(std::string_view key, std::string_view command, std::string_view text) {
    return wire::writer::json_string(fmt::format("invalid args `{}` for command `{}`: {}", key, command, text));
}

// The table of names and the Command values have to stay in step: the loop checks that the name at
// index i finds the command with value i. The set catches a name entered twice, which the plain
// size would not show.
TEST(Dispatch, KnowsExactlyTheSixtyOneNames) {
    EXPECT_EQ(command_table::kCommandNames.size(), 61U);
    std::set<std::string_view> distinct(command_table::kCommandNames.begin(), command_table::kCommandNames.end());
    EXPECT_EQ(distinct.size(), 61U);
    for (std::size_t i = 0; i < 61; ++i) {
        EXPECT_EQ(command_table::command_named(command_table::kCommandNames[i]), static_cast<command_table::Command>(i));
    }

    Channel channel;
    // These come close to real names: wrong case, a trailing space or newline, a missing last
    // letter, and nothing at all. Names must match exactly, with no trimming and no folding of
    // case.
    for (const std::string_view name : {"Games", "Engine_info", "engine_info ", "", "game", "games\n"}) {
        SCOPED_TRACE(name);
        Recorder recorder;
        // False means the name is unknown, but the reply is still called. A caller must not answer
        // a second time on seeing false.
        EXPECT_FALSE(channel.dispatcher.dispatch_command(name, Body::json("{}"), recorder.reply()));
        const auto answers = recorder.answers();
        ASSERT_EQ(answers.size(), 1U) << "answered at once";
        EXPECT_EQ(answers[0].answer, (Answer{false, wire::writer::json_string(fmt::format("Command {} not found", name))}));
    }
    // The empty name leaves two spaces in a row, because the text around it is fixed.
    EXPECT_EQ(not_found(""), R"("Command  not found")");
    EXPECT_EQ(not_found("Games"), R"("Command Games not found")");
    // A name that is not UTF-8 (a percent-escape in the channel's address) still gives JSON text.
    EXPECT_EQ(not_found("gam\x9c" "es\xe2\x82"), "\"Command gam\uFFFDes\uFFFD not found\"");
}

// Engine information needs neither arguments nor the session, so the body is never a reason to
// refuse it, be it broken JSON or raw bytes.
TEST(Dispatch, AnswersEngineInfoAtOnceWhateverTheBody) {
    Channel channel;
    const Answer expected{true, replies::records::reply_text(bridge::tournament_view::engine_info())};
    // The loop variable is a copy because the elements of an initializer list are const and could
    // not be moved from.
    for (Body body : {Body::json("{}"), Body::json(R"({"x":[1,2]})"), Body::json("not json"), Body::bytes({1, 2, 3})}) {
        Recorder recorder;
        EXPECT_TRUE(channel.dispatcher.dispatch_command("engine_info", std::move(body), recorder.reply()));
        // The answers are read without waiting, so the test fails if the command is ever handed to
        // a worker instead.
        const auto answers = recorder.answers();
        ASSERT_EQ(answers.size(), 1U) << "on the calling thread, before any task";
        EXPECT_EQ(answers[0].answer, expected);
    }
}

// A new session has no tournament and no notices, which read as null and an empty list. Both
// commands take no arguments, so the bodies are ignored; that the second body equals its answer is
// chance.
TEST(Dispatch, AnswersTheTournamentOrNull) {
    Channel channel;
    EXPECT_EQ(channel.call("tournament", R"({"ignored":true})"), (Answer{true, "null"}));
    EXPECT_EQ(channel.call("restored_notices", "[]"), (Answer{true, "[]"}));
}

TEST(Dispatch, AnswersTheFailureOfAnOperationThisBuildLacks) {
    Operations lacking = Operations::standard();
    // The replacement keeps the operation's signature, so the round is still read first. The
    // request below therefore needs a valid round, or the answer would be a reading failure and
    // not this one.
    lacking.games = [](SharedSession&, std::uint32_t) -> Result<std::vector<bridge::views::GameView>, BridgeError> {
        return quorvane_core::fail(bridge::error::not_available("games"));
    };
    Channel channel(std::move(lacking));
    EXPECT_EQ(channel.call("games", R"({"round":1})"),
              (Answer{false, replies::records::error_record(bridge::error::not_available("games"))}))
        << "an operation this build lacks answers a clear failure";
}

// One unreadable request and the complaint it must draw. The rows fix the exact wording, including
// which fault is named when there are several: with numberOfRounds as the text 9 and the colour
// grey, the colour is reported; with both numberOfRounds and info missing, numberOfRounds is.
struct ArgumentCase {
    // The name as sent, which appears again in the prefix of the failure.
    const char* command;
    // The whole body. Many rows sit just past a limit: 4294967296 is one more than a u32 holds,
    // 18446744073709551616 one more than a u64, and -9223372036854775809 one less than an i64. A
    // number with a fraction part or an exponent counts as floating point even when its value is
    // whole, so 7.0 and 1e3 are refused as round counts.
    const char* body;
    // The top-level argument being read when the failure arose. A bad numberOfRounds is thus
    // listed under setup. Arguments are read in turn: move_changes with a bad place but no player
    // complains about player.
    const char* key;
    // The reader's text without the prefix, which failure_value adds. Objects may also come as
    // arrays in field order; one that is too short names the number of elements expected, while
    // one that is too long asks for fewer elements. Bounds, with four fields, refuses both three
    // and five values.
    const char* complaint;
};

// Each row is a request whose argument cannot be read, with the reader's complaint.
const ArgumentCase kArgumentCases[] = {
    {"games", "{}", "round", "command games missing required key round"},
    {"games", R"({"round":2.5})", "round", "invalid type: floating point `2.5`, expected u32"},
    {"games", R"({"round":-1})", "round", "invalid value: integer `-1`, expected u32"},
    {"games", R"({"round":18446744073709551616})", "round",
     "invalid value: integer `18446744073709551616`, expected u32"},
    {"games", R"({"round":1e300})", "round", "invalid type: floating point `1e300`, expected u32"},
    {"games", R"({"round":"2"})", "round", R"(invalid type: string "2", expected u32)"},
    {"games", R"({"round":null})", "round", "invalid type: null, expected u32"},
    {"games", "[1]", "round", "command games missing required key round"},
    {"withdraw_player", R"({"player":"3"})", "player", R"(invalid type: string "3", expected u64)"},
    {"correct_sequence", R"({"sequence":["BH"]})", "remainingTies",
     "command correct_sequence missing required key remainingTies"},
    // The rule for the remaining ties is text: any other JSON value is refused here, any text
    // goes on to the bridge.
    {"set_remaining_ties", R"({"rule":5})", "rule", "invalid type: integer `5`, expected a string"},
    {"correct_sequence", R"({"remainingTies":{"SHARED":null}})", "remainingTies",
     "invalid type: map, expected a string"},
    {"move_changes", R"({"place":-1})", "player", "command move_changes missing required key player"},
    // Set-up.
    {"create_tournament", R"({"setup":{"numberOfRounds":9.5,"initialColour":"white","configuration":{},"info":{}}})",
     "setup", "invalid type: floating point `9.5`, expected u32"},
    {"create_tournament", R"({"setup":{"numberOfRounds":7.0,"initialColour":"white","configuration":{},"info":{}}})",
     "setup", "invalid type: floating point `7.0`, expected u32"},
    {"create_tournament", R"({"setup":{"numberOfRounds":1e3,"initialColour":"white","configuration":{},"info":{}}})",
     "setup", "invalid type: floating point `1000.0`, expected u32"},
    {"create_tournament", R"({"setup":{"numberOfRounds":-1,"initialColour":"white","configuration":{},"info":{}}})",
     "setup", "invalid value: integer `-1`, expected u32"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":4294967296,"initialColour":"white","configuration":{},"info":{}}})", "setup",
     "invalid value: integer `4294967296`, expected u32"},
    {"create_tournament", R"({"setup":{"numberOfRounds":9,"initialColour":"White","configuration":{},"info":{}}})",
     "setup", "unknown variant `White`, expected one of `white`, `black`, `draw`"},
    {"create_tournament", R"({"setup":{"numberOfRounds":9,"initialColour":1,"configuration":{},"info":{}}})", "setup",
     "invalid type: integer `1`, expected string or map"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":{"draw":1},"configuration":{},"info":{}}})", "setup",
     "invalid type: integer `1`, expected unit"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":{"draw":null,"white":null},"configuration":{},"info":{}}})",
     "setup", "invalid value: map, expected map with a single key"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{},"info":{},"rounds":9}})", "setup",
     "unknown field `rounds`, expected one of `numberOfRounds`, `initialColour`, `configuration`, `info`"},
    {"create_tournament", R"({"setup":{"numberOfRounds":"9","initialColour":"grey","configuration":{},"info":{}}})",
     "setup", "unknown variant `grey`, expected one of `white`, `black`, `draw`"},
    {"create_tournament", R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{}}})", "setup",
     "missing field `info`"},
    {"create_tournament", R"({"setup":{"initialColour":"white","configuration":{}}})", "setup",
     "missing field `numberOfRounds`"},
    {"create_tournament", R"({"setup":{"numberOfRounds":9,"initialColour":"white","info":{}}})", "setup",
     "missing field `configuration`"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":{"numerator":1}},"info":{}}})",
     "setup", "missing field `denominator`"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":[1,18446744073709551616]},"info":{}}})",
     "setup", "invalid value: integer `18446744073709551616`, expected u64"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":[-9223372036854775809,1]},"info":{}}})",
     "setup", "invalid value: integer `-9223372036854775809`, expected i64"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":[1]},"info":{}}})", "setup",
     "invalid length 1, expected struct PointsValue with 2 elements"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":[1,2,3]},"info":{}}})",
     "setup", "invalid length 3, expected fewer elements in array"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pabPoints":[1,-1]},"info":{}}})",
     "setup", "invalid value: integer `-1`, expected u64"},
    {"create_tournament",
     R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{},"info":{"deputyChiefArbiters":null}}})",
     "setup", "invalid type: null, expected a sequence"},
    {"create_tournament", R"({"setup":"x"})", "setup", R"(invalid type: string "x", expected struct NewTournament)"},
    {"create_tournament", R"({"setup":[9,"white",{},["a","b","c","d","e","f"]]})", "setup",
     "invalid length 7, expected struct NewTournamentInfo with 9 elements"},
    {"set_tournament_info", R"({"info":{"name":5}})", "info", "invalid type: integer `5`, expected a string"},
    // Players, announcements and the starting list.
    {"add_player", R"({"player":{"surname":"Bob","details":null}})", "player",
     "invalid type: null, expected struct PlayerDetailsInput"},
    {"add_player", R"({"player":{"surname":"Bob","details":"GM"}})", "player",
     R"(invalid type: string "GM", expected struct PlayerDetailsInput)"},
    {"add_player", R"({"player":{"givenName":"Alice"}})", "player", "missing field `surname`"},
    {"add_player", R"({"player":{"surname":null}})", "player", "invalid type: null, expected a string"},
    {"add_player", R"({"player":{"surname":"Bob","internationalRating":2450.5}})", "player",
     "invalid type: floating point `2450.5`, expected u32"},
    {"add_player", R"({"player":{"surname":"Bob","details":{"title":"GM","elo":1}}})", "player",
     "unknown field `elo`, expected one of `federation`, `title`, `unrecognizedTitle`, `fideId`, `sex`, `birthDate`"},
    {"add_player", R"({"player":["Bob",null,null,null]})", "player",
     "invalid length 4, expected struct NewPlayer with 6 elements"},
    {"add_player", R"({"player":["Bob",null,null,null,null,{},1]})", "player",
     "invalid length 7, expected fewer elements in array"},
    {"add_late_entry", R"({"entry":{"player":{"surname":"Bob"}}})", "entry", "missing field `round`"},
    {"set_player_details", R"({"update":{"details":null,"givenName":5,"player":"x"}})", "update",
     "invalid type: null, expected struct PlayerDetailsInput"},
    {"set_player_details", R"({"update":{"givenName":5,"player":"x"}})", "update",
     "invalid type: integer `5`, expected a string"},
    {"set_player_details", R"({"update":{"givenName":"A"}})", "update", "missing field `player`"},
    {"request_bye", R"({"request":{"player":3,"round":2,"value":"FULL"}})", "request",
     "unknown variant `FULL`, expected one of `full`, `half`, `zero`"},
    {"announce_absence", R"({"announcement":{"player":3}})", "announcement", "missing field `round`"},
    {"set_order_specification", R"({"order":[{"key":"surname","direction":"up"}]})", "order",
     "unknown variant `up`, expected `ascending` or `descending`"},
    {"set_order_specification", R"({"order":[{"key":"surname"}]})", "order", "missing field `direction`"},
    {"set_order_specification", R"({"order":null})", "order", "invalid type: null, expected a sequence"},
    {"starting_order", R"({"order":{"key":"surname"}})", "order", "invalid type: map, expected a sequence"},
    {"number_players", R"({"request":{"reason":"correction"}})", "request",
     "unknown variant `correction`, expected `CORRECTION` or `LATE_ENTRIES`"},
    {"move_player", R"({"request":{"player":3,"place":1,"acknowledged":"yes"}})", "request",
     R"(invalid type: string "yes", expected a boolean)"},
    // Rounds, manual pairings and results.
    {"generate_next_round",
     R"({"acknowledgingMissingResults":{"round":4,"games":[12,15],"snapshot":"a"}})", "acknowledgingMissingResults",
     "missing field `knownAbsences`"},
    {"generate_next_round",
     R"({"acknowledgingMissingResults":{"round":4,"games":[12.5],"snapshot":"a","knownAbsences":[]}})",
     "acknowledgingMissingResults", "invalid type: floating point `12.5`, expected u64"},
    {"generate_next_round",
     R"({"acknowledgingMissingResults":{"round":4,"games":[-1],"snapshot":"a","knownAbsences":[]}})",
     "acknowledgingMissingResults", "invalid value: integer `-1`, expected u64"},
    {"validate_manual_pairing", R"({"pairing":{"round":3,"boards":[{"white":1,"black":2,"board":1}]}})", "pairing",
     "unknown field `board`, expected `white` or `black`"},
    {"validate_manual_pairing", R"({"pairing":{"round":3,"boards":[{"white":1}]}})", "pairing",
     "missing field `black`"},
    {"validate_manual_pairing", R"({"pairing":{"round":3,"boards":[],"bye":"5"}})", "pairing",
     R"(invalid type: string "5", expected u64)"},
    {"validate_manual_pairing", R"({"pairing":{"round":3}})", "pairing", "missing field `boards`"},
    {"validate_manual_pairing", R"({"pairing":{"round":3,"boards":null}})", "pairing",
     "invalid type: null, expected a sequence"},
    {"validate_manual_pairing", R"({"pairing":[3,[]]})", "pairing",
     "invalid length 2, expected struct ManualPairingInput with 4 elements"},
    {"record_manual_pairing", R"({"overrideInput":{"reasonCode":"X"}})", "overrideInput",
     "missing field `explanation`"},
    {"record_manual_pairing", R"({"overrideInput":{"reasonCode":"X","explanation":null}})", "overrideInput",
     "invalid type: null, expected a string"},
    {"record_result", R"({"input":{"game":7}})", "input", "missing field `result`"},
    {"record_result", R"({"input":{"result":{"kind":"draw"}}})", "input", "missing field `game`"},
    {"record_result", R"({"input":{"game":7,"result":{"colour":"white"}}})", "input", "missing field `kind`"},
    {"record_result", R"({"input":{"game":7,"result":{"kind":"win"}}})", "input",
     "unknown variant `win`, expected one of `whiteWins`, `blackWins`, `draw`, `bothLose`, `whiteDrawBlackLoss`, "
     "`whiteLossBlackDraw`, `forfeitWin`, `withdrawalForfeit`, `doubleForfeit`, `unplayed`, `adjourned`"},
    {"record_result", R"({"input":{"game":7,"result":{"kind":"forfeitWin"}}})", "input", "missing field `colour`"},
    {"correct_result", R"({"input":{"game":7,"result":{"kind":"forfeitWin","colour":"white","white":1}}})", "input",
     "unknown field `white`, expected `colour`"},
    {"correct_result", R"({"input":{"game":7,"result":{"kind":"withdrawalForfeit","colour":"grey"}}})", "input",
     "unknown variant `grey`, expected `white` or `black`"},
    {"record_result",
     R"({"input":{"game":7,"result":{"kind":"unplayed","white":{"points":[1,1]},"black":{"points":[0,1],"nominal":"loss"}}}})",
     "input", "missing field `nominal`"},
    {"record_result",
     R"({"input":{"game":7,"result":{"kind":"unplayed","white":{"points":[1,1],"nominal":"win"},"black":{"points":[0,1],"nominal":"loss"},"colour":"white"}}})",
     "input", "unknown field `colour`, expected `white` or `black`"},
    // Files and the window.
    {"save_document", R"({"dialog":{"filter":"x"}})", "dialog", "missing field `fileStem`"},
    {"choose_participants_file", R"({"dialog":{"filter":"x","fileStem":"y"}})", "dialog",
     "unknown field `fileStem`, expected `filter` or `allFiles`"},
    {"add_participants_from_file", R"({"request":{"lines":[2],"numbering":"afterExisting"}})", "request",
     "unknown variant `afterExisting`, expected one of `after_existing`, `by_order`, `from_file`"},
    {"add_participants_from_file", R"({"request":{"lines":[2,-3],"numbering":"by_order"}})", "request",
     "invalid value: integer `-3`, expected usize"},
    {"add_participants_from_file", R"({"request":{"numbering":"by_order"}})", "request", "missing field `lines`"},
    {"add_participants_from_file", R"({"request":{"options":null,"lines":[],"numbering":"by_order"}})", "request",
     "invalid type: null, expected struct ReadOptionsDto"},
    {"preview_participants_file", R"({"options":{"mapping":[{"column":4,"field":"birthdate"}]}})", "options",
     "unknown variant `birthdate`, expected one of `surname`, `given_name`, `name`, `title`, `women_title`, "
     "`international_rating`, `national_rating`, `federation`, `fide_id`, `birth_date`, `sex`, `tpn`"},
    {"preview_participants_file", R"({"options":{"mapping":[{"field":"sex"}]}})", "options", "missing field `column`"},
    {"preview_participants_file", R"({"options":"utf-8"})", "options",
     R"(invalid type: string "utf-8", expected struct ReadOptionsDto)"},
    // The whole of the options is read before the session is looked at (no tournament is open).
    {"preview_participants_file", R"({"options":{"mapping":null}})", "options",
     "invalid type: null, expected a sequence"},
    {"preview_participants_file", R"({"options":{"mapping":5}})", "options", "invalid type: integer `5`, expected a sequence"},
    {"preview_participants_file", R"({"options":{"bounds":5}})", "options",
     "invalid type: integer `5`, expected struct BoundsDto"},
    {"preview_participants_file", R"({"options":{"bounds":[1,2,3]}})", "options",
     "invalid length 3, expected struct BoundsDto with 4 elements"},
    {"preview_participants_file", R"({"options":{"bounds":[1,2,3,4,5]}})", "options",
     "invalid length 5, expected fewer elements in array"},
    {"preview_participants_file", R"({"options":{"bounds":{"lines":3}}})", "options",
     "unknown field `lines`, expected one of `file_size`, `rows`, `columns`, `cell_length`"},
    {"preview_participants_file", R"({"options":{"bounds":{"rows":-1}}})", "options",
     "invalid value: integer `-1`, expected u64"},
    {"preview_participants_file", R"({"options":{"bounds":{"cell_length":1.5}}})", "options",
     "invalid type: floating point `1.5`, expected u64"},
    {"preview_participants_file", R"({"options":{"bounds":{"file_size":"big"}}})", "options",
     R"(invalid type: string "big", expected u64)"},
    {"preview_participants_file", R"({"options":[null,null,[],{}, 1]})", "options",
     "invalid length 5, expected fewer elements in array"},
    {"add_participants_from_file",
     R"({"request":{"options":{"bounds":{"rows":0.5}},"lines":[],"numbering":"after_existing"}})", "request",
     "invalid type: floating point `0.5`, expected u64"},
    {"export_rating_report", R"({"request":{"edition":"trf26"},"dialog":{"filter":"a","fileStem":"b"}})", "request",
     "missing field `acknowledged`"},
    {"export_rating_report", R"({"request":{"edition":"trf26","acknowledged":[]}})", "dialog",
     "command export_rating_report missing required key dialog"},
    {"set_menu_labels", R"({"labels":{"about":"A"}})", "labels", "missing field `services`"},
};

// Runs the rows against a single channel. That works because these requests end while their
// arguments are read, so no operation changes the session and no row depends on the one before it.
TEST(ArgumentFailures, AreTheReadersComplaintsAfterTheTasksPrefix) {
    Channel channel;
    for (const ArgumentCase& c : kArgumentCases) {
        SCOPED_TRACE(fmt::format("{} {}", c.command, c.body));
        // The expected value is a JSON string, not an error record, which is how a reading failure
        // differs from a failure of an operation.
        EXPECT_EQ(channel.call(c.command, c.body), (Answer{false, failure_value(c.key, c.command, c.complaint)}));
    }
}

// Every text a command keeps has a bound for what it holds, counted in characters; a list of
// them a bound on its length. The complaint is worded like the other reading failures and names
// the value by its path from the argument, so that the arbiter knows which text to shorten.
TEST(ArgumentFailures, TextsLongerThanWhatTheyHoldAreRefusedNamingTheirPlace) {
    // One character over the bound of 100 that names have.
    const std::string a101(101, 'a');
    std::string accented;
    for (int i = 0; i < 101; ++i) accented += "\u00e9";  // 202 bytes, 101 characters
    // Builds the JSON text of a list that repeats one item: three times D gives ["D","D","D"]. The
    // item is not escaped, so it must not contain quotes or backslashes.
    const auto many = [](std::size_t count, std::string_view item) {
        std::string list = "[";
        for (std::size_t i = 0; i < count; ++i) list += fmt::format("{}\"{}\"", i > 0 ? "," : "", item);
        return list + "]";
    };
    // The bound is passed as text because it is only printed. For a surname of 101 letters this
    // gives: invalid length 101 of player.surname, expected a string of at most 100 characters,
    // with the path in backticks.
    const auto longer = [](std::size_t length, std::string_view where, std::string_view bound) {
        return fmt::format("invalid length {} of `{}`, expected a string of at most {} characters", length, where, bound);
    };
    // The length is fixed at 101, so this fits the lists that many builds with 101 items and no
    // others.
    const auto over_the_list = [](std::string_view where) {
        return fmt::format("invalid length 101 of `{}`, expected a sequence of at most 100 elements", where);
    };
    // Owns its texts, unlike ArgumentCase, since the bodies and complaints are put together at run
    // time and pointers into the temporaries would dangle.
    struct Case {
        std::string command;
        std::string body;
        std::string key;
        std::string complaint;
    };
    // Each value is exactly one over its bound: 33 for 32, 65 for 64, 201 for 200, 5001 for 5000
    // and 1048577 for 1048576. Paths use field names even when the object was sent as an array,
    // and list positions count from 0, so sequence[1] is the second entry. The accented name must
    // report 101, its characters, and not its 202 bytes. A player array with a single overlong
    // surname is refused for the length, before its missing elements are noticed.
    const Case cases[] = {
        {"add_player", R"({"player":{"surname":")" + a101 + R"("}})", "player", longer(101, "player.surname", "100")},
        {"add_player", R"({"player":[")" + a101 + R"("]})", "player", longer(101, "player.surname", "100")},
        {"set_player_details", R"({"update":{"player":1,"surname":"B","givenName":")" + accented + R"("}})", "update",
         longer(101, "update.givenName", "100")},
        {"add_late_entry",
         R"({"entry":{"round":2,"player":{"surname":"B","details":{"federation":")" + std::string(33, 'N') + R"("}}}})",
         "entry", longer(33, "entry.player.details.federation", "32")},
        {"add_player", R"({"player":{"surname":"B","details":{"unrecognizedTitle":")" + std::string(65, 'T') + R"("}}})",
         "player", longer(65, "player.details.unrecognizedTitle", "64")},
        {"create_tournament",
         R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{},"info":{"place":")" +
             std::string(201, 'p') + R"("}}})",
         "setup", longer(201, "setup.info.place", "200")},
        {"set_tournament_info", R"({"info":{"deputyChiefArbiters":)" + many(101, "D") + "}}", "info",
         over_the_list("info.deputyChiefArbiters")},
        {"set_tournament_info", R"({"info":{"deputyChiefArbiters":["D",")" + a101 + R"("]}})", "info",
         longer(101, "info.deputyChiefArbiters[1]", "100")},
        {"record_manual_pairing",
         R"({"overrideInput":{"reasonCode":"X","explanation":")" + std::string(5001, 'e') + R"("}})", "overrideInput",
         longer(5001, "overrideInput.explanation", "5000")},
        {"set_order_specification", R"({"order":[{"key":"surname","direction":"ascending"},{"key":")" +
             std::string(65, 'k') + R"(","direction":"ascending"}]})",
         "order", longer(65, "order[1].key", "64")},
        {"set_time_control_code", R"({"code":")" + std::string(65, '9') + R"("})", "code", longer(65, "code", "64")},
        {"set_sequence", R"({"sequence":)" + many(101, "BH") + "}", "sequence", over_the_list("sequence")},
        {"correct_sequence", R"({"sequence":["BH",")" + std::string(65, 'S') + R"("],"remainingTies":"SHARED"})",
         "sequence", longer(65, "sequence[1]", "64")},
        {"set_publication_settings", R"({"settings":")" + std::string((std::size_t{1} << 20) + 1, ' ') + R"("})",
         "settings", longer((std::size_t{1} << 20) + 1, "settings", "1048576")},
    };
    Channel channel;
    // The trace leaves out the body, which is over a million characters long in the last case.
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.command, c.key));
        EXPECT_EQ(channel.call(c.command, c.body), (Answer{false, failure_value(c.key, c.command, c.complaint)}));
    }
}

// A body that cannot be read as JSON matters only to a command that looks for an argument in it.
// The failure is then reported under the key that was wanted.
TEST(ArgumentFailures, ARawOrUnreadableBodyHasNoArguments) {
    Channel channel;
    EXPECT_EQ(channel.call("games", Body::bytes({1})),
              (Answer{false, failure_value("round", "games",
                                           "command games expected a value for key round but the IPC call used a "
                                           "bytes payload")}));
    // The text has nine characters and stops where the value should begin, so the complaint points
    // to column 10, just past the end.
    EXPECT_EQ(channel.call("games", R"({"round":)"),
              (Answer{false, failure_value("round", "games", "the arguments are not JSON text: EOF while parsing a value at line 1 column 10")}));
    EXPECT_EQ(channel.call("tournament", Body::bytes({1})), (Answer{true, "null"}))
        << "a command without arguments ignores the body";
}

/// Operations that keep what they were given and answer with the not-available failure.
struct Captured {
    // The outer optional tells whether the operation ran, the inner one whether an acknowledgement
    // was given. One level alone could not tell a request that never arrived from one without the
    // argument.
    std::optional<std::optional<arguments::rounds::MissingResultsAcknowledgementView>> acknowledgement;
    // Nested for the same reason: an empty inner value means that the request named no sequence.
    std::optional<std::optional<std::vector<std::string>>> sequence;
    std::string rule;
    // Stays empty until record_result has run, so it may be dereferenced only after a call that
    // reached the operation.
    std::optional<arguments::rounds::GameResultInput> input;
    std::optional<arguments::setup::NewTournament> setup;
};

// The returned operations write into the caller's object through a reference, so that object has
// to outlive the dispatcher that receives them. Operations that are not replaced here keep their
// standard behaviour.
Operations capturing(Captured& captured) {
    Operations o = Operations::standard();
    // A shared failure that marks a request as having passed the reading stage. It is copied into
    // the lambdas because this local is gone when they run.
    const auto refused = [] { return quorvane_core::fail(bridge::error::failure("captured")); };
    // The parameter is generic and takes its type from the operation's signature, so what is
    // stored is exactly what the dispatcher handed over.
    o.generate_next_round = [&, refused](SharedSession&, auto acknowledgement) -> Result<bridge::views::PairingView, BridgeError> {
        captured.acknowledgement = acknowledgement;
        return refused();
    };
    o.correct_sequence = [&, refused](SharedSession&, auto sequence, std::string rule) -> Result<operations::View, BridgeError> {
        captured.sequence = sequence;
        captured.rule = rule;
        return refused();
    };
    o.record_result = [&, refused](SharedSession&, auto input) -> Result<operations::View, BridgeError> {
        captured.input = input;
        return refused();
    };
    // Keeps the set-up after reading, which lets a test see which of two repeated keys was used.
    o.create_tournament = [&, refused](SharedSession&, auto setup) -> Result<operations::View, BridgeError> {
        captured.setup = setup;
        return refused();
    };
    return o;
}

// Looks at the values that reach the operation, which an answer alone would not show. Getting the
// captured failure back proves that reading succeeded; the fields of Captured then show what was
// read.
TEST(ArgumentReading, HandsOptionalAndRepeatedArgumentsToTheOperation) {
    Captured captured;
    // The captured values are declared before the channel and so are destroyed after its
    // dispatcher, whose operations refer to them.
    Channel channel(capturing(captured));
    const Answer refused{false, replies::records::error_record(bridge::error::failure("captured"))};

    // An optional argument counts as absent when its key is missing, when it is null, and when the
    // body is JSON but not an object. For a required argument, the array [1] instead gives a
    // missing-key failure.
    for (const char* body : {"{}", R"({"acknowledgingMissingResults":null})", "[]", "7"}) {
        SCOPED_TRACE(body);
        // Cleared for each body, or the value left by the previous round would satisfy the check
        // that the operation ran.
        captured.acknowledgement.reset();
        EXPECT_EQ(channel.call("generate_next_round", body), refused);
        ASSERT_TRUE(captured.acknowledgement) << "the operation ran";
        EXPECT_EQ(*captured.acknowledgement, std::nullopt);
    }

    // An unknown key beside the arguments is ignored, here extra. Inside an argument it is
    // refused, as the rows with an unknown field show.
    EXPECT_EQ(channel.call("correct_sequence", R"({"remainingTies":"SHARED","extra":[1,2]})"), refused);
    EXPECT_EQ(*captured.sequence, std::nullopt);
    EXPECT_EQ(captured.rule, "SHARED");

    // The elements stand for the fields in order: 7 is the game, and the object after it the
    // result.
    EXPECT_EQ(channel.call("record_result", R"({"input":[7,{"kind":"whiteWins"}]})"), refused);
    EXPECT_EQ(captured.input->game, 7U) << "the array form reads as the object form";

    // The later of two repeated keys counts, so the first one's bad value is never read.
    EXPECT_EQ(channel.call("create_tournament",
                           R"({"setup":{"numberOfRounds":9.5,"initialColour":"white","configuration":{},"info":{},)"
                           R"("numberOfRounds":9}})"),
              refused);
    // The first numberOfRounds, 9.5, would be refused on its own as floating point. The 9 arriving
    // here shows that it was dropped and not checked.
    EXPECT_EQ(captured.setup->number_of_rounds, 9U);
}

// Follows one command through its two checks, first that the body is bytes and then that the
// session is intact, by sending both kinds of body before and after the session is lost.
TEST(LoadParticipantsFile, WantsRawBytesEvenFromALostSession) {
    Operations o = Operations::standard();
    // Stands ready to lose the session on demand: the exception leaves the frame when the test
    // calls tournament further down.
    o.tournament = [](SharedSession& shared) {
        return shared.frame([](Session&) -> Result<std::optional<operations::View>, BridgeError> {
            throw std::logic_error("broken");
        });
    };
    Channel channel(std::move(o));
    const Answer not_bytes{false,
                           replies::records::error_record(bridge::error::failure("The participants file was not sent as bytes."))};
    // Bytes written out as a JSON list do not count, only a raw body does. The refusal comes from
    // the operation's side and is an error record, not a reading failure.
    EXPECT_EQ(channel.call("load_participants_file", R"({"bytes":[1,2]})"), not_bytes);
    // The size is that of the three bytes sent. The file number starts at 1 although a refused
    // request came before, so a refusal uses up no number.
    EXPECT_EQ(channel.call("load_participants_file", Body::bytes({'a', 'b', 'c'})), (Answer{true, R"({"size":3,"file":1})"}));
    // 17 MiB are sent, which is 17825792 bytes, and the kept size is 16777217, that is 16 * 1024 *
    // 1024 + 1. The rest is cut off without a failure, and the file takes the next number, 2.
    EXPECT_EQ(channel.call("load_participants_file", Body::bytes(std::vector<std::uint8_t>(17 * 1024 * 1024, 'x'))),
              (Answer{true, R"({"size":16777217,"file":2})"}))
        << "one byte more than 16 MiB is kept, so that the reader can tell the file is too large";

    // This call is what loses the session, so the loads that must succeed have to come before it.
    EXPECT_FALSE(channel.call("tournament", "{}").ok);
    ASSERT_TRUE(channel.shared.lost());
    // The body is looked at before the session: JSON still gets the complaint about bytes,
    // although the session is already lost.
    EXPECT_EQ(channel.call("load_participants_file", R"({})"), not_bytes);
    // With a proper body the request gets as far as the session, and the loss is reported.
    EXPECT_EQ(channel.call("load_participants_file", Body::bytes({'a'})),
              (Answer{false, replies::records::error_record(bridge::error::session_lost())}));
}

}  // namespace
}  // namespace quorvane_app::dispatcher::dispatcher
