#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/files/files_support.hpp"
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

    FileChannel() : app(scratch / "data"), dispatcher(shared, app, breakable()) {}

    Answer call(std::string_view name, std::string json) {
        Recorder recorder;
        dispatcher.dispatch_command(name, Body::json(std::move(json)), recorder.reply());
        const auto answers = recorder.wait(1);
        if (answers.size() != 1) throw std::runtime_error("no answer");
        return answers[0].answer;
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

}  // namespace
}  // namespace quorvane_app::dispatcher::dispatcher
