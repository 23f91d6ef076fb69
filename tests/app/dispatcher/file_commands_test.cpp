#include <gtest/gtest.h>

#include <map>

#include "app/app_support.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/files/files_support.hpp"
#include "app/replies/records.hpp"
#include "app/wire/value.hpp"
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

/// A dispatcher over a session and a data directory in a scratch directory, whose "tournament"
/// command throws, so that a test can lose the session.
struct FileChannel {
    static Operations breakable() {
        Operations o = Operations::standard();
        o.tournament = [](SharedSession& shared) {
            return shared.frame([](Session&) -> Result<std::optional<operations::View>, BridgeError> {
                throw std::logic_error("broken");
            });
        };
        return o;
    }

    explicit FileChannel(Operations operations = breakable())
        : app(scratch / "data"), dispatcher(shared, app, std::move(operations)) {}

    Answer call(std::string_view name, std::string json) {
        return testing_support::call(dispatcher, name, Body::json(std::move(json)));
    }

    files::testing::ScratchDirectory scratch;
    SharedSession shared;
    platform::app_handle::FixedAppHandle app;
    Dispatcher dispatcher;
};

std::string labels_json(std::size_t count, std::string_view extra = "") {
    static const std::vector<std::string_view> names = {
        "about", "services", "hide", "hideOthers", "showAll", "quit", "file", "closeWindow", "edit", "undo", "redo",
        "cut", "copy", "paste", "selectAll", "view", "fullScreen", "window", "minimize", "zoom", "help"};
    std::string text = R"({"labels":{)";
    for (std::size_t i = 0; i < count; ++i) text += fmt::format(R"({}"{}":"L{}")", i > 0 ? "," : "", names[i], i);
    return text + std::string(extra) + "}}";
}

TEST(PerUserCommands, KeepWorkingAfterTheSessionIsLost) {
    FileChannel channel;
    EXPECT_FALSE(channel.call("tournament", "{}").ok);
    ASSERT_TRUE(channel.shared.lost());

    EXPECT_EQ(channel.call("interface_settings", "{}"), (Answer{true, R"({"language":null})"}));
    EXPECT_EQ(channel.call("set_interface_settings", R"({"settings":"{\"language\":\"nb\"}"})"), (Answer{true, "null"}));
    EXPECT_EQ(channel.call("interface_settings", "{}"), (Answer{true, R"({"language":"nb"})"}));
    EXPECT_EQ(channel.call("set_menu_labels", labels_json(21)), (Answer{true, "null"}));
    EXPECT_EQ(channel.call("recent_documents", "{}"), (Answer{true, "[]"}));
    EXPECT_EQ(channel.call("export_page_file", R"({"contents":"<p>","dialog":{"filter":"Pages","fileStem":"p"}})"),
              (Answer{false, replies::records::error_record(bridge::error::session_lost())}));
}

TEST(PerUserCommands, TakeTheMenuLabelsOnlyInTheirFullForm) {
    FileChannel channel;
    EXPECT_EQ(channel.call("set_menu_labels", labels_json(21)), (Answer{true, "null"}));
    EXPECT_FALSE(channel.call("set_menu_labels", labels_json(20)).ok);
    EXPECT_FALSE(channel.call("set_menu_labels", labels_json(21, R"(,"print":"Print")")).ok);
    std::string array = R"({"labels":[)";
    for (int i = 0; i < 21; ++i) array += fmt::format(R"({}"L{}")", i > 0 ? "," : "", i);
    EXPECT_EQ(channel.call("set_menu_labels", array + "]}"), (Answer{true, "null"}));
    EXPECT_TRUE(files::testing::entries(channel.scratch.path()).empty()) << "the labels change nothing";
}

TEST(PerUserCommands, SettingsTextIsAStringHoldingTheSettingsObject) {
    FileChannel channel;
    const Answer refused = channel.call("set_interface_settings", R"({"settings":"{\"language\":1}"})");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.json.find("BRIDGE_FAILURE"), std::string::npos);
    EXPECT_FALSE(channel.call("set_interface_settings", R"({"settings":{"language":"nb"}})").ok)
        << "the object itself is not the text of it";
    EXPECT_EQ(channel.call("interface_settings", "{}"), (Answer{true, R"({"language":null})"}));
}

TEST(DocumentCommands, AnswerTheOutcomeRecordAndKeepTheRecentList) {
    FileChannel channel;
    const std::string dialog = R"({"dialog":{"filter":"Tournaments","fileStem":"Club"}})";
    channel.app.dialogs().answer(std::nullopt);
    EXPECT_EQ(channel.call("open_document", dialog),
              (Answer{false, replies::records::error_record(bridge::error::no_tournament())}))
        << "a cancelled open with no tournament";
    ASSERT_TRUE(channel.call("create_tournament",
                             R"({"setup":{"numberOfRounds":5,"initialColour":"white","configuration":{},"info":{}}})")
                    .ok);
    const std::string path = (channel.scratch / "club.brenmoor").native();
    channel.app.dialogs().answer(channel.scratch / "club.brenmoor");
    const Answer saved = channel.call("save_document", dialog);
    ASSERT_TRUE(saved.ok) << saved.json;
    EXPECT_NE(saved.json.find(R"(,"path":")" + path + R"(","completed":true,"notices":[]})"), std::string::npos)
        << saved.json;
    EXPECT_EQ(channel.call("recent_documents", "{}"), (Answer{true, "[\"" + path + "\"]"}));
    EXPECT_TRUE(channel.call("open_recent_document", R"({"path":")" + path + R"("})").ok);
    EXPECT_FALSE(channel.call("open_recent_document", R"({"path":"/nonexistent/x.brenmoor"})").ok);
    EXPECT_EQ(channel.call("recent_documents", "{}"), (Answer{true, "[\"" + path + "\"]"}));
}

// One paste of 65 MiB into a name box: the command is refused before the session is touched,
// so the autosave that follows writes a document that opens again.
TEST(DocumentCommands, AHugeNameIsRefusedAndTheSavedDocumentStillOpens) {
    FileChannel channel;
    const std::string dialog = R"({"dialog":{"filter":"Tournaments","fileStem":"Club"}})";
    ASSERT_TRUE(channel.call("create_tournament",
                             R"({"setup":{"numberOfRounds":5,"initialColour":"white","configuration":{},"info":{}}})")
                    .ok);
    ASSERT_TRUE(channel.call("add_player", R"({"player":{"surname":"Berg","givenName":"Anna"}})").ok);
    const std::filesystem::path path = channel.scratch / "club.brenmoor";
    channel.app.dialogs().answer(path);
    ASSERT_TRUE(channel.call("save_document", dialog).ok);

    const std::string huge(std::size_t{65} << 20, 'x');
    EXPECT_EQ(channel.call("set_player_details", R"({"update":{"player":1,"surname":")" + huge + R"("}})"),
              (Answer{false, wire::writer::json_string("invalid args `update` for command `set_player_details`: "
                                                       "invalid length 68157440 of `update.surname`, expected a string of at most 100 "
                                                       "characters")}));
    channel.shared.frame([](Session& session) -> Result<bool, BridgeError> {
        EXPECT_EQ(session.tournament->players().at(0).details.surname, "Berg");
        EXPECT_FALSE(session.unsaved) << "nothing changed, nothing is to be saved";
        return true;
    }).value();

    ASSERT_TRUE(channel.call("set_player_details", R"({"update":{"player":1,"surname":"Berg-Lund"}})").ok);
    const Answer saved = channel.call("save_document", dialog);
    ASSERT_TRUE(saved.ok) << saved.json;
    EXPECT_LT(std::filesystem::file_size(path), std::uintmax_t{1} << 20);
    const Answer opened = channel.call("open_recent_document", R"({"path":")" + path.native() + R"("})");
    ASSERT_TRUE(opened.ok) << opened.json;
    EXPECT_NE(opened.json.find("Berg-Lund"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// TRF files: what no file can hold is refused before anything is built, and the session keeps
// the tournament as it was, unsaved work included; what a file changes is said in a notice.

const std::string kTrfDialog = R"({"dialog":{"filter":"TRF files","fileStem":"Club"}})";

/// A tournament of `rounds` rounds created through the commands, with these players (surname,
/// given name), identifiers 1, 2, ... in that order.
void set_up(FileChannel& channel, std::uint64_t rounds, const std::vector<testing_support::Name>& players) {
    const Answer created = channel.call(
        "create_tournament",
        fmt::format(R"({{"setup":{{"numberOfRounds":{},"initialColour":"white","configuration":{{}},"info":{{}}}}}})",
                    rounds));
    if (!created.ok) throw std::runtime_error(created.json);
    for (const auto& [surname, given_name] : players) {
        const Answer added = channel.call("add_player", fmt::format(R"({{"player":{{"surname":{},"givenName":{}}}}})",
                                                                    wire::writer::json_string(surname),
                                                                    wire::writer::json_string(given_name)));
        if (!added.ok) throw std::runtime_error(added.json);
    }
}

/// The tournament exported through the command to a file of that name in the scratch directory.
Answer export_as(FileChannel& channel, std::string_view name) {
    channel.app.dialogs().answer(channel.scratch / name);
    return channel.call("export_trf", kTrfDialog);
}

/// A parsed answer; the values refer into it.
struct ParsedAnswer {
    explicit ParsedAnswer(std::string_view json) : document(wire::value::parse(json).value()) {}
    wire::value::Json root() const { return wire::value::Json(document.root()); }
    wire::value::Document document;
};

/// The argument of that name among an error record's or a notice's arguments.
wire::value::Json argument(const wire::value::Json& record, std::string_view name) {
    for (const wire::value::Json& each : record.find("arguments")->elements())
        if (each.find("name")->text() == name) return *each.find("value");
    throw std::runtime_error(fmt::format("no argument {}", name));
}

const std::vector<testing_support::Name> kFour = {{"Berg", "Anna"}, {"Dahl", "Bo"}, {"Ek", "Cy"}, {"Falk", "Di"}};

// A round number as large as a round can be once ran the export until memory was gone and lost
// the session with the player and the date not yet saved.
TEST(TrfExportCommand, ADateNoFileHoldsIsRefusedAndTheUnsavedWorkStays) {
    FileChannel channel(Operations::standard());
    set_up(channel, 4294967295, kFour);
    channel.app.dialogs().answer(channel.scratch / "club.brenmoor");
    ASSERT_TRUE(channel.call("save_document", R"({"dialog":{"filter":"Tournaments","fileStem":"Club"}})").ok);
    ASSERT_TRUE(channel.call("add_player", R"({"player":{"surname":"Gran","givenName":"Ea"}})").ok);
    ASSERT_TRUE(channel.call("set_round_date", R"({"round":4294967295,"date":"2026-05-01"})").ok);

    const Answer refused = export_as(channel, "club.trf");
    ASSERT_FALSE(refused.ok);
    const ParsedAnswer error(refused.json);
    EXPECT_EQ(error.root().find("code")->text(), "TRF_ROUND_NOT_WRITABLE");
    EXPECT_EQ(error.root().find("message")->text(),
              "round 4294967295: its date cannot be written: record 132 holds the dates of rounds 1 to 4991");
    EXPECT_EQ(argument(error.root(), "round").as_unsigned(), 4294967295U);
    EXPECT_FALSE(std::filesystem::exists(channel.scratch / "club.trf"));

    EXPECT_FALSE(channel.shared.lost());
    const Answer view = channel.call("tournament", "{}");
    ASSERT_TRUE(view.ok) << view.json;
    EXPECT_NE(view.json.find("Gran, Ea"), std::string::npos);
    EXPECT_NE(view.json.find(R"("unsavedChanges":true)"), std::string::npos);
    const Answer inputs = channel.call("report_inputs", "{}");
    ASSERT_TRUE(inputs.ok) << inputs.json;
    EXPECT_NE(inputs.json.find("4294967295"), std::string::npos) << inputs.json;
    EXPECT_NE(inputs.json.find("2026-05-01"), std::string::npos) << inputs.json;

    // Without the date the tournament exports, and the unsaved work is saved.
    ASSERT_TRUE(channel.call("set_round_date", R"({"round":4294967295,"date":null})").ok);
    EXPECT_TRUE(export_as(channel, "club.trf").ok);
    EXPECT_TRUE(channel.call("save_document", R"({"dialog":{"filter":"Tournaments","fileStem":"Club"}})").ok);
}

// A round the file cannot name is refused naming the round, and a bye or absence also the
// participant whose it is, not a line of a file never written; the last rounds a file names
// are written.
TEST(TrfExportCommand, RoundsAFileCannotName) {
    const struct {
        const char* name;
        std::string command;
        std::string arguments;
        std::string code;     // empty: the file is written
        std::string message;  // of the refusal; or a line the file holds
    } cases[] = {
        {"AbsenceInRound1000", "announce_absence", R"({"announcement":{"player":3,"round":1000}})",
         "TRF_PLAYER_NOT_WRITABLE", "participant 3: the bye round 1000 cannot be written in the 3 digits of its column"},
        {"RequestedByeInRound1000", "request_bye", R"({"request":{"player":2,"round":1000,"value":"half"}})",
         "TRF_PLAYER_NOT_WRITABLE", "participant 2: the bye round 1000 cannot be written in the 3 digits of its column"},
        {"AbsenceInRound999", "announce_absence", R"({"announcement":{"player":3,"round":999}})", "",
         "240 Z 999    3\r\n"},
        {"DateOfRound4992", "set_round_date", R"({"round":4992,"date":"2026-05-01"})", "TRF_ROUND_NOT_WRITABLE",
         "round 4992: its date cannot be written: record 132 holds the dates of rounds 1 to 4991"},
        {"DateOfRound4991", "set_round_date", R"({"round":4991,"date":"2026-05-01"})", "", "  26/05/01\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileChannel channel(Operations::standard());
        set_up(channel, 5000, kFour);
        ASSERT_TRUE(channel.call(c.command, c.arguments).ok);
        const Answer answer = export_as(channel, "club.trf");
        if (c.code.empty()) {
            ASSERT_TRUE(answer.ok) << answer.json;
            EXPECT_NE(files::testing::file_bytes(channel.scratch / "club.trf").find(c.message), std::string::npos);
            continue;
        }
        ASSERT_FALSE(answer.ok);
        const ParsedAnswer error(answer.json);
        EXPECT_EQ(error.root().find("code")->text(), c.code);
        EXPECT_EQ(error.root().find("message")->text(), c.message);
        if (c.code == "TRF_PLAYER_NOT_WRITABLE") {
            EXPECT_EQ(argument(error.root(), "round").as_unsigned(), 1000U);
            EXPECT_NE(argument(error.root(), "participant").json_text().find(R"("tpn":)"), std::string::npos);
        }
        EXPECT_FALSE(std::filesystem::exists(channel.scratch / "club.trf"));
    }
}

// A name that the file makes another on reading is written, and the export names it in a notice
// with the text written; the file read back holds the name the notice says.
TEST(TrfExportCommand, NamesThatReadBackAsOthersAreNamedInANotice) {
    const struct {
        const char* name;
        testing_support::Name player;
        std::string written;  // empty: no notice
        std::string read_back;
    } cases[] = {
        {"SurnameAndGivenName", {"Smith", "John"}, "", "Smith, John"},
        {"SurnameWithAComma", {"Smith, Jr", "John"}, "Smith, Jr, John", "Smith, Jr, John"},
        {"SurnameWithACommaAlone", {"Smith, Jr", ""}, "Smith, Jr", "Smith, Jr"},
        {"BlanksAtTheEnds", {" Lee", "Ann "}, " Lee, Ann ", "Lee, Ann"},
        {"SurnameOfBlanks", {"   ", ""}, "   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileChannel channel(Operations::standard());
        set_up(channel, 5, {{"Berg", "Anna"}, c.player});
        const Answer exported = export_as(channel, "club.trf");
        ASSERT_TRUE(exported.ok) << exported.json;
        const ParsedAnswer outcome(exported.json);
        const std::vector<wire::value::Json> notices = outcome.root().find("notices")->elements();
        if (c.written.empty()) {
            EXPECT_TRUE(notices.empty()) << exported.json;
        } else {
            ASSERT_EQ(notices.size(), 1U) << exported.json;
            EXPECT_EQ(notices[0].find("code")->text(), "TRF_NAME_NOT_KEPT");
            EXPECT_EQ(argument(notices[0], "written").text(), c.written);
            EXPECT_EQ(argument(notices[0], "player").find("id")->as_unsigned(), 2U);
        }
        channel.app.dialogs().answer(channel.scratch / "club.trf");
        const Answer imported = channel.call("import_trf", kTrfDialog);
        ASSERT_TRUE(imported.ok) << imported.json;
        const ParsedAnswer view(imported.json);
        const std::vector<wire::value::Json> players = view.root().find("tournament")->find("players")->elements();
        ASSERT_EQ(players.size(), 2U);
        EXPECT_EQ(players[1].find("fullName")->text(), c.read_back);
    }
}

// A team tournament's file whose player lines give a starting rank twice is refused as the team
// tournament it is, and the open tournament stays.
TEST(TrfImportCommand, ATeamFileWithARepeatedStartingRankIsRefusedAsATeamFile) {
    FileChannel channel(Operations::standard());
    set_up(channel, 5, kFour);
    const std::string line = "001    1      Ashdown, Tom" + std::string(63, ' ') + "  0002 w 1\n";
    files::testing::put_file(channel.scratch / "league.trf",
                             "012 League\n" + line + "001    2      Brook, Ann\n" + line + "013 York Knights    1    2\n");
    channel.app.dialogs().answer(channel.scratch / "league.trf");
    const Answer refused = channel.call("import_trf", kTrfDialog);
    ASSERT_FALSE(refused.ok);
    const ParsedAnswer error(refused.json);
    EXPECT_EQ(error.root().find("code")->text(), "TRF_TEAM_TOURNAMENT_UNSUPPORTED");
    EXPECT_EQ(error.root().find("message")->text(), "team tournaments are not supported (013)");
    const Answer view = channel.call("tournament", "{}");
    EXPECT_NE(view.json.find("Falk, Di"), std::string::npos);
}


// ---------------------------------------------------------------------------------------------
// A save sent for one tournament never acts on another, also when it waits for the session behind
// the file dialog that opens or imports the other; an automatic save never shows a dialog.

const std::string kDocumentDialog = R"({"dialog":{"filter":"Tournaments","fileStem":"Club"}})";

/// The arguments of the page's autosave, sent for the tournament of that serial.
std::string autosave(std::uint64_t serial) {
    return fmt::format(R"({{"dialog":{{"filter":"Tournaments","fileStem":"Club"}},"automatic":true,"serial":{}}})",
                       serial);
}

/// The serial of the open tournament, as its view gives it.
std::uint64_t serial_of(FileChannel& channel) {
    const Answer view = channel.call("tournament", "{}");
    return ParsedAnswer(view.json).root().find("serial")->as_unsigned().value();
}

std::string code_of(const Answer& answer) {
    if (answer.ok) return "ok " + answer.json;
    return std::string(ParsedAnswer(answer.json).root().find("code")->text());
}

TEST(DocumentCommands, ASaveSentForTheTournamentBeforeDoesNothingToTheOneOpenedOrImportedBehindIt) {
    const struct {
        const char* name;
        const char* command;
        const char* file;
        std::string_view status;  // of the tournament shown once the save has run
    } cases[] = {
        {"Opened", "open_document", "other.brenmoor", R"("unsavedChanges":false)"},
        {"Imported", "import_trf", "other.trf", R"("documentPath":null,"unsavedChanges":true)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileChannel channel(Operations::standard());
        // The other tournament, saved and exported; then the one shown, saved and changed.
        set_up(channel, 5, kFour);
        channel.app.dialogs().answer(channel.scratch / "other.brenmoor");
        ASSERT_TRUE(channel.call("save_document", kDocumentDialog).ok);
        ASSERT_TRUE(export_as(channel, "other.trf").ok);
        set_up(channel, 7, {{"Gran", "Ea"}});
        channel.app.dialogs().answer(channel.scratch / "shown.brenmoor");
        ASSERT_TRUE(channel.call("save_document", kDocumentDialog).ok);
        ASSERT_TRUE(channel.call("add_player", R"({"player":{"surname":"Holm","givenName":"Fi"}})").ok);
        const std::uint64_t shown = serial_of(channel);
        std::map<std::string, std::string> before;
        for (const char* name : {"other.brenmoor", "other.trf", "shown.brenmoor"})
            before[name] = files::testing::file_bytes(channel.scratch / name);
        const std::size_t dialogs = channel.app.dialogs().shown();

        // The other file's dialog holds the session; the save sent meanwhile waits behind it. A
        // second answer is queued for a dialog the save must never show.
        testing_support::Recorder recorder;
        channel.dispatcher.dispatch_command(c.command, Body::json(c.command == std::string_view("import_trf") ? kTrfDialog
                                                                                                             : kDocumentDialog),
                                            recorder.reply(c.command));
        channel.app.dialogs().wait_shown(dialogs + 1);
        channel.dispatcher.dispatch_command("save_document", Body::json(autosave(shown)), recorder.reply("autosave"));
        channel.app.dialogs().answer(channel.scratch / c.file);
        channel.app.dialogs().answer(channel.scratch / "unasked.brenmoor");
        std::map<std::string, Answer> answers;
        for (auto& entry : recorder.wait(2)) answers[entry.tag] = entry.answer;
        ASSERT_EQ(answers.size(), 2U);
        ASSERT_TRUE(answers[c.command].ok) << answers[c.command].json;
        ASSERT_EQ(code_of(answers["autosave"]), "BRIDGE_OTHER_TOURNAMENT");
        EXPECT_EQ(channel.app.dialogs().shown(), dialogs + 1) << "no dialog but the other file's";
        EXPECT_FALSE(std::filesystem::exists(channel.scratch / "unasked.brenmoor"));
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(files::testing::file_bytes(channel.scratch / name), bytes) << name << " was written";
        const Answer view = channel.call("tournament", "{}");
        EXPECT_NE(view.json.find(c.status), std::string::npos) << view.json;
        EXPECT_EQ(serial_of(channel), shown + 1);

        // A save sent for the tournament now open acts on it; an automatic one only with a path.
        const Answer automatic = channel.call("save_document", autosave(shown + 1));
        ASSERT_TRUE(automatic.ok) << automatic.json;
        const bool has_path = std::string_view(c.command) == "open_document";
        EXPECT_NE(automatic.json.find(has_path ? R"("completed":true)" : R"("completed":false)"), std::string::npos)
            << automatic.json;
        EXPECT_EQ(channel.app.dialogs().shown(), dialogs + 1) << "an automatic save shows no dialog";
        EXPECT_FALSE(std::filesystem::exists(channel.scratch / "unasked.brenmoor"));
    }
}

// Every command on the open tournament that names the tournament it was sent for acts only on that
// one: sent while Open… shows its dialog, each waits and is then refused, and the opened tournament
// stays as its file has it. Sent for the tournament now open, or naming none, each acts.
TEST(DocumentCommands, ACommandSentForTheTournamentBeforeActsOnNoOther) {
    const struct {
        const char* command;
        const char* arguments;  // a JSON object's members, without braces
    } commands[] = {
        {"add_player", R"("player":{"surname":"Late","givenName":"Ed"})"},
        {"set_sequence", R"("sequence":[])"},
        {"set_time_control_code", R"("code":"40/5400+30")"},
        {"set_unrated_rating", R"("rating":1200)"},
        {"set_tournament_info", R"("info":{"name":"Renamed"})"},
        {"clear_sequence", ""},
    };
    const auto sent_for = [](const char* arguments, std::optional<std::uint64_t> serial) {
        std::string text = std::string("{") + arguments;
        if (serial) text += fmt::format(R"({}"serial":{})", *arguments != '\0' ? "," : "", *serial);
        return text + "}";
    };
    FileChannel channel(Operations::standard());
    set_up(channel, 5, kFour);
    channel.app.dialogs().answer(channel.scratch / "other.brenmoor");
    ASSERT_TRUE(channel.call("save_document", kDocumentDialog).ok);
    const std::string other = files::testing::file_bytes(channel.scratch / "other.brenmoor");
    set_up(channel, 7, {{"Gran", "Ea"}, {"Holm", "Fi"}});
    const std::uint64_t shown = serial_of(channel);

    testing_support::Recorder recorder;
    const std::size_t dialogs = channel.app.dialogs().shown();
    channel.dispatcher.dispatch_command("open_document", Body::json(kDocumentDialog), recorder.reply("open_document"));
    channel.app.dialogs().wait_shown(dialogs + 1);
    for (const auto& c : commands)
        channel.dispatcher.dispatch_command(c.command, Body::json(sent_for(c.arguments, shown)), recorder.reply(c.command));
    channel.app.dialogs().answer(channel.scratch / "other.brenmoor");
    std::map<std::string, Answer> answers;
    for (auto& entry : recorder.wait(std::size(commands) + 1)) answers[entry.tag] = entry.answer;
    ASSERT_TRUE(answers["open_document"].ok) << answers["open_document"].json;
    for (const auto& c : commands) EXPECT_EQ(code_of(answers[c.command]), "BRIDGE_OTHER_TOURNAMENT") << c.command;
    const Answer view = channel.call("tournament", "{}");
    EXPECT_NE(view.json.find(R"("unsavedChanges":false)"), std::string::npos) << view.json;
    EXPECT_EQ(view.json.find("Late"), std::string::npos) << view.json;
    EXPECT_EQ(serial_of(channel), shown + 1);
    EXPECT_EQ(files::testing::file_bytes(channel.scratch / "other.brenmoor"), other);

    // A serial that is not a number is a bad argument; one of no tournament ever open is refused.
    EXPECT_EQ(channel.call("clear_sequence", R"({"serial":"now"})").json,
              R"("invalid args `serial` for command `clear_sequence`: invalid type: string \"now\", expected u64")");
    EXPECT_EQ(code_of(channel.call("clear_sequence", sent_for("", shown + 2))), "BRIDGE_OTHER_TOURNAMENT");

    for (const auto& c : commands) {
        const Answer named = channel.call(c.command, sent_for(c.arguments, shown + 1));
        EXPECT_TRUE(named.ok) << c.command << ": " << named.json;
    }
    EXPECT_TRUE(channel.call("clear_sequence", "{}").ok) << "a command naming no tournament acts on the open one";
}

}  // namespace
}  // namespace quorvane_app::dispatcher::dispatcher
